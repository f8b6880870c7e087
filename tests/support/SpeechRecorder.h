#pragma once

#include "platform/Speech.h"

#include <QStringList>

namespace testsupport {

// What a test hears: every text handed on, in order. Installed while it lives; the output before it
// comes back afterwards.
class SpeechRecorder : public platform::SpeechOutput {
  public:
    SpeechRecorder();
    ~SpeechRecorder() override;
    SpeechRecorder(const SpeechRecorder&) = delete;
    SpeechRecorder& operator=(const SpeechRecorder&) = delete;

    void speak(const QString& text) override;
    QStringList spoken;

  private:
    platform::SpeechOutput* mPrevious;
};

} // namespace testsupport
