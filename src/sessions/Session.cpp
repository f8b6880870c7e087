#include "sessions/Session.h"

#include "sessions/SessionRunner.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>

Session::~Session() = default;

SessionRunner& Session::runner() {
    // Owned by the application, so that the thread ends before the application does.
    if (!mRunner)
        mRunner = new SessionRunner(QStringLiteral("Vemo session"), QCoreApplication::instance());
    return *mRunner;
}

bool Session::stopWork(int waitMs) {
    if (!mRunner || !mRunner->busy())
        return true;
    // An interrupt reaches only a statement already running: work that was about to start its
    // statement when asked is interrupted again a moment later.
    const QDeadlineTimer deadline(waitMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(waitMs));
    do {
        interrupt();
        const qint64 left = deadline.isForever() ? kInterruptAgainMs : deadline.remainingTime();
        if (mRunner->stop(int(std::min<qint64>(kInterruptAgainMs, left))))
            return true;
    } while (!deadline.hasExpired());
    mRunner->orphan();
    mRunner = nullptr;
    abandon();
    return false;
}
