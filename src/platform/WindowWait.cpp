/*
 * Runs the window thread's event loop until a condition holds, and defers steps while any wait is
 * in progress. A global count of active waits is kept by HeldWaits objects. sAfterWaits queues
 * steps while the count is above zero, and when the last HeldWaits ends, a queued call replays the
 * queue in order.
 */
#include "platform/WindowWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <deque>
#include <utility>

namespace platform {
namespace {

// The timer keeps processEvents from sleeping longer than this, so `done` is checked at least this
// often.
constexpr int kLookAgainMs = 50;

int gWaits = 0;
std::deque<std::function<void()>> gHeld;

// Checks the count again because a new wait may have begun before this queued call ran. The queue
// is swapped out first, so steps held during the replay wait for the next one.
void replay() {
    if (gWaits > 0)
        return;
    std::deque<std::function<void()>> steps = std::exchange(gHeld, {});
    for (std::function<void()>& step : steps)
        step();
}

} // namespace

HeldWaits::HeldWaits() {
    ++gWaits;
}

HeldWaits::~HeldWaits() {
    if (--gWaits == 0 && !gHeld.empty() && QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &replay, Qt::QueuedConnection);
}

bool waitUntil(const std::function<bool()>& done, int waitMs) {
    if (done())
        return true;
    const HeldWaits held;
    QTimer lookAgain;
    lookAgain.setSingleShot(true);
    // With waitMs 0 the deadline has already passed, so the loop never runs.
    const QDeadlineTimer until(waitMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(waitMs));
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    while (!done() && !until.hasExpired()) {
        if (!lookAgain.isActive())
            lookAgain.start(kLookAgainMs);
        events->processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

bool fWaiting() {
    return gWaits > 0;
}

bool fStepsHeld() {
    return gWaits > 0;
}

// Runs at once when no wait is in progress.
void sAfterWaits(std::function<void()> step) {
    if (gWaits == 0) {
        step();
        return;
    }
    gHeld.push_back(std::move(step));
}

} // namespace platform
