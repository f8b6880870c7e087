#include "platform/Speech.h"

#include <QTextToSpeech>

#include <utility>

namespace platform {
namespace {

class SystemVoice : public SpeechVoice {
  public:
    SystemVoice() {
        // Without any engine QTextToSpeech would only complain; stay silent instead.
        if (QTextToSpeech::availableEngines().isEmpty())
            return;
        mEngine = new QTextToSpeech(this);
        connect(mEngine, &QTextToSpeech::stateChanged, this, &SystemVoice::stateChanged);
    }

    // An engine without an audio output reports it at once (as a playback error) while still Ready.
    bool usable() const override {
        return mEngine && mEngine->state() != QTextToSpeech::Error &&
               mEngine->errorReason() == QTextToSpeech::ErrorReason::NoError;
    }

    void start(const QString& text) override {
        // An engine never leaves Ready for a text without words, so it would never say it is done.
        if (text.trimmed().isEmpty()) {
            QMetaObject::invokeMethod(this, &SpeechVoice::finished, Qt::QueuedConnection);
            return;
        }
        mEngine->say(text);
    }

  private:
    void stateChanged(QTextToSpeech::State state) {
        if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error)
            Q_EMIT finished();
    }

    QTextToSpeech* mEngine = nullptr;
};

SpeechOutput* gOutput = nullptr;

SpeechQueue& realQueue() {
    // Made on first use so that a program that never speaks never loads an engine.
    static SpeechQueue* queue = new SpeechQueue(makeSystemVoice());
    return *queue;
}

} // namespace

std::unique_ptr<SpeechVoice> makeSystemVoice() {
    return std::make_unique<SystemVoice>();
}

SpeechOutput& speech() {
    return gOutput ? *gOutput : realQueue();
}

SpeechOutput* setSpeechOutput(SpeechOutput* output) {
    return std::exchange(gOutput, output);
}

SpeechQueue::SpeechQueue(std::unique_ptr<SpeechVoice> voice) : mVoice(std::move(voice)) {
    connect(mVoice.get(), &SpeechVoice::finished, this, &SpeechQueue::voiceFinished);
}

SpeechQueue::~SpeechQueue() = default;

void SpeechQueue::speak(const QString& text) {
    if (!mVoice->usable())
        return;
    mWaiting.push_back(text);
    if (!mSpeaking)
        startNext();
}

void SpeechQueue::startNext() {
    if (mWaiting.empty() || !mVoice->usable()) {
        mWaiting.clear();
        mSpeaking = false;
        return;
    }
    mSpeaking = true;
    const QString text = mWaiting.front();
    mWaiting.pop_front();
    mVoice->start(text);
}

void SpeechQueue::voiceFinished() {
    if (mSpeaking)
        startNext();
}

} // namespace platform
