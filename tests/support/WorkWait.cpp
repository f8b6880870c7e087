#include "WorkWait.h"

#include "platform/ActivityGuard.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace testsupport {

bool waitForWork(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (platform::ActivityGuard::busy()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    // What the work handed over last (the grid's rows) is announced to the views.
    QCoreApplication::processEvents();
    return true;
}

} // namespace testsupport
