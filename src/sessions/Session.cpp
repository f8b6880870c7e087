#include "sessions/Session.h"

#include "platform/WindowWait.h"
#include "sessions/SessionRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

// The session and link that the work running on this thread is bound to.
struct Binding {
    const Session* session = nullptr;
    std::shared_ptr<void> link;
};
thread_local Binding tBinding;

// Binds the calling thread's work for as long as it lives.
class BoundWork {
  public:
    BoundWork(const Session* session, std::shared_ptr<void> link) : mEarlier(std::move(tBinding)) {
        tBinding = Binding{session, std::move(link)};
    }
    ~BoundWork() { tBinding = std::move(mEarlier); }
    BoundWork(const BoundWork&) = delete;
    BoundWork& operator=(const BoundWork&) = delete;

  private:
    Binding mEarlier;
};

} // namespace

Session::~Session() = default;

SessionRunner& Session::runner() {
    // Owned by the application, so that the thread ends before the application does.
    if (!mRunner)
        mRunner = new SessionRunner(QStringLiteral("Vemo session"), QCoreApplication::instance());
    return *mRunner;
}

bool Session::working() const {
    return mRunner && mRunner->busy();
}

bool Session::start(std::function<void()> work, std::function<void()> done) {
    // The work holds its link until it is let go, also when it is left behind.
    return runner().start(
        [this, link = currentLink(), work = std::move(work)] {
            const BoundWork bound(this, link);
            work();
        },
        std::move(done));
}

std::shared_ptr<void> Session::boundLink() const {
    if (tBinding.session == this)
        return tBinding.link;
    return currentLink();
}

Session::Stopped Session::stopWork(const StopLimits& limits) {
    // A stop asked for during this one (nothing should ask: what comes during a wait is held) joins
    // it: the outer stop carries on and settles the work.
    if (!mRunner || !mRunner->busy() || mStopInProgress)
        return {};
    const platform::HeldWaits held;
    mStopInProgress = true;
    const Stopped stopped = stopRunningWork(limits);
    mStopInProgress = false;
    return stopped;
}

Session::Stopped Session::stopRunningWork(const StopLimits& limits) {
    SessionRunner* const runner = mRunner;
    runner->askToStop();
    const bool hadChanges = holdsUncommittedChanges();
    QDeadlineTimer deadline(limits.waitMs);
    const QDeadlineTimer writeDeadline(limits.writeWaitMs);
    const QDeadlineTimer ownStepsDeadline(kOwnStepsWaitMs);
    bool waitedForWrite = false;
    bool writeRunning = false;
    bool cut = false;
    for (;;) {
        // An interrupt reaches only a statement already running: work that was about to start its
        // statement when asked is interrupted again a moment later.
        interrupt();
        if (runner->waitForReturn(kInterruptAgainMs))
            break;
        // A write let finish has ended: the work returns from it within a time of its own, so that
        // the end of the write is not taken for work that does not stop.
        const bool writes = writing();
        if (writeRunning && !writes && !cut)
            deadline = QDeadlineTimer(limits.waitMs);
        writeRunning = writes;
        // The work's own steps between statements end when asked, however slow the machine: the
        // deadline is for a statement that does not return, and starts when one runs.
        if (runner->inOwnSteps() && !ownStepsDeadline.hasExpired()) {
            deadline = QDeadlineTimer(limits.waitMs);
            continue;
        }
        if (!deadline.hasExpired())
            continue;
        if (writes && !cut) {
            if (!writeDeadline.hasExpired()) {
                if (!waitedForWrite && limits.waitingForWrite)
                    limits.waitingForWrite();
                waitedForWrite = true;
                continue;
            }
            // The write takes too long: it is cut, and the engine may roll the transaction back.
            cut = true;
            interruptAll();
            deadline = QDeadlineTimer(limits.waitMs);
            continue;
        }
        if (runner->orphan()) {
            mRunner = nullptr;
            detachLink();
            return {Stop::LeftBehind, false};
        }
        break; // it returned just now
    }
    runner->discard();
    if (!cut)
        return {};
    return {Stop::Cut, hadChanges && !transactionOpen()};
}

Session::Stopped Session::waitForWork(int waitMs) {
    // The wait and the stop after it count as one: nothing held runs between them.
    const platform::HeldWaits held;
    if (!mRunner || !mRunner->busy() || mRunner->waitForReturn(waitMs)) {
        // The work's end is the caller's to take: what it handed back is dropped, not shown.
        if (mRunner && mRunner->busy()) {
            mRunner->askToStop();
            mRunner->discard();
        }
        return {};
    }
    return stopWork();
}
