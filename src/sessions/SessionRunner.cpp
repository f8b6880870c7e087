#include "sessions/SessionRunner.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <exception>

SessionRunner::SessionRunner(const QString& name, QObject* parent) : QObject(parent) {
    mThread = new QThread(this);
    mThread->setObjectName(name);
    mWorker = new QObject;
    mWorker->moveToThread(mThread);
    connect(mThread, &QThread::finished, mWorker, &QObject::deleteLater);
    mThread->start();
}

SessionRunner::~SessionRunner() {
    if (mOrphaned)
        return;
    stop();
    mThread->quit();
    mThread->wait();
}

bool SessionRunner::start(std::function<void()> work, std::function<void()> done) {
    if (mBusy || mOrphaned)
        return false;
    mBusy = true;
    mStopping.store(false);
    {
        std::lock_guard<std::mutex> lock(mLock);
        mWorkRunning = true;
    }
    // Both stay here, so that what they hold is let go on this thread, after `done` has run.
    mWork = std::move(work);
    mDone = std::move(done);
    QMetaObject::invokeMethod(
        mWorker, [this] { runWork(); }, Qt::QueuedConnection);
    return true;
}

void SessionRunner::runWork() {
    // An exception must not end the thread, nor pass for work done: it is thrown again on the
    // runner's thread, where the application reports it, and `done` does not run.
    std::exception_ptr failure;
    try {
        mWork();
    } catch (...) {
        failure = std::current_exception();
    }
    post([this, failure] {
        const std::function<void()> work = std::move(mWork);
        const std::function<void()> done = std::move(mDone);
        mWork = nullptr;
        mDone = nullptr;
        mBusy = false;
        if (failure)
            std::rethrow_exception(failure);
        if (done)
            done();
    });
    std::lock_guard<std::mutex> lock(mLock);
    mWorkRunning = false;
    mWorkEnded.notify_all();
}

void SessionRunner::post(std::function<void()> step) {
    std::lock_guard<std::mutex> lock(mLock);
    if (mOrphaned)
        return;
    mOutbox.push_back(std::move(step));
    if (mDrainPosted)
        return;
    mDrainPosted = true;
    QMetaObject::invokeMethod(this, &SessionRunner::drain, Qt::QueuedConnection);
}

void SessionRunner::drain() {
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
                QMetaObject::invokeMethod(runner, &SessionRunner::drain, Qt::QueuedConnection);
            }
        }
    } drained{this};
    for (;;) {
        std::function<void()> step;
        {
            std::lock_guard<std::mutex> lock(mLock);
            if (mOutbox.empty()) {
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
    const auto ended = [this] { return !mWorkRunning; };
    if (waitMs < 0) {
        mWorkEnded.wait(lock, ended);
        return true;
    }
    return mWorkEnded.wait_for(lock, std::chrono::milliseconds(waitMs), ended);
}

void SessionRunner::orphan() {
    {
        std::lock_guard<std::mutex> lock(mLock);
        mOrphaned = true;
        mOutbox.clear();
    }
    mStopping.store(true);
    mBusy = false;
    mDone = nullptr;
    // The work still runs what mWork holds: both stay, with the thread, for as long as it needs them.
    setParent(nullptr);
    mThread->setParent(nullptr);
}

bool SessionRunner::stop(int waitMs) {
    if (!mBusy)
        return true;
    mStopping.store(true);
    if (!waitForWork(waitMs))
        return false;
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
    return true;
}
