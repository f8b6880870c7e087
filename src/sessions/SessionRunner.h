#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QThread;

// A session's own thread. Its database work runs there, one piece at a time, so that the window's
// thread never waits on a database; what the work hands back (blocks of rows, its end) runs on the
// thread that made the runner (the window's), in the order it was handed back.
class SessionRunner : public QObject {
    Q_OBJECT
  public:
    explicit SessionRunner(const QString& name, QObject* parent = nullptr);
    ~SessionRunner() override;
    SessionRunner(const SessionRunner&) = delete;
    SessionRunner& operator=(const SessionRunner&) = delete;

    // Runs `work` on the session's thread, then `done` on this one. False, and nothing runs, while
    // earlier work has not ended yet.
    bool start(std::function<void()> work, std::function<void()> done = {});
    // Work is running, or its end has not been handed back yet.
    bool busy() const { return mBusy; }

    // From the work: runs `step` on the runner's thread, before the work's `done`. What `work` and
    // the steps capture is let go on the runner's thread.
    void post(std::function<void()> step);
    // From the work: true once stop() asked it to end early.
    bool stopping() const { return mStopping.load(std::memory_order_relaxed); }

    // Asks the running work to end (the caller also interrupts the engine), waits until it has, and
    // drops what the work would still have handed back. Nothing happens when no work runs. With a
    // time limit, false when the work did not end within it: it then goes on alone, and whatever it
    // hands back is dropped (see orphan()).
    bool stop(int waitMs = -1);
    // Leaves the thread to its work, which did not end when asked: the runner lets go of it, and
    // neither the runner nor the application waits for it any more.
    void orphan();

  private:
    void runWork();
    void drain();
    // Waits for the work on the session's thread to return; false when it has not within waitMs
    // (negative: no limit).
    bool waitForWork(int waitMs = -1);

    QThread* mThread = nullptr;
    QObject* mWorker = nullptr; // lives on mThread
    bool mBusy = false;
    bool mOrphaned = false;
    std::function<void()> mWork; // set and let go on the runner's thread, run on the session's
    std::function<void()> mDone;
    bool mDraining = false;
    std::atomic<bool> mStopping{false};

    std::mutex mLock;
    std::condition_variable mWorkEnded;
    bool mWorkRunning = false;                 // guarded by mLock
    std::deque<std::function<void()>> mOutbox; // guarded by mLock
    bool mDrainPosted = false;                 // guarded by mLock
};
