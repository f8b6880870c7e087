/*
 * Tracks one process-wide busy flag. The first guard made while idle takes it and tells the
 * listener; guards made while busy stay unacquired and change nothing. Steps asked for while busy
 * are queued, and run from the event loop after the acquiring guard is destroyed.
 */
#include "platform/ActivityGuard.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>
#include <vector>

namespace platform {
namespace {
bool gBusy = false;
std::vector<std::function<void()>> gWhenIdle;
std::function<void(bool)> gBusyListener;

void runWhenIdle() {
    // A guard taken again before this deferred call came keeps the queue for that guard's own
    // release.
    if (gBusy)
        return;
    for (std::function<void()>& step : std::exchange(gWhenIdle, {}))
        step();
}
} // namespace

ActivityGuard::ActivityGuard() : mAcquired(!gBusy) {
    if (!mAcquired)
        return;
    gBusy = true;
    if (gBusyListener)
        gBusyListener(true);
}

ActivityGuard::~ActivityGuard() {
    if (!mAcquired)
        return;
    gBusy = false;
    if (gBusyListener)
        gBusyListener(false);
    // From the event loop: the guard goes inside the handler that held it, which has not ended yet.
    if (!gWhenIdle.empty() && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), &runWhenIdle);
}

bool ActivityGuard::busy() {
    return gBusy;
}

void ActivityGuard::sOnBusyChanged(std::function<void(bool)> listener) {
    gBusyListener = std::move(listener);
}

void ActivityGuard::sWhenIdle(std::function<void()> step) {
    if (!gBusy) {
        step();
        return;
    }
    gWhenIdle.push_back(std::move(step));
}

} // namespace platform
