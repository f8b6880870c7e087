#include "sessions/Session.h"

#include "sessions/SessionRunner.h"

#include <QCoreApplication>

Session::~Session() = default;

SessionRunner& Session::runner() {
    // Owned by the application, so that the thread ends before the application does.
    if (!mRunner)
        mRunner = new SessionRunner(QStringLiteral("Vemo session"), QCoreApplication::instance());
    return *mRunner;
}

void Session::stopWork(int waitMs) {
    if (!mRunner || !mRunner->busy())
        return;
    interrupt();
    if (mRunner->stop(waitMs))
        return;
    mRunner->orphan();
    mRunner = nullptr;
}
