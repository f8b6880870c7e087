#include "TransitionRecorder.h"

namespace testsupport {

TransitionRecorder::TransitionRecorder() : mPrevious(platform::setTransitionPlayer(this)) {}

TransitionRecorder::~TransitionRecorder() {
    platform::setTransitionPlayer(mPrevious);
}

bool TransitionRecorder::play(const platform::TransitionRequest& request, double seconds) {
    entries.append({request.type, request.option, request.window, seconds});
    return accept;
}

} // namespace testsupport
