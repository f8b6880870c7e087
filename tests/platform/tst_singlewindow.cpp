// The one-window accessor: one window while it lives, a new one after it has gone, and a call made
// while the window opens finds the window being opened.
#include "TestMain.h"

#include "platform/SingleWindow.h"

#include <QWidget>

namespace {
platform::SingleWindow<QWidget> gWindow;
int gMade = 0;

QWidget* window() {
    return gWindow.instance(
        [] {
            ++gMade;
            return new QWidget();
        },
        [](QWidget* opening) {
            // Opening code that asks for the window again gets the same one.
            QCOMPARE(window(), opening);
        });
}
} // namespace

class TestSingleWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { gMade = 0; }
    void oneWindowWhileItLives();
    void newWindowAfterTheLastHasGone();
};

void TestSingleWindow::oneWindowWhileItLives() {
    QVERIFY(!gWindow.existing());
    QWidget* first = window();
    QCOMPARE(window(), first);
    QCOMPARE(gWindow.existing(), first);
    QCOMPARE(gMade, 1);
    delete first;
}

void TestSingleWindow::newWindowAfterTheLastHasGone() {
    delete window();
    QVERIFY(!gWindow.existing());
    QWidget* second = window();
    QVERIFY(second);
    QCOMPARE(gMade, 2);
    delete second;
}

VEMO_QT_TEST_MAIN(TestSingleWindow)
#include "tst_singlewindow.moc"
