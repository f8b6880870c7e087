// The one way the window's thread waits: the window paints meanwhile, but the user's input, a close
// and a flow's step that come during the wait run after it, in the order they came, once the
// outermost wait (and a modal dialog shown after it) has ended.
// The mouse goes through the window as the window system's does, so a modal dialog blocks it.
#define QTEST_QPA_MOUSE_HANDLING
#include "TestMain.h"

#include "platform/Controls.h"
#include "platform/WindowWait.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// A window that notes what reaches it.
class Noting : public QWidget {
  public:
    explicit Noting(QStringList& log) : mLog(log) {}

  protected:
    // A modifier's own key (Ctrl pressed before Q) types nothing, and is not noted.
    void keyPressEvent(QKeyEvent* event) override {
        if (!event->text().isEmpty())
            mLog << "key " + event->text();
    }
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

// Runs `during` inside a wait that ends once it has run.
void waitFor(const std::function<void()>& during) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        during();
        ran = true;
    });
    platform::waitUntil([&] { return ran; }, 30000);
}

// A modal dialog as a flow shows one: application-modal, the window behind blocked by the framework
// until it is answered. `whileShown` runs from its event loop; then it is answered.
void showModal(const std::function<void(QDialog&)>& whileShown) {
    QDialog box;
    box.setWindowModality(Qt::ApplicationModal);
    const platform::ModalShown modal;
    QTimer::singleShot(0, &box, [&] {
        whileShown(box);
        QTimer::singleShot(0, &box, &QDialog::accept);
    });
    box.exec();
}

// A button that counts its clicks.
struct CountedButton {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Press"), &window);
    int clicks = 0;
    CountedButton() {
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.resize(200, 100);
        button->setGeometry(20, 20, 100, 30);
    }
};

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

    void pressGoesOnlyWithItsRelease_data() {
        QTest::addColumn<bool>("releasedInTheWait");
        QTest::addColumn<int>("clicks");
        QTest::newRow("released during the wait") << true << 1;
        QTest::newRow("released behind the modal dialog after it") << false << 0;
    }

    // A press held during a wait goes to its button with its release; one whose release went to the
    // modal dialog shown after the wait (the framework refuses it to the window behind) is dropped:
    // no button is left down, no click comes later.
    void pressGoesOnlyWithItsRelease() {
        QFETCH(bool, releasedInTheWait);
        QFETCH(int, clicks);
        CountedButton shown;
        shown.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        bool replayed = false;
        waitFor([&] {
            QTest::mousePress(shown.button, Qt::LeftButton);
            if (releasedInTheWait)
                QTest::mouseRelease(shown.button, Qt::LeftButton);
            platform::sAfterWaits([&] { replayed = true; });
        });
        QVERIFY(!shown.button->isDown());
        showModal([&](QDialog&) {
            if (!releasedInTheWait)
                QTest::mouseRelease(shown.button, Qt::LeftButton);
        });
        QTRY_VERIFY(replayed);
        QVERIFY(!shown.button->isDown());
        QCOMPARE(shown.clicks, clicks);
    }

    void keysOnlyWhileTheirWidgetTakesThem_data() {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("typed");
        QTest::newRow("window open") << false << "x";
        QTest::newRow("window closed before the key") << true << "";
    }

    // A key held during a wait goes to the widget it was typed into, and only while that widget is
    // still shown: a close held before it hides the window, and the key goes nowhere.
    void keysOnlyWhileTheirWidgetTakesThem() {
        QFETCH(bool, closed);
        QFETCH(QString, typed);
        QWidget window;
        auto* edit = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool replayed = false;
        waitFor([&] {
            if (closed)
                window.close();
            QTest::keyClick(edit, Qt::Key_X);
            platform::sAfterWaits([&] { replayed = true; });
        });
        QCOMPARE(edit->text(), QString());
        QTRY_VERIFY(replayed);
        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(edit->text(), typed);
    }

    void closeBehindAModalIsKept_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("inAWaitBefore");
        for (const char* how : {"desktop", "quit key"}) {
            QTest::addRow("%s, behind the modal dialog", how) << how << false;
            QTest::addRow("%s, in the wait before it", how) << how << true;
        }
    }

    // A close asked for behind a modal dialog (the desktop's, which the framework would drop; or the
    // quit key, which the framework does not give the window behind), or in a wait that ends just
    // before the dialog, is kept while it shows and carried out once, when it has been answered.
    void closeBehindAModalIsKept() {
        QFETCH(QString, how);
        QFETCH(bool, inAWaitBefore);
        QStringList log;
        Noting window(log);
        QAction quit;
        quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        quit.setShortcutContext(Qt::ApplicationShortcut);
        window.addAction(&quit);
        QObject::connect(&quit, &QAction::triggered, &window, &QWidget::close);
        platform::sKeepQuitBehindModals(&quit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto ask = [&](QWidget* focus) {
            if (how == "desktop" && inAWaitBefore)
                window.close();
            else if (how == "desktop")
                platform::sCloseAskedBehindModal(&window);
            else
                QTest::keyClick(focus->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        };
        if (inAWaitBefore)
            waitFor([&] { ask(&window); });
        bool keptWhileShown = false;
        showModal([&](QDialog& box) {
            if (!inAWaitBefore)
                ask(&box);
            keptWhileShown = platform::fCloseAsked(&window) && window.isVisible();
        });
        QVERIFY(keptWhileShown);
        QCOMPARE(log, QStringList());
        QTRY_COMPARE(log, QStringList{"close"});
        QVERIFY(!platform::fCloseAsked(&window));
        platform::sKeepQuitBehindModals(nullptr);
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
