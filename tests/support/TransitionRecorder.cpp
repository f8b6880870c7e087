/*
 * Records every transition request while installed as the platform's player. A test can refuse
 * requests, or hold accepted ones open until endPlaying runs their completion callbacks.
 */
#include "TransitionRecorder.h"

#include <utility>

namespace testsupport {

TransitionRecorder::TransitionRecorder() : mPrevious(platform::setTransitionPlayer(this)) {}

TransitionRecorder::~TransitionRecorder() {
    platform::setTransitionPlayer(mPrevious);
}

bool TransitionRecorder::play(const platform::TransitionRequest& request, double seconds,
                              std::function<void()> finished) {
    entries.append({request.type, request.option, request.window, seconds});
    if (!accept)
        return false;
    if (keepsPlaying)
        playing.append(std::move(finished));
    else if (finished)
        finished();
    return true;
}

void TransitionRecorder::endPlaying() {
    // The list is swapped out first, so a callback that starts another held transition adds it to
    // a fresh list instead of to the one being run.
    const QList<std::function<void()>> ending = std::exchange(playing, {});
    for (const std::function<void()>& finished : ending)
        if (finished)
            finished();
}

} // namespace testsupport
