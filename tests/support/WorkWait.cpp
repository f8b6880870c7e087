#include "WorkWait.h"

#include "core/mCodeBaseSQL_Cache.h"

#include "platform/ActivityGuard.h"
#include "platform/Modals.h"

#include <QTest>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

bool waitForWork(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    // An event loop of its own, as the program's is: deferred deletes are delivered in it (a timer
    // that a flow let go of is gone), so that the test sees what the user gets.
    if (platform::ActivityGuard::busy()) {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (!platform::ActivityGuard::busy() || deadline.hasExpired())
                loop.quit();
        });
        look.start(5);
        loop.exec();
    }
    if (platform::ActivityGuard::busy())
        return false;
    // What the work handed over last (the grid's rows) is announced to the views.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Twice: the first round's end sees the refills that the work before it asked for.
bool waitForScriptsWork(int timeoutMs) {
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        mCodeBaseSQL_Cache::SQL_s_Cache_ScriptsWork([] {}, [&done] { done = true; });
        if (!QTest::qWaitFor([&done] { return done; }, timeoutMs))
            return false;
    }
    return true;
}

bool waitForClose(int timeoutMs) {
    return QTest::qWaitFor([] { return !platform::fCloseUnderWay(); }, timeoutMs);
}

} // namespace testsupport
