// A blocking call run on a thread of its own while the caller goes on waiting.
#include "TestMain.h"

#include "platform/BackgroundCall.h"

#include <atomic>
#include <stdexcept>
#include <thread>

class TestBackgroundCall : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // The work ends only after the caller has waited three times: the waiting runs on the caller's
    // thread while the work runs on another.
    void callerWaitsWhileTheWorkRuns() {
        const auto caller = std::this_thread::get_id();
        std::atomic<int> waits{0};
        std::thread::id workThread;
        bool waitedElsewhere = false;
        platform::runInBackground(
            [&] {
                workThread = std::this_thread::get_id();
                while (waits.load() < 3)
                    std::this_thread::yield();
            },
            [&] {
                waitedElsewhere = waitedElsewhere || std::this_thread::get_id() != caller;
                ++waits;
            });
        QVERIFY(workThread != caller);
        QVERIFY(!waitedElsewhere);
        QVERIFY(waits.load() >= 3);
    }

    void workWithoutWaiting() {
        int result = 0;
        platform::runInBackground([&] { result = 42; }, {});
        QCOMPARE(result, 42);
    }

    void exceptionsComeBack() {
        bool caught = false;
        try {
            platform::runInBackground([] { throw std::runtime_error("refused"); }, {});
        } catch (const std::runtime_error& error) {
            caught = QString(error.what()) == "refused";
        }
        QVERIFY(caught);
    }

    // A waiting that throws still lets the work end before the exception goes on.
    void waitingThatThrows() {
        std::atomic<bool> thrown{false};
        std::atomic<bool> ended{false};
        bool caught = false;
        try {
            platform::runInBackground(
                [&] {
                    while (!thrown.load())
                        std::this_thread::yield();
                    // The work goes on for a while after the throw: a caller that let the exception
                    // go before the work ended would find it unfinished.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    ended = true;
                },
                [&] {
                    thrown = true;
                    throw std::logic_error("stop");
                });
        } catch (const std::logic_error&) {
            caught = true;
        }
        QVERIFY(caught);
        QVERIFY(ended.load());
    }
};

VEMO_QT_TEST_MAIN(TestBackgroundCall)
#include "tst_backgroundcall.moc"
