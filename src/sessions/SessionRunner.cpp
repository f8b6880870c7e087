#include "sessions/SessionRunner.h"

#include "platform/LeftBehind.h"
#include "platform/Modals.h"
#include "platform/ThreadOrder.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <chrono>
#include <cstdlib>

namespace {

// The application that ends the threads of the runners it owns.
QCoreApplication* gRunnersEndedBy = nullptr;

// The application's event dispatcher goes with the application before the objects that it owns do,
// and a session's thread wakes it as the work returns: the threads of the runners it owns end while
// it is still there. Runners left behind are no longer the application's.
void endOwnedRunners() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        for (SessionRunner* runner : app->findChildren<SessionRunner*>(Qt::FindDirectChildrenOnly))
            delete runner;
    }
    gRunnersEndedBy = nullptr;
}

} // namespace

void SessionThreadWorker::run() {
    mRunner->runWork();
}

SessionRunner::SessionRunner(const QString& name, QObject* parent) : QObject(parent) {
    QCoreApplication* const app = QCoreApplication::instance();
    if (app && parent == app && gRunnersEndedBy != app) {
        gRunnersEndedBy = app;
        qAddPostRoutine(endOwnedRunners);
    }
    mThread = new QThread(this);
    mThread->setObjectName(name);
    mWorker = new SessionThreadWorker(this);
    mWorker->moveToThread(mThread);
    connect(mThread, &QThread::finished, mWorker, &QObject::deleteLater);
    mThread->start();
}

SessionRunner::~SessionRunner() {
    platform::takeOver(this);
    bool orphaned;
    {
        std::lock_guard<std::mutex> lock(mLock);
        orphaned = mOrphaned;
    }
    // Left behind: the work has returned and ended the thread (it asked for this deletion).
    if (orphaned) {
        mThread->wait();
        delete mThread;
        return;
    }
    // The program ends (or the session goes) with work still running: it is asked to stop. Work that
    // does not end within a moment still uses this runner, which may not be destroyed under it: the
    // program ends here, as it does once work has been left behind.
    if (!stop(kEndWaitMs)) {
        platform::noteWorkLeftBehind();
        platform::endIfWorkLeftBehind(EXIT_FAILURE);
    }
    mThread->quit();
    mThread->wait();
}

SessionRunner::Work SessionRunner::start(std::function<void()> work, std::function<void()> done, Kind kind) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        // Nothing starts while earlier work still runs, whatever was made of it meanwhile.
        if (mBusy || mOrphaned || mRunning)
            return {};
        mCurrent = Work(++mStarts);
        mRunning = mCurrent;
    }
    mBusy = true;
    mStopping.store(false);
    mOwnSteps.store(false);
    mKind = kind;
    // Both stay here, so that what they hold is let go on this thread, after `done` has run.
    mWork = std::move(work);
    mDone = std::move(done);
    // A call by name: nothing of ours travels through Qt's queue, only the order it gives.
    platform::handOver(this);
    QMetaObject::invokeMethod(mWorker, "run", Qt::QueuedConnection);
    return mCurrent;
}

void SessionRunner::runWork() {
    platform::takeOver(this);
    Work work;
    {
        std::lock_guard<std::mutex> lock(mLock);
        work = mRunning;
    }
    // An exception must not end the thread, nor pass for work done: it is thrown again on the
    // runner's thread, where the application reports it, and `done` does not run.
    std::exception_ptr failure;
    try {
        mWork();
    } catch (...) {
        failure = std::current_exception();
    }
    bool orphaned;
    {
        std::lock_guard<std::mutex> lock(mLock);
        orphaned = mOrphaned;
        mRunning = Work();
        mWorkEnded.notify_all();
        if (!orphaned) {
            mOutbox.push_back({work, [this, work, failure] { finish(work, failure); }});
            mReturns.push_back(work);
            if (!mDrainPosted) {
                mDrainPosted = true;
                platform::handOver(this);
                QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
            }
        }
    }
    if (!orphaned) {
        platform::handOver(this);
        QMetaObject::invokeMethod(this, "announceReturn", Qt::QueuedConnection);
        return;
    }
    // Nobody waits for this work any more: what it holds (its connection among it) goes here, on its
    // own thread, and so does the thread.
    mWork = nullptr;
    QThread::currentThread()->quit();
    platform::handOver(this);
    deleteLater();
}

void SessionRunner::finish(Work work, std::exception_ptr failure) {
    // Only the work's own end ends it (drain runs no other).
    if (work != mCurrent || !mBusy)
        return;
    const std::function<void()> held = std::move(mWork);
    const std::function<void()> done = std::move(mDone);
    mWork = nullptr;
    mDone = nullptr;
    mBusy = false;
    if (failure)
        std::rethrow_exception(failure);
    if (done)
        done();
}

void SessionRunner::post(std::function<void()> step) {
    std::lock_guard<std::mutex> lock(mLock);
    // Handed back by the work that runs now; from anywhere else, it belongs to no work and is dropped
    // by the drain.
    if (mOrphaned)
        return;
    mOutbox.push_back({mRunning, std::move(step)});
    if (mDrainPosted)
        return;
    mDrainPosted = true;
    platform::handOver(this);
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void SessionRunner::announceReturn() {
    platform::takeOver(this);
    Work work;
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mReturns.empty())
            return;
        work = mReturns.front();
        mReturns.pop_front();
    }
    Q_EMIT returned(work);
}

void SessionRunner::drain() {
    platform::takeOver(this);
    // What work hands back is a flow's step: none runs behind a modal dialog (a flow's warning would
    // show over it, a script's next part start behind it); they keep their order.
    if (platform::fModalShown()) {
        platform::sWhenNoModal([runner = QPointer<SessionRunner>(this)] {
            if (runner)
                runner->drain();
        });
        return;
    }
    // A step may show a dialog and so run the event loop again: the steps still run one after the
    // other, in order, from the outermost drain.
    if (mDraining)
        return;
    mDraining = true;
    // A step that throws ends this drain; the steps after it run in a drain of their own.
    struct Drained {
        SessionRunner* runner;
        ~Drained() {
            runner->mDraining = false;
            std::lock_guard<std::mutex> lock(runner->mLock);
            if (std::uncaught_exceptions() > 0 || (!runner->mOutbox.empty() && !runner->mDrainPosted)) {
                runner->mDrainPosted = true;
                QMetaObject::invokeMethod(runner, "drain", Qt::QueuedConnection);
            }
        }
    } drained{this};
    for (;;) {
        Step step;
        {
            std::lock_guard<std::mutex> lock(mLock);
            // Work asked to stop shows nothing more: what it handed back waits for discard().
            if (mOutbox.empty() || mStopping.load()) {
                mDrainPosted = false;
                break;
            }
            step = std::move(mOutbox.front());
            mOutbox.pop_front();
        }
        // A step of earlier work (stopped, ended) is no step of the current one: it goes, here.
        if (!mBusy || step.work != mCurrent)
            continue;
        step.run();
    }
}

bool SessionRunner::waitForWork(int waitMs) {
    std::unique_lock<std::mutex> lock(mLock);
    return mWorkEnded.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !mRunning; });
}

bool SessionRunner::workReturned() const {
    std::lock_guard<std::mutex> lock(mLock);
    return !mRunning;
}

bool SessionRunner::workReturned(Work work) const {
    std::lock_guard<std::mutex> lock(mLock);
    return !work || mRunning != work;
}

void SessionRunner::askToStop() {
    if (mBusy)
        mStopping.store(true);
}

bool SessionRunner::discard(Work work) {
    if (!work || !mBusy || work != mCurrent)
        return false;
    std::deque<Step> dropped;
    {
        std::lock_guard<std::mutex> lock(mLock);
        // What still runs is not let go under it.
        if (mRunning == work)
            return false;
        dropped.swap(mOutbox);
    }
    mBusy = false;
    // What the dropped steps held (a window's guard, say) goes here, on the runner's thread.
    dropped.clear();
    mWork = nullptr;
    mDone = nullptr;
    return true;
}

bool SessionRunner::orphan() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mRunning)
            return false;
        mOrphaned = true;
        mOutbox.clear();
    }
    mStopping.store(true);
    mBusy = false;
    mDone = nullptr;
    // The work still runs what mWork holds: it lets it go itself, with the thread and the runner, and
    // the process's end does not wait for it.
    platform::noteWorkLeftBehind();
    setParent(nullptr);
    mThread->setParent(nullptr);
    return true;
}

bool SessionRunner::stop(int waitMs) {
    if (!mBusy)
        return true;
    askToStop();
    if (!waitForWork(waitMs))
        return false;
    discard(mCurrent);
    return true;
}
