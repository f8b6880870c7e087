// What goes on from a session's work (a stop's end, the work's own end) never comes over a modal
// dialog: a dialog that opens while a stop is under way, or shows as it is asked for, holds the
// stop's continuation until it has closed; the stop itself ends meanwhile. Work is left behind here,
// so this program ends as the program does then.
#include "TestSupport.h"

#include "platform/Modals.h"
#include "sessions/Session.h"
#include "sessions/SessionRunner.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {

class FakeSession : public Session {
  public:
    bool isOpen() const override { return true; }
    Changes changes() const override { return Changes::None; }
    SessionWork::Result commit() override { return {}; }
    SessionWork::Result rollback() override { return {}; }
    SessionWork::Result command(const QString&) override { return {}; }
    SessionWork::Result close() override { return {}; }
    void interrupt() override {}
    void setOpen(bool) override {}

  protected:
    std::shared_ptr<void> currentLink() const override { return mLink; }
    void detachLink() override { mLink = std::make_shared<int>(0); }

  private:
    std::shared_ptr<void> mLink = std::make_shared<int>(0);
};

// Runs the event loop until `ready`, at most waitMs, looking again at each event that comes.
template <class Ready> bool turnUntil(Ready ready, int waitMs = 60000) {
    const QDeadlineTimer deadline(waitMs);
    QTimer wake; // the wait for events ends at the deadline even when none comes
    wake.start(50);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Waits for `ready` without turning the event loop, at most waitMs: what the session's thread hands
// back meanwhile stays queued for the window.
template <class Ready> bool spinUntil(Ready ready, int waitMs = 60000) {
    const QDeadlineTimer deadline(waitMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Far longer than a loaded machine's late thread needs to return once released.
constexpr int kWaitMs = 60000;

} // namespace

class TestStopBehindModals : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void continuationWaitsForTheDialog_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("the work's return ends the stop") << "return";
        QTest::newRow("the work had returned as the stop began") << "returned before";
        QTest::newRow("the work is left behind") << "left behind";
        QTest::newRow("no work runs") << "no work";
        QTest::newRow("a stop asked for during the stop") << "joined";
        QTest::newRow("the work's own end, no stop") << "done";
    }

    void continuationWaitsForTheDialog() {
        QFETCH(QString, path);
        FakeSession session;
        // Work left behind, or held by a case that failed, is let go at the case's end.
        const auto release = std::make_shared<std::atomic<bool>>(false);
        const auto releaseAtEnd = qScopeGuard([release] { *release = true; });
        QStringList wentOn;
        if (path != "no work") {
            const bool returnsAtOnce = path == "returned before";
            QVERIFY(session.start(
                [release, returnsAtOnce] {
                    while (!returnsAtOnce && !release->load())
                        std::this_thread::yield();
                },
                [&wentOn] { wentOn << "done"; }, SessionRunner::Kind::Reads));
        }
        if (path == "returned before")
            QVERIFY(spinUntil([&session] { return session.runner().workReturned(); }));
        std::optional<platform::ModalShown> dialog;
        // Before the stop, where it ends as it is asked for; else while it is under way.
        if (path == "returned before" || path == "no work")
            dialog.emplace();

        if (path == "done") {
            QSignalSpy returned(&session.runner(), &SessionRunner::returned);
            dialog.emplace();
            *release = true;
            // The work's end was handed back before its return was announced.
            QVERIFY(turnUntil([&returned] { return !returned.isEmpty(); }));
            QVERIFY(session.working());
        } else {
            const bool leftBehind = path == "left behind";
            session.sStopWork({.waitMs = leftBehind ? 0 : kWaitMs, .writeWaitMs = 0, .waitingForWrite = {}},
                              [&wentOn](Session::Stopped stopped) {
                                  wentOn << (stopped.how == Session::Stop::LeftBehind ? "left behind"
                                                                                      : "stopped");
                              });
            if (!dialog)
                dialog.emplace();
            if (path == "joined")
                session.sStopWork([&wentOn](Session::Stopped) { wentOn << "joined"; });
            if (!leftBehind)
                *release = true;
            QVERIFY(turnUntil([&session] { return !session.stopping(); }));
            QVERIFY(!session.working());
        }
        QCOMPARE(wentOn, QStringList());

        dialog.reset();
        QStringList expected{path == "left behind" ? "left behind" : path == "done" ? "done" : "stopped"};
        if (path == "joined")
            expected << "joined";
        QVERIFY(turnUntil([&] { return wentOn.size() >= expected.size(); }));
        QCOMPARE(wentOn, expected);
    }
};

VEMO_TEST_MAIN(TestStopBehindModals)
#include "tst_stopbehindmodals.moc"
