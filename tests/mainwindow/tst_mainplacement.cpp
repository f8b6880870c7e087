// The main window's stored placement against the screens: sizes bounded by the free area and the
// window moved wholly onto it, positions off every screen brought back to the default.
#include "TestMain.h"

#include "mainwindow/wMain.h"

class TestMainPlacement : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void fitted_data();
    void fitted();
};

namespace {
const QRect kScreen(0, 0, 1920, 1080);
const QRect kRightScreen(1920, 0, 1280, 1024);
const QSize kChrome(0, 70); // menu bar and toolbar above the content
constexpr int kW = wMain::kDesignWidth;
constexpr int kH = wMain::kDesignHeight;
} // namespace

void TestMainPlacement::fitted_data() {
    QTest::addColumn<QRect>("stored"); // left, top, content width, content height
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QRect>("placed");
    const QList<QRect> one{kScreen};
    const QList<QRect> two{kScreen, kRightScreen};
    QTest::newRow("fits as stored") << QRect(100, 150, 1200, 700) << one << QRect(100, 150, 1200, 700);
    QTest::newRow("nothing stored") << QRect(0, 0, 0, 0) << one << QRect(45, 120, kW, kH);
    QTest::newRow("small left and top raised") << QRect(10, 60, kW, kH) << one << QRect(45, 120, kW, kH);
    QTest::newRow("under the design size") << QRect(100, 150, 200, 100) << one << QRect(100, 150, kW, kH);
    // Bounded, then moved as little as needed for the window with its chrome to lie on the screen.
    QTest::newRow("30000 by 20000") << QRect(100, 150, 30000, 20000) << one
                                    << QRect(0, 0, 1920, 1080 - kChrome.height());
    QTest::newRow("too high") << QRect(100, 150, 1200, 5000) << one
                              << QRect(100, 0, 1200, 1080 - kChrome.height());
    QTest::newRow("across the bottom edge")
        << QRect(100, 600, 1200, 700) << one << QRect(100, 1080 - 770, 1200, 700);
    QTest::newRow("across the right edge")
        << QRect(1000, 150, 1200, 700) << one << QRect(720, 150, 1200, 700);
    QTest::newRow("negative left on the screen") << QRect(-40, 150, kW, kH) << one << QRect(0, 150, kW, kH);
    QTest::newRow("screen under the design size")
        << QRect(100, 150, 1200, 700) << QList<QRect>{QRect(0, 0, 800, 600)} << QRect(0, 0, kW, kH);
    QTest::newRow("far left and above") << QRect(-5000, -5000, kW, kH) << one << QRect(45, 120, kW, kH);
    QTest::newRow("far right and below") << QRect(40000, 30000, kW, kH) << one << QRect(45, 120, kW, kH);
    QTest::newRow("mostly off the right edge") << QRect(1900, 150, kW, kH) << one << QRect(45, 120, kW, kH);
    QTest::newRow("on the second screen") << QRect(2000, 150, kW, kH) << two << QRect(2000, 150, kW, kH);
    QTest::newRow("too wide for the second screen")
        << QRect(2000, 150, 1500, 700) << two << QRect(1920, 150, 1280, 700);
    QTest::newRow("second screen gone") << QRect(2000, 150, kW, kH) << one << QRect(45, 120, kW, kH);
    QTest::newRow("no screen known") << QRect(-5000, 150, kW, kH) << QList<QRect>()
                                     << QRect(-5000, 150, kW, kH);
}

void TestMainPlacement::fitted() {
    QFETCH(QRect, stored);
    QFETCH(QList<QRect>, areas);
    QFETCH(QRect, placed);
    QCOMPARE(wMain::fFittedPlacement(stored, kChrome, areas), placed);
}

VEMO_QT_TEST_MAIN(TestMainPlacement)
#include "tst_mainplacement.moc"
