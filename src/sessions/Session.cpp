#include "sessions/Session.h"

#include "sessions/SessionRunner.h"

#include "platform/Modals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <vector>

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

SessionRunner& Session::runner() {
    // Owned by the application, so that the thread ends before the application does.
    if (!mRunner)
        mRunner = new SessionRunner(QStringLiteral("Vemo session"), QCoreApplication::instance());
    return *mRunner;
}

bool Session::working() const {
    return mRunner && mRunner->busy();
}

bool Session::start(std::function<void()> work, std::function<void()> done, SessionRunner::Kind kind) {
    // The work holds its link until it is let go, also when it is left behind.
    return bool(runner().start(
        [this, link = currentLink(), work = std::move(work)] {
            const BoundWork bound(this, link);
            work();
        },
        std::move(done), kind));
}

std::shared_ptr<void> Session::boundLink() const {
    if (tBinding.session == this)
        return tBinding.link;
    return currentLink();
}

// What a stop under way keeps: the work's deadlines, and whom it tells when it has ended.
struct Session::StopUnderWay {
    StopLimits limits;
    QPointer<SessionRunner> runner;
    // The work this stop is for: only its return ends the stop.
    SessionRunner::Work work;
    bool hadChanges = false;
    QDeadlineTimer deadline;
    QDeadlineTimer writeDeadline;
    QDeadlineTimer ownStepsDeadline;
    bool waitedForWrite = false;
    bool writeRunning = false;
    bool cut = false;
    std::vector<StopThen> thens;
    // Looks again every little while: an interrupt reaches only a statement already running, and a
    // deadline is a time, not an event. The work's return ends the stop at once.
    std::unique_ptr<QTimer> lookAgain;
    QMetaObject::Connection returned;
};

Session::Session() = default;
Session::~Session() = default;

void Session::sStopWork(const StopLimits& limits, StopThen then) {
    if (mStop) {
        // The stop's owner says what became of the work and its changes; this one only goes on.
        mStop->thens.push_back([then = std::move(then)](Stopped stopped) {
            stopped.joined = true;
            if (then)
                then(stopped);
        });
        return;
    }
    if (!mRunner || !mRunner->busy()) {
        goOn(std::move(then), {});
        return;
    }
    mStop = std::make_unique<StopUnderWay>();
    StopUnderWay& stop = *mStop;
    stop.limits = limits;
    stop.runner = mRunner;
    stop.work = mRunner->current();
    stop.thens.push_back(std::move(then));
    mRunner->askToStop();
    stop.hadChanges = holdsUncommittedChanges();
    stop.deadline = QDeadlineTimer(limits.waitMs);
    stop.writeDeadline = QDeadlineTimer(limits.writeWaitMs);
    stop.ownStepsDeadline = QDeadlineTimer(kOwnStepsWaitMs);
    // The return of earlier work, still on its way, is not this work's.
    stop.returned =
        QObject::connect(mRunner, &SessionRunner::returned, mRunner, [this](SessionRunner::Work work) {
            if (mStop && work == mStop->work)
                endStop({});
        });
    stop.lookAgain = std::make_unique<QTimer>();
    stop.lookAgain->setInterval(kInterruptAgainMs);
    QObject::connect(stop.lookAgain.get(), &QTimer::timeout, [this] { lookAtStop(); });
    stop.lookAgain->start();
    interrupt();
    // Work that had returned just before it was asked ends the stop now.
    if (mRunner->workReturned(stop.work))
        endStop({});
}

void Session::stopAtOnce() {
    if (!mRunner || !mRunner->busy())
        return;
    mRunner->askToStop();
    interruptAll();
    if (mRunner->stop(pStopWaitMs))
        return;
    if (mRunner->orphan()) {
        mRunner = nullptr;
        detachLink();
        return;
    }
    mRunner->discard(mRunner->current());
}

bool Session::settling() const {
    return mRunner && mRunner->busy() && mRunner->settling();
}

bool Session::onlyReading() const {
    return mRunner && mRunner->busy() && mRunner->reading() && !writing();
}

void Session::lookAtStop() {
    StopUnderWay& stop = *mStop;
    SessionRunner* const runner = stop.runner;
    if (!runner || runner->workReturned(stop.work)) {
        endStop({});
        return;
    }
    // An interrupt reaches only a statement already running: work that was about to start its
    // statement when asked is interrupted again.
    interrupt();
    // A write let finish has ended: the work returns from it within a time of its own, so that the
    // end of the write is not taken for work that does not stop.
    const bool writes = writing();
    if (stop.writeRunning && !writes && !stop.cut)
        stop.deadline = QDeadlineTimer(stop.limits.waitMs);
    stop.writeRunning = writes;
    // The work's own steps between statements end when asked, however slow the machine: the
    // deadline is for a statement that does not return, and starts when one runs.
    if (runner->inOwnSteps() && !stop.ownStepsDeadline.hasExpired()) {
        stop.deadline = QDeadlineTimer(stop.limits.waitMs);
        return;
    }
    if (!stop.deadline.hasExpired())
        return;
    if (writes && !stop.cut) {
        if (!stop.writeDeadline.hasExpired()) {
            if (!stop.waitedForWrite && stop.limits.waitingForWrite)
                stop.limits.waitingForWrite();
            stop.waitedForWrite = true;
            return;
        }
        // The write takes too long: it is cut, and the engine may roll the transaction back.
        stop.cut = true;
        interruptAll();
        stop.deadline = QDeadlineTimer(stop.limits.waitMs);
        return;
    }
    if (runner->orphan()) {
        // What is known of the changes goes with the work; the session goes on from a new link.
        const Changes left = changes();
        mRunner = nullptr;
        detachLink();
        endStop({.how = Stop::LeftBehind, .changesLost = false, .changes = left});
        return;
    }
    endStop({}); // it returned just now
}

void Session::endStop(Stopped stopped) {
    std::unique_ptr<StopUnderWay> stop = std::move(mStop);
    QObject::disconnect(stop->returned);
    stop->lookAgain->stop();
    if (stopped.how != Stop::LeftBehind) {
        if (stop->runner)
            stop->runner->discard(stop->work);
        if (stop->cut)
            stopped = {.how = Stop::Cut, .changesLost = stop->hadChanges && !transactionOpen()};
    }
    // The timer may be the one whose signal runs this: it goes once the signal has returned.
    stop->lookAgain.release()->deleteLater();
    for (StopThen& then : stop->thens)
        goOn(std::move(then), stopped);
}

void Session::goOn(StopThen then, Stopped stopped) {
    // The stop itself has ended; what follows from it is a flow's step, which shows its report or
    // starts the next step only with no modal dialog on screen, in turn with the others kept.
    if (then)
        platform::sWhenNoModal([then = std::move(then), stopped] { then(stopped); });
}
