#include "platform/ActivityGuard.h"

namespace platform {
namespace {
bool gBusy = false;
}

ActivityGuard::ActivityGuard() : mAcquired(!gBusy) {
    if (mAcquired)
        gBusy = true;
}

ActivityGuard::~ActivityGuard() {
    if (mAcquired)
        gBusy = false;
}

bool ActivityGuard::busy() {
    return gBusy;
}

} // namespace platform
