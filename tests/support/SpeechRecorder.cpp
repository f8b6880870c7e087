/*
 * Appends each spoken text to a list while installed as the speech output, and restores the
 * earlier output on destruction.
 */
#include "SpeechRecorder.h"

namespace testsupport {

SpeechRecorder::SpeechRecorder() : mPrevious(platform::setSpeechOutput(this)) {}

SpeechRecorder::~SpeechRecorder() {
    platform::setSpeechOutput(mPrevious);
}

void SpeechRecorder::speak(const QString& text) {
    spoken << text;
}

} // namespace testsupport
