// One dialog at a time, and a close that a modal dialog cannot lose: a flow's step that comes while a
// modal dialog shows runs once it has closed, in order, never inside it and never by looking again
// and again; the desktop's close of a window behind a modal dialog, and the quit key pressed into
// one, are kept for its end; a close under way is one request.
// The mouse goes through the window as the window system's does, so a modal dialog blocks it.
#define QTEST_QPA_MOUSE_HANDLING
#include "TestMain.h"

#include "ModalDialogs.h"

#include "platform/CloseRequest.h"
#include "platform/Modals.h"
#include "platform/X11Keys.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// A window that notes its closes.
class Noting : public QWidget {
  public:
    explicit Noting(QStringList& log) : mLog(log) {}

  protected:
    void closeEvent(QCloseEvent* event) override {
        mLog << "close";
        event->accept();
    }

  private:
    QStringList& mLog;
};

// A window whose close is a close request, as the main window's is.
class ClosingWindow : public QWidget {
  public:
    explicit ClosingWindow(QStringList& log) : mLog(log) {}
    ~ClosingWindow() override { platform::CloseRequest::sForget(this); }

  protected:
    void closeEvent(QCloseEvent* event) override {
        mLog << "close";
        if (platform::CloseRequest::fAsk(this))
            event->accept();
        else
            event->ignore();
    }

  private:
    QStringList& mLog;
};

} // namespace

using testsupport::showModal;
using testsupport::TimerCount;

// A shown window whose Ctrl+Q (an application shortcut, kept behind modal dialogs) closes it.
struct QuitClosesWindow {
    QStringList log;
    Noting window{log};
    QAction quit;
    QuitClosesWindow() {
        quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
        quit.setShortcutContext(Qt::ApplicationShortcut);
        window.addAction(&quit);
        QObject::connect(&quit, &QAction::triggered, &window, &QWidget::close);
        platform::sKeepQuitBehindModals(&quit);
        window.show();
    }
    ~QuitClosesWindow() { platform::sKeepQuitBehindModals(nullptr); }
};

class TestModals : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void stepRunsAtOnceWithoutAModal() {
        QStringList log;
        platform::sWhenNoModal([&] { log << "step"; });
        QCOMPARE(log, QStringList{"step"});
        QVERIFY(!platform::fModalShown());
    }

    void stepsWaitForTheModalsEnd_data() {
        QTest::addColumn<bool>("ours");
        QTest::newRow("the program's dialog") << true;
        QTest::newRow("a dialog the layer does not know") << false;
    }

    // Steps that come while a modal dialog shows run once it has closed, in the order they came,
    // and nothing meanwhile looks again and again (a timer that spins).
    void stepsWaitForTheModalsEnd() {
        QFETCH(bool, ours);
        QStringList log;
        int timersWhileShown = -1;
        showModal(
            [&](QDialog&) {
                QVERIFY(platform::fModalShown());
                platform::sWhenNoModal([&] { log << "first"; });
                platform::sWhenNoModal([&] { log << "second"; });
                TimerCount timers;
                QTest::qWait(300);
                timersWhileShown = timers.count;
                log << "answered";
            },
            ours);
        QTRY_COMPARE(log, (QStringList{"answered", "first", "second"}));
        // Nothing polls for the dialog's end: a look every 50 ms would fire 6 times.
        QVERIFY2(timersWhileShown < 3, qPrintable(QString::number(timersWhileShown)));
    }

    // A step that shows a dialog holds the steps after it until that one is answered too.
    void aStepsOwnDialogHoldsTheNext() {
        QStringList log;
        showModal([&](QDialog&) {
            platform::sWhenNoModal([&] {
                showModal([&](QDialog&) {
                    log << "second dialog";
                    QTest::qWait(50);
                });
                log << "after the second dialog";
            });
            platform::sWhenNoModal([&] { log << "next"; });
        });
        QTRY_COMPARE(log, (QStringList{"second dialog", "after the second dialog", "next"}));
    }

    void closeBehindAModalIsKept_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("the desktop's close") << "desktop";
        QTest::newRow("the quit key") << "quit key";
        // Pressed just as the dialog shows, the key still goes to the window it blocks, whose keys
        // the framework drops.
        QTest::newRow("the quit key into the window behind") << "quit key behind";
    }

    // A close asked for behind a modal dialog (the desktop's, which the framework would drop; or the
    // quit key, which the framework does not give the window behind) is kept while it shows and
    // carried out once, when it has been answered; a flow asks for it meanwhile.
    void closeBehindAModalIsKept() {
        QFETCH(QString, how);
        QuitClosesWindow shown;
        QStringList& log = shown.log;
        Noting& window = shown.window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool keptWhileShown = false;
        showModal([&](QDialog& box) {
            if (how == "desktop") {
                platform::sCloseAskedBehindModal(&window);
                platform::sCloseAskedBehindModal(&window);
            } else {
                for (int press = 0; press < 2; ++press) {
                    if (how == "quit key") {
                        QTest::keyClick(box.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
                    } else {
                        // The framework drops it; the window system's event is read instead.
                        QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
                        platform::sKeyPressedBehindModal(&window, Qt::CTRL | Qt::Key_Q);
                    }
                }
            }
            keptWhileShown = platform::fCloseAsked(&window) && window.isVisible();
        });
        QVERIFY(keptWhileShown);
        QTRY_COMPARE(log, QStringList{"close"});
        QTest::qWait(50);
        QCOMPARE(log, QStringList{"close"});
        QVERIFY(!platform::fCloseAsked(&window));
    }

    void keyFromTheWindowSystem_data() {
        QTest::addColumn<std::vector<std::uint32_t>>("symbols");
        QTest::addColumn<int>("state");
        QTest::addColumn<QKeyCombination>("key");
        // The X11 modifier bits: Shift 1, Caps Lock 2, Control 4, Alt 8, Num Lock 16, the logo key 64.
        QTest::newRow("Ctrl+Q") << std::vector<std::uint32_t>{0x71, 0x51} << 4 << (Qt::CTRL | Qt::Key_Q);
        QTest::newRow("Ctrl+Q, Caps and Num Lock on")
            << std::vector<std::uint32_t>{0x71, 0x51} << (4 | 2 | 16) << (Qt::CTRL | Qt::Key_Q);
        QTest::newRow("Ctrl+Shift+Q")
            << std::vector<std::uint32_t>{0x71, 0x51} << (4 | 1) << (Qt::CTRL | Qt::SHIFT | Qt::Key_Q);
        QTest::newRow("Alt+F4") << std::vector<std::uint32_t>{0xffc1, 0} << 8 << (Qt::ALT | Qt::Key_F4);
        QTest::newRow("Meta+1") << std::vector<std::uint32_t>{0x31, 0x21} << 64 << (Qt::META | Qt::Key_1);
        QTest::newRow("no symbol") << std::vector<std::uint32_t>{0, 0} << 4
                                   << QKeyCombination(Qt::ControlModifier, Qt::Key_unknown);
        QTest::newRow("a key of no shortcut (Return)")
            << std::vector<std::uint32_t>{0xff0d} << 0 << QKeyCombination(Qt::Key_unknown);
    }

    // A key the framework drops reads as the window system gives it: the quit key from a keyboard
    // map's symbols and the event's modifiers, whatever locks are on.
    void keyFromTheWindowSystem() {
        QFETCH(std::vector<std::uint32_t>, symbols);
        QFETCH(int, state);
        QFETCH(QKeyCombination, key);
        QCOMPARE(platform::fKeyFromX11(symbols, std::uint16_t(state)), key);
    }

    // Only a key pressed into a window the dialog blocks is read that way: the dialog's own keys come
    // as usual, and other keys keep nothing.
    void onlyTheQuitKeyBehindADialogIsKept() {
        QuitClosesWindow shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        bool keptWhileShown = true;
        showModal([&](QDialog& box) {
            platform::sKeyPressedBehindModal(&shown.window, Qt::CTRL | Qt::Key_W);
            platform::sKeyPressedBehindModal(&shown.window, Qt::CTRL | Qt::SHIFT | Qt::Key_Q);
            platform::sKeyPressedBehindModal(&box, Qt::CTRL | Qt::Key_Q);
            platform::sKeyPressedBehindModal(nullptr, Qt::CTRL | Qt::Key_Q);
            keptWhileShown = platform::fCloseAsked(&shown.window);
        });
        QVERIFY(!keptWhileShown);
        QTest::qWait(50);
        QCOMPARE(shown.log, QStringList());
    }

    // A close under way is one request: a close or the quit key behind its own question is that
    // close, not one more for later; once the user has called it off, nothing of it is left, and
    // the status says what it did.
    void aCloseUnderWayIsOneRequest() {
        QuitClosesWindow shown;
        QStringList& log = shown.log;
        ClosingWindow window(log);
        QStringList status;
        platform::CloseRequest::CallOff userCancels;
        int asked = 0;
        platform::CloseRequest::sSetSteps(
            &window, {[&](platform::CloseRequest::Next, platform::CloseRequest::CallOff off) {
                ++asked;
                platform::CloseRequest::sSetCalledOffStatus("stopped");
                userCancels = off;
            }},
            [&](const QString& text) { status << text; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        QObject::disconnect(&shown.quit, nullptr, &shown.window, nullptr);
        QObject::connect(&shown.quit, &QAction::triggered, &window, &QWidget::close);
        window.close();
        QVERIFY(platform::fCloseAsked(&window));
        QVERIFY(platform::fCloseUnderWay());
        window.close();
        showModal([&](QDialog& box) {
            platform::sCloseAskedBehindModal(&window);
            QTest::keyClick(box.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        });
        QTest::qWait(100);
        QCOMPARE(asked, 1);
        QVERIFY(userCancels);
        userCancels();
        userCancels();
        QCOMPARE(status, QStringList{"stopped"});
        QVERIFY(window.isVisible());
        QVERIFY(!platform::fCloseAsked(&window));
        QVERIFY(!platform::fCloseUnderWay());
        QCOMPARE(log, (QStringList{"close", "close"}));
        platform::CloseRequest::sForget(&window);
    }

    void aLimitOnlyLetsTheCloseGoOn_data() {
        QTest::addColumn<bool>("waitedForComesFirst");
        QTest::newRow("what it waits for comes first") << true;
        QTest::newRow("the limit passes first") << false;
    }

    // No timer ends the close: a limit lets it go on to its next step without waiting further, and
    // what it waited for, coming later, does not make it go on twice. The close is carried out
    // only from its last step.
    void aLimitOnlyLetsTheCloseGoOn() {
        QFETCH(bool, waitedForComesFirst);
        QStringList log;
        ClosingWindow window(log);
        std::function<void()> waitedFor;
        platform::CloseRequest::Next last;
        platform::CloseRequest::sSetSteps(
            &window,
            {[&](platform::CloseRequest::Next next, platform::CloseRequest::CallOff) {
                 platform::CloseRequest::sWaitAtMost(
                     waitedForComesFirst ? 60000 : 50, [&](std::function<void()> come) { waitedFor = come; },
                     [&log, next] {
                         log << "next step";
                         next();
                     });
             },
             [&](platform::CloseRequest::Next next, platform::CloseRequest::CallOff) { last = next; }},
            {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        window.close();
        QVERIFY(waitedFor);
        if (waitedForComesFirst)
            waitedFor();
        QTRY_COMPARE(log, (QStringList{"close", "next step"}));
        if (!waitedForComesFirst)
            waitedFor();
        QTest::qWait(100);
        QCOMPARE(log, (QStringList{"close", "next step"}));
        QVERIFY(platform::fCloseUnderWay());
        QVERIFY(window.isVisible());
        QVERIFY(last);
        last();
        QVERIFY(!platform::fCloseUnderWay());
        QVERIFY(!window.isVisible());
        QCOMPARE(log, (QStringList{"close", "next step", "close"}));
        platform::CloseRequest::sForget(&window);
    }

    // With nothing to wait for, every step goes on at once and the close is carried out inside its
    // own close event.
    void aCloseWithNothingToWaitForEndsInItsEvent() {
        QStringList log;
        ClosingWindow window(log);
        platform::CloseRequest::sSetSteps(
            &window,
            {[](platform::CloseRequest::Next next, platform::CloseRequest::CallOff) { next(); },
             [](platform::CloseRequest::Next next, platform::CloseRequest::CallOff) { next(); }},
            {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
        QVERIFY(!platform::fCloseUnderWay());
        QCOMPARE(log, QStringList{"close"});
        platform::CloseRequest::sForget(&window);
    }
};

VEMO_QT_TEST_MAIN(TestModals)
#include "tst_modals.moc"
