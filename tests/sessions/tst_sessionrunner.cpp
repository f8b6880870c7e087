// A session's thread: its work runs there one piece at a time, what the work hands back runs on the
// window's thread in order and before the work's end, a stop drops what is still to come, and a
// work that throws is reported, not taken for work done.
#include "StopAndWait.h"
#include "TestSupport.h"

#include "sessions/SessionRunner.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

// Runs the event loop until the runner has handed everything back.
bool settled(const SessionRunner& runner) {
    QDeadlineTimer deadline(10000);
    while (runner.busy() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return !runner.busy();
}

} // namespace

class TestSessionRunner : public QObject {
    Q_OBJECT

    testsupport::Sandbox mBox;

  private Q_SLOTS:
    void init() { mBox.dialogs.clear(); }

    void stepsRunInOrderOnTheWindowsThreadBeforeTheEnd() {
        SessionRunner runner(QStringLiteral("test"));
        QStringList seen;
        QThread* window = QThread::currentThread();
        QThread* worker = nullptr;
        QVERIFY(runner.start(
            [&] {
                worker = QThread::currentThread();
                for (int i = 1; i <= 3; ++i)
                    runner.post([&seen, i, window] {
                        seen << QString("step %1%2")
                                    .arg(i)
                                    .arg(QThread::currentThread() == window ? "" : " elsewhere");
                    });
            },
            [&] { seen << "done"; }));
        // A second piece of work waits for the first to end: it is refused.
        QVERIFY(!runner.start([] {}, [&] { seen << "second"; }));
        QVERIFY(settled(runner));
        QCOMPARE(seen, (QStringList{"step 1", "step 2", "step 3", "done"}));
        QVERIFY(worker && worker != window);
    }

    void stopDropsWhatIsStillToCome() {
        SessionRunner runner(QStringLiteral("test"));
        std::atomic<int> posted{0};
        int shown = 0;
        bool done = false;
        QVERIFY(runner.start(
            [&] {
                while (!runner.stopping()) {
                    runner.post([&shown] { ++shown; });
                    ++posted;
                    QThread::usleep(100); // a pace for the steps, so that they do not flood the queue
                }
            },
            [&] { done = true; }));
        // Not the event loop: what was handed back must stay queued until the stop.
        while (posted.load() < 5)
            std::this_thread::yield();
        QVERIFY(runner.stop(10000));
        const int before = shown;
        QCoreApplication::processEvents();
        QVERIFY(!runner.busy());
        QVERIFY(!done);
        QCOMPARE(shown, before);
        // The runner takes new work after a stop.
        QVERIFY(runner.start([] {}, [&] { done = true; }));
        QVERIFY(settled(runner));
        QVERIFY(done);
    }

    // A work that throws ends without its `done`; the application reports the exception, and the
    // runner goes on with the next work.
    void workThatThrowsIsReported() {
        SessionRunner runner(QStringLiteral("test"));
        bool done = false;
        QVERIFY(runner.start([] { throw std::runtime_error("the disk went away"); }, [&] { done = true; }));
        QVERIFY(settled(runner));
        QVERIFY(!done);
        const QStringList shown = mBox.dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith("Error: 1999\n") && shown[0].endsWith("THE DISK WENT AWAY"),
                 qPrintable(shown[0]));

        QStringList seen;
        QVERIFY(runner.start([&] { runner.post([&seen] { seen << "step"; }); }, [&] { seen << "done"; }));
        QVERIFY(settled(runner));
        QCOMPARE(seen, (QStringList{"step", "done"}));
    }

    // Work that does not end when asked is left to its thread: what it hands back afterwards is
    // dropped, and nobody waits for it. Once it returns, what it held goes on its own thread, and the
    // thread and the runner go too.
    void workLeftToItsThread() {
        auto* runner = new SessionRunner(QStringLiteral("test"));
        QPointer<SessionRunner> alive(runner);
        auto held = std::make_shared<int>(0);
        std::weak_ptr<int> heldByWork = held;
        std::atomic<bool> release{false};
        std::atomic<bool> handedBack{false};
        int shown = 0;
        QVERIFY(runner->start(
            [&release, &handedBack, runner, &shown, held = std::move(held)] {
                while (!release.load())
                    std::this_thread::yield();
                runner->post([&shown] { ++shown; });
                handedBack.store(true);
            },
            [&shown] { shown += 100; }));
        QVERIFY(!runner->stop(50));
        QVERIFY(runner->orphan());
        QVERIFY(!runner->busy());
        QVERIFY(!runner->start([] {}));
        release.store(true);
        while (!handedBack.load())
            std::this_thread::yield();
        // Nothing may arrive, the step nor the end that follows it: give the end time to come, and
        // run what the event loop holds.
        QTest::qWait(50);
        QCOMPARE(shown, 0);
        QTRY_VERIFY(!alive);
        QVERIFY(heldByWork.expired());
    }

    // A stop that finds the work already returned leaves nothing behind: the work's end is dropped
    // and the runner takes new work.
    void orphanAfterTheWorkReturnedLeavesNothing() {
        SessionRunner runner(QStringLiteral("test"));
        bool done = false;
        const SessionRunner::Work work = runner.start([] {}, [&] { done = true; });
        QVERIFY(work);
        runner.askToStop();
        QVERIFY(testsupport::waitForReturn(runner, 10000));
        QVERIFY(!runner.orphan());
        QVERIFY(runner.discard(work));
        QCoreApplication::processEvents();
        QVERIFY(!done);
        QVERIFY(!runner.busy());
        QVERIFY(runner.start([] {}, [&] { done = true; }));
        QVERIFY(settled(runner));
        QVERIFY(done);
    }

    // Each return belongs to its work: that of earlier work, announced after a later one started,
    // is told as the earlier one's; a discard of earlier work, or of work that still runs, lets go of
    // nothing, and the later work runs on to its end.
    void discardActsOnItsOwnWorkOnly() {
        SessionRunner runner(QStringLiteral("test"));
        QSignalSpy returned(&runner, &SessionRunner::returned);
        const SessionRunner::Work first = runner.start([] {});
        QVERIFY(first);
        runner.askToStop();
        // Not the event loop: the first work's return stays to be announced.
        while (!runner.workReturned())
            std::this_thread::yield();
        QVERIFY(runner.discard(first));
        QVERIFY(!runner.discard(first));

        const auto release = std::make_shared<std::atomic<bool>>(false);
        const auto releaseAtEnd = qScopeGuard([release] { *release = true; });
        int looked = 0;
        bool done = false;
        const SessionRunner::Work second = runner.start(
            [release, &looked] {
                while (!release->load())
                    std::this_thread::yield();
                ++looked;
            },
            [&done] { done = true; });
        QVERIFY(second && second != first);
        QTRY_COMPARE_WITH_TIMEOUT(returned.size(), 1, 10000);
        QVERIFY(returned[0][0].value<SessionRunner::Work>() == first);
        QVERIFY(runner.workReturned(first));
        QVERIFY(!runner.workReturned(second));
        QVERIFY(!runner.discard(first));
        QVERIFY(!runner.discard(second));
        QVERIFY(runner.busy());
        QVERIFY(runner.current() == second);

        *release = true;
        QVERIFY(settled(runner));
        QVERIFY(done);
        QCOMPARE(looked, 1);
        QCOMPARE(returned.size(), 2);
        QVERIFY(returned[1][0].value<SessionRunner::Work>() == second);
    }

    // A wait for work that does not return ends at its deadline, also when nothing else happens in
    // the window meanwhile: a stop counts on it to interrupt again and to leave the work behind in
    // time. Many short waits, since the timer behind a wait may fire a little before the deadline.
    // The work's return is announced on the runner's thread, also for work asked to stop (whose end
    // is not shown): a stop goes on from it, never from a wait of the window's.
    void returnIsAnnounced_data() {
        QTest::addColumn<bool>("askedToStop");
        QTest::newRow("work that ends") << false;
        QTest::newRow("work asked to stop") << true;
    }

    void returnIsAnnounced() {
        QFETCH(bool, askedToStop);
        SessionRunner runner(QStringLiteral("test"));
        std::atomic<bool> release{false};
        bool done = false;
        const SessionRunner::Work work = runner.start(
            [&] {
                while (!release.load() && !runner.stopping())
                    QThread::msleep(1);
            },
            [&] { done = true; });
        QVERIFY(work);
        QSignalSpy returned(&runner, &SessionRunner::returned);
        if (askedToStop)
            runner.askToStop();
        else
            release = true;
        QTRY_COMPARE_WITH_TIMEOUT(returned.size(), 1, 10000);
        QVERIFY(returned[0][0].value<SessionRunner::Work>() == work);
        QVERIFY(runner.workReturned());
        if (askedToStop) {
            QVERIFY(runner.discard(work));
            QCoreApplication::processEvents();
            QVERIFY(!done);
        } else {
            QVERIFY(settled(runner));
            QVERIFY(done);
        }
        QVERIFY(!runner.busy());
    }
};

VEMO_TEST_MAIN(TestSessionRunner)
#include "tst_sessionrunner.moc"
