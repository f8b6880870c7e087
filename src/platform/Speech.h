#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

// Speech output. The program hands texts to speech() on the GUI thread; the real output reads them
// aloud one after the other, each once and in order, never cutting off the one being spoken. Where
// no speech engine or audio output exists it drops the texts without a word.
namespace platform {

class SpeechOutput {
  public:
    virtual ~SpeechOutput() = default;
    virtual void speak(const QString& text) = 0;
};

// The output in force: the real one unless a test installed its own.
SpeechOutput& speech();
// Installs an output (not owned); nullptr brings the real one back. Returns the output installed
// before, nullptr for the real one.
SpeechOutput* setSpeechOutput(SpeechOutput* output);

// One voice that speaks one text at a time and says when it is done. The real voice is Qt's
// text-to-speech; tests give the queue a voice of their own.
class SpeechVoice : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // False when there is nothing to speak with (no engine, no audio output, a broken engine).
    virtual bool usable() const = 0;
    virtual void start(const QString& text) = 0;
  Q_SIGNALS:
    // The text being spoken has ended, or could not be spoken.
    void finished();
};

// Qt's text-to-speech with its default engine, voice, rate and language.
std::unique_ptr<SpeechVoice> makeSystemVoice();

// Keeps the texts in order and starts the next only when the voice has finished the last.
class SpeechQueue : public QObject, public SpeechOutput {
    Q_OBJECT
  public:
    explicit SpeechQueue(std::unique_ptr<SpeechVoice> voice);
    ~SpeechQueue() override;
    void speak(const QString& text) override;
    int waiting() const { return int(mWaiting.size()); }
    bool speaking() const { return mSpeaking; }

  private:
    void startNext();
    void voiceFinished();

    std::unique_ptr<SpeechVoice> mVoice;
    std::deque<QString> mWaiting;
    bool mSpeaking = false;
};

} // namespace platform
