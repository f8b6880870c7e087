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

bool SessionRunner::start(std::function<void()> work, std::function<void()> done, Kind kind) {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mBusy || mOrphaned)
            return false;
        mWorkRunning = true;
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
    return true;
}

void SessionRunner::runWork() {
    platform::takeOver(this);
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
        mWorkRunning = false;
        mWorkEnded.notify_all();
        if (!orphaned) {
            mOutbox.push_back([this, failure] { finish(failure); });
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

void SessionRunner::finish(std::exception_ptr failure) {
    const std::function<void()> work = std::move(mWork);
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
    if (mOrphaned)
        return;
    mOutbox.push_back(std::move(step));
    if (mDrainPosted)
        return;
    mDrainPosted = true;
    platform::handOver(this);
    QMetaObject::invokeMethod(this, "drain", Qt::QueuedConnection);
}

void SessionRunner::announceReturn() {
    platform::takeOver(this);
    Q_EMIT returned();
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
        std::function<void()> step;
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
        step();
    }
}

bool SessionRunner::waitForWork(int waitMs) {
    std::unique_lock<std::mutex> lock(mLock);
    return mWorkEnded.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !mWorkRunning; });
}

bool SessionRunner::workReturned() const {
    std::lock_guard<std::mutex> lock(mLock);
    return !mWorkRunning;
}

void SessionRunner::askToStop() {
    if (mBusy)
        mStopping.store(true);
}

void SessionRunner::discard() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mLock);
        dropped.swap(mOutbox);
    }
    mBusy = false;
    // What the dropped steps held (a window's guard, say) goes here, on the runner's thread.
    dropped.clear();
    mWork = nullptr;
    mDone = nullptr;
}

bool SessionRunner::orphan() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (!mWorkRunning)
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
    discard();
    return true;
}
