// Stopping a session's work from the window's thread: a write let finish that ends after the stop's
// deadline gives its work a fresh time to return, instead of being left behind (its connection
// would then roll it back); a stop asked for during a stop joins it. At the program's end, the
// sessions' threads end before the application's event dispatcher, which their work's return wakes.
#include "StopAndWait.h"
#include "TestSupport.h"

#include "sessions/Session.h"
#include "sessions/SessionRunner.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace {

// The state of the fake work's write, which the work holds too: work that a stop left behind never
// reads what the test has let go of.
struct HeldWrite {
    std::atomic<bool> writing{false};
    std::atomic<bool> released{false};
};

// A guard against a write that never begins, not a measure.
constexpr int kWriteBeginsWithinMs = 60000;

// A session whose work says, as a real one does, whether a write runs.
class FakeSession : public Session {
  public:
    bool isOpen() const override { return true; }
    Changes changes() const override { return Changes::None; }
    SessionWork::Result commit() override { return {}; }
    SessionWork::Result rollback() override { return {}; }
    SessionWork::Result command(const QString&) override { return {}; }
    SessionWork::Result close() override { return {}; }
    void interrupt() override {}
    bool writing() const override { return mWrite->writing.load(); }
    void setOpen(bool) override {}

    // Starts work whose write runs until release(), then returns `returnsAfterMs` later. True once
    // the write runs: a stop asked for then finds it running, however late the thread started.
    bool startHeldWrite(int returnsAfterMs = 0) {
        const std::shared_ptr<HeldWrite> write = mWrite;
        const bool started = start([write, returnsAfterMs] {
            write->writing = true;
            while (!write->released.load())
                QThread::msleep(5);
            write->writing = false;
            QThread::msleep(returnsAfterMs);
        });
        return started && QTest::qWaitFor([&write] { return write->writing.load(); }, kWriteBeginsWithinMs);
    }
    void release() { mWrite->released = true; }
    bool released() const { return mWrite->released.load(); }

  protected:
    std::shared_ptr<void> currentLink() const override { return mLink; }
    void detachLink() override { mLink = std::make_shared<int>(0); }

  private:
    std::shared_ptr<void> mLink = std::make_shared<int>(0);
    std::shared_ptr<HeldWrite> mWrite = std::make_shared<HeldWrite>();
};

// Far longer than the "moment" below, so that a loaded machine's late thread still returns within it.
constexpr int kWaitMs = 2000;

// Waits for `ready` without turning the event loop, at most waitMs: what the session's thread
// announces meanwhile stays queued for the window.
template <class Ready> bool spinUntil(Ready ready, int waitMs = kWriteBeginsWithinMs) {
    const QDeadlineTimer deadline(waitMs);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Runs the event loop until `ready`, at most waitMs, looking again at each event that comes (not
// after a pause, which thousands of rounds would add up).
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

// The second read of a round: it runs until released, and then still looks at what it holds.
struct SecondRead {
    std::atomic<bool> running{false};
    std::atomic<bool> released{false};
    std::atomic<int> looked{0};
};

} // namespace

class TestSessionStop : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void writeEndingAfterTheDeadline_data() {
        QTest::addColumn<int>("returnsAfterMs"); // once the write has ended
        QTest::newRow("at once") << 0;
        QTest::newRow("a moment later") << 300;
    }

    // The write runs past the stop's deadline and ends as the stop starts waiting for it; its work
    // returns a while after. The stop waits for that return: the work ended, nothing left behind.
    void writeEndingAfterTheDeadline() {
        QFETCH(int, returnsAfterMs);
        FakeSession session;
        QVERIFY(session.startHeldWrite(returnsAfterMs));
        SessionRunner* const runner = &session.runner();

        const Session::Stopped stopped = testsupport::stopAndWait(
            session,
            {.waitMs = kWaitMs, .writeWaitMs = 30000, .waitingForWrite = [&] { session.release(); }});

        QVERIFY(session.released());
        QVERIFY(stopped.how == Session::Stop::Ended);
        QVERIFY(!session.working());
        QCOMPARE(&session.runner(), runner);
    }

    // A stop asked for while another is under way (a second close, a Disconnect) is that stop: it
    // starts nothing of its own, and goes on with the first once the work has returned. The first
    // gives the work, once its write has ended, a loaded machine's time to return.
    void stopDuringAStopJoinsIt() {
        FakeSession session;
        QVERIFY(session.startHeldWrite());
        SessionRunner* const runner = &session.runner();
        std::optional<Session::Stopped> inner;
        bool innerBeforeReturn = false;

        const Session::Stopped stopped = testsupport::stopAndWait(
            session, {.waitMs = kWaitMs, .writeWaitMs = 30000, .waitingForWrite = [&] {
                          session.sStopWork({.waitMs = 0, .writeWaitMs = 0, .waitingForWrite = {}},
                                            [&](Session::Stopped how) { inner = how; });
                          innerBeforeReturn = inner.has_value();
                          session.release();
                      }});

        QVERIFY(!innerBeforeReturn);
        QVERIFY(inner && inner->how == Session::Stop::Ended);
        QVERIFY(stopped.how == Session::Stop::Ended);
        QCOMPARE(&session.runner(), runner);
    }

    // A read is stopped, and from the stop's end another starts at once and is stopped in turn. The
    // first read's return, still on its way to the window as the second stop begins, is the first
    // read's alone: it neither ends the second stop nor lets go of the second read while it runs.
    void aStaleReturnEndsNoLaterStop() {
        constexpr int kRounds = 3000;
        FakeSession session;
        SessionRunner& runner = session.runner();
        for (int round = 0; round < kRounds; ++round) {
            // The first read returns before its stop: the stop ends at once, its return not yet seen.
            QVERIFY(session.start([] {}, {}, SessionRunner::Kind::Reads));
            QVERIFY(spinUntil([&runner] { return runner.workReturned(); }));

            const auto second = std::make_shared<SecondRead>();
            // A round that fails lets the second read go all the same.
            const auto releaseAtEnd = qScopeGuard([second] { second->released = true; });
            bool secondStarted = false;
            std::optional<Session::Stopped> secondStopped;
            // The second read returns once a return was announced during its stop: a stop that took
            // the first read's return for its own has let go of the second read by then.
            QObject releases;
            session.sStopWork([&](Session::Stopped) {
                secondStarted = session.start(
                    [second] {
                        second->running = true;
                        while (!second->released.load())
                            std::this_thread::yield();
                        ++second->looked;
                    },
                    {}, SessionRunner::Kind::Reads);
                if (!secondStarted || !spinUntil([&second] { return second->running.load(); }))
                    return;
                session.sStopWork([&](Session::Stopped how) { secondStopped = how; });
                connect(&runner, &SessionRunner::returned, &releases, [second] { second->released = true; });
            });
            QVERIFY2(secondStarted, qPrintable(QString("round %1").arg(round)));
            QVERIFY2(turnUntil([&] { return secondStopped.has_value(); }),
                     qPrintable(QString("round %1").arg(round)));
            QVERIFY(secondStopped->how == Session::Stop::Ended);
            QCOMPARE(second->looked.load(), 1);
            QVERIFY(!session.working());
            QCOMPARE(&session.runner(), &runner);
        }
    }

    // A session's runner belongs to the application; its work has returned. When the application
    // ends, the runner's thread is gone before the event dispatcher that the work's return wakes:
    // the process ends as it would otherwise, without a word.
    void threadsEndBeforeTheApplicationsEvents() {
        FakeSession session;
        QVERIFY(session.startHeldWrite());
        session.release();
        QVERIFY(testsupport::waitForReturn(session.runner(), kWriteBeginsWithinMs));
        QVERIFY(testsupport::stopAndWait(session).how == Session::Stop::Ended);
        QCOMPARE(session.runner().parent(), QCoreApplication::instance());
        const QPointer<QThread> thread = session.runner().findChild<QThread*>();
        QVERIFY(thread);
        QAbstractEventDispatcher* const events = QAbstractEventDispatcher::instance();
        QVERIFY(events);
        connect(events, &QObject::destroyed, [thread] {
            if (thread) {
                std::fputs("A session's thread outlived the application's event dispatcher\n", stderr);
                std::abort();
            }
        });
    }
};

VEMO_TEST_MAIN(TestSessionStop)
#include "tst_sessionstop.moc"
