#pragma once

#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>

class QThread;
class SessionRunner;

// The runner's object on the session's thread: queued calls to it run the work there.
class SessionThreadWorker : public QObject {
    Q_OBJECT
  public:
    explicit SessionThreadWorker(SessionRunner* runner) : mRunner(runner) {}
  public Q_SLOTS:
    void run();

  private:
    SessionRunner* mRunner;
};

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

    // What a piece of work does: only read (a query's rows), so that stopping it loses nothing; or
    // settle the session (a commit, a rollback, a close), which has a time limit of its own and is
    // let end, not stopped.
    enum class Kind { Other, Reads, Settles };
    // Which piece of work something belongs to (its return, what it hands back, a stop's end): given
    // by its start and never again by this runner. A default one is no work's.
    class Work {
      public:
        Work() = default;
        explicit operator bool() const { return mSerial != 0; }
        bool operator==(const Work&) const = default;

      private:
        friend class SessionRunner;
        explicit Work(quint64 serial) : mSerial(serial) {}
        quint64 mSerial = 0;
    };
    // Runs `work` on the session's thread, then `done` on this one; gives the work its token. None,
    // and nothing runs, while earlier work has not ended yet.
    Work start(std::function<void()> work, std::function<void()> done = {}, Kind kind = Kind::Other);
    // Work is running, or its end has not been handed back yet.
    bool busy() const { return mBusy; }
    // The work started last, while it is busy; else none.
    Work current() const { return mBusy ? mCurrent : Work(); }

    // From the work: runs `step` on the runner's thread, before the work's `done`. What `work` and
    // the steps capture is let go on the runner's thread. A step runs only as a part of the work
    // that handed it back: one of earlier work is dropped.
    void post(std::function<void()> step);
    // From the work: true once it was asked to end early.
    bool stopping() const { return mStopping.load(std::memory_order_relaxed); }
    // From the work: its own steps run now (true), which look at stopping() and end when asked, or
    // a statement that may not return (false, as work starts). A stop's deadline is for the latter.
    void setOwnSteps(bool own) { mOwnSteps.store(own, std::memory_order_relaxed); }
    bool inOwnSteps() const { return mOwnSteps.load(std::memory_order_relaxed); }
    bool reading() const { return mKind == Kind::Reads; }
    bool settling() const { return mKind == Kind::Settles; }

    // Asks the running work to end (the caller also interrupts the engine) and returns at once; from
    // now on nothing the work hands back, nor its `done`, runs.
    void askToStop();
    // `work`, asked to stop, has returned: what it would still hand back is dropped, and the runner
    // takes new work. False, and nothing is dropped, when `work` still runs or is not the current
    // work (an earlier one, already discarded or ended).
    bool discard(Work work);
    // The work started last has returned from the session's thread (or none was started).
    bool workReturned() const;
    // `work` has returned from the session's thread.
    bool workReturned(Work work) const;

    // Asks the work to end and waits for it on the calling thread, at most waitMs: only where no
    // event loop runs any more (the runner's end). False when the work had not returned.
    bool stop(int waitMs);
    // Leaves the thread to its work, which did not end when asked: the runner lets go of it (its
    // `done` and what it hands back are dropped here), and nobody waits for it any more. When the
    // work finally returns, what it holds is let go on its own thread, the thread ends and the runner
    // deletes itself. False, and nothing is left behind, when the work had returned meanwhile: the
    // caller then discards as after a stop.
    bool orphan();

  Q_SIGNALS:
    // `work` has returned from the session's thread (also work asked to stop, whose end is not
    // shown): a stop of that work goes on from here. Emitted on the runner's thread, once for each
    // piece of work, in the order they returned; that of earlier work may come after a later one has
    // started.
    void returned(SessionRunner::Work work);

  private Q_SLOTS:
    void drain();
    void announceReturn();

  private:
    friend class SessionThreadWorker;
    void runWork();
    void finish(Work work, std::exception_ptr failure);
    // Waits for the work on the session's thread to return; false when it has not within waitMs.
    bool waitForWork(int waitMs);

    QThread* mThread = nullptr;
    SessionThreadWorker* mWorker = nullptr; // lives on mThread
    bool mBusy = false;
    Work mCurrent;       // the work started last
    quint64 mStarts = 0; // the last token given
    std::function<void()>
        mWork; // set on the runner's thread, run (and let go, if left behind) on the session's
    std::function<void()> mDone;
    bool mDraining = false;
    std::atomic<bool> mStopping{false};
    std::atomic<bool> mOwnSteps{false};
    Kind mKind = Kind::Other; // of the work started last

    mutable std::mutex mLock;
    std::condition_variable mWorkEnded;
    // What a piece of work handed back, with the work it belongs to.
    struct Step {
        Work work;
        std::function<void()> run;
    };
    Work mRunning;             // guarded by mLock: the work on the session's thread, or none
    bool mOrphaned = false;    // guarded by mLock
    std::deque<Step> mOutbox;  // guarded by mLock
    bool mDrainPosted = false; // guarded by mLock
    std::deque<Work> mReturns; // guarded by mLock: returns not announced yet
    // How long the runner's end waits for work still running before the program ends with it.
    static constexpr int kEndWaitMs = 2000;
};
