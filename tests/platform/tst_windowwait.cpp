// The one way the window's thread waits: the window paints meanwhile, but the user's input, a close
// and a flow's step that come during the wait run after it, in the order they came, once the
// outermost wait (and a modal dialog shown after it) has ended.
#include "TestMain.h"

#include "platform/Controls.h"
#include "platform/WindowWait.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// A window that notes what reaches it.
class Noting : public QWidget {
  public:
    explicit Noting(QStringList& log) : mLog(log) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override { mLog << "key " + event->text(); }
    void closeEvent(QCloseEvent* event) override {
        mLog << "close";
        event->accept();
    }
    void paintEvent(QPaintEvent*) override { ++painted; }

  public:
    int painted = 0;

  private:
    QStringList& mLog;
};

// Runs `during` from the event loop, inside a wait of waitMs.
void waitWhile(int waitMs, const std::function<void()>& during) {
    QTimer::singleShot(0, during);
    platform::waitUntil([] { return false; }, waitMs);
}

} // namespace

class TestWindowWait : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void heldUntilTheWaitEnds_data() {
        QTest::addColumn<bool>("nested");
        QTest::newRow("one wait") << false;
        QTest::newRow("a wait inside waits") << true;
    }

    // A key, a close and a step come during the wait: none reaches the window before the outermost
    // wait has ended and the handler that waited has returned; then all three, in order.
    void heldUntilTheWaitEnds() {
        QFETCH(bool, nested);
        QStringList log;
        Noting window(log);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        {
            const platform::HeldWaits outer;
            waitWhile(100, [&] {
                QTest::keyClick(&window, Qt::Key_A);
                window.close();
                platform::sAfterWaits([&] { log << "step"; });
            });
            if (nested)
                platform::waitUntil([] { return false; }, 50);
            QCOMPARE(log, QStringList());
            QVERIFY(window.isVisible());
        }
        QCOMPARE(log, QStringList());
        QTRY_COMPARE(log, (QStringList{"key a", "close", "step"}));
        QVERIFY(!window.isVisible());
    }

    // The window paints during a wait.
    void paintsDuringAWait() {
        QStringList log;
        Noting window(log);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = window.painted;
        waitWhile(100, [&] { window.update(); });
        QVERIFY(window.painted > before);
    }

    // A close of the same window asked twice during a wait runs once.
    void oneCloseForMany() {
        QStringList log;
        Noting window(log);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        waitWhile(50, [&] {
            window.close();
            window.close();
        });
        QTRY_COMPARE(log, QStringList{"close"});
        QTest::qWait(20);
        QCOMPARE(log, QStringList{"close"});
    }

    // A modal dialog shown after a wait keeps what the wait held until it has closed.
    void modalDialogAfterAWait() {
        QStringList log;
        waitWhile(50, [&] { platform::sAfterWaits([&] { log << "step"; }); });
        {
            const platform::ModalShown modal;
            QTest::qWait(50);
            QCOMPARE(log, QStringList());
        }
        QTRY_COMPARE(log, QStringList{"step"});
    }

    // A long loop that yields lets the window paint, but a key and a close that would delete the
    // window (as a quit does) reach it only after the loop, which works on the window to its end.
    void yieldInALoopHoldsInputAndCloses() {
        QStringList log;
        QPointer<Noting> window = new Noting(log);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTimer::singleShot(0, window, [&] {
            QTest::keyClick(window, Qt::Key_A);
            window->close();
        });
        QElapsedTimer looping;
        looping.start();
        // Long enough for several yields; the loop stands for a fill over many rows.
        while (looping.elapsed() < 200) {
            QVERIFY(window);
            window->setWindowTitle(QString::number(looping.elapsed()));
            platform::yieldToFramework();
        }
        QVERIFY(window && window->isVisible());
        QCOMPARE(log, QStringList());
        QTRY_VERIFY(!window);
        QCOMPARE(log, (QStringList{"key a", "close"}));
    }

    // Without a wait, a step runs at once.
    void stepRunsAtOnceWithoutAWait() {
        QStringList log;
        platform::sAfterWaits([&] { log << "step"; });
        QCOMPARE(log, QStringList{"step"});
        QVERIFY(!platform::fWaiting());
    }

    // A wait ends as soon as what it waits for holds, or at its time limit.
    void endsWhenDoneOrAtItsLimit() {
        bool done = false;
        QTimer::singleShot(20, [&] { done = true; });
        QVERIFY(platform::waitUntil([&] { return done; }, 10000));
        QVERIFY(!platform::waitUntil([] { return false; }, 30));
    }
};

VEMO_QT_TEST_MAIN(TestWindowWait)
#include "tst_windowwait.moc"
