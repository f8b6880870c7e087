// The speech queue: one text at a time, each once, in order, never cut off; silent without a voice.
#include "TestMain.h"

#include "platform/Speech.h"

namespace {
// A voice that speaks until the test says it has finished.
class ScriptedVoice : public platform::SpeechVoice {
  public:
    // A false result stands for a voice that cannot speak; the last two tests use it to check that
    // the queue then starts nothing and keeps nothing waiting.
    bool usable() const override { return works; }
    void start(const QString& text) override {
        // Fails the test if the queue starts a text before the voice has finished the one before.
        QVERIFY2(!busy, "a text was cut off");
        busy = true;
        started << text;
    }
    // busy is cleared before finished() is emitted, so a next text started in answer to that
    // signal does not trip the cut-off check.
    void finish() {
        busy = false;
        Q_EMIT finished();
    }
    bool works = true;
    bool busy = false;
    QStringList started;
};
} // namespace

class TestSpeechQueue : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void oneAfterTheOther();
    void laterTextsWait();
    void noVoiceSaysNothing();
    void voiceBreaksWhileSpeaking();
};

void TestSpeechQueue::oneAfterTheOther() {
    auto owned = std::make_unique<ScriptedVoice>();
    ScriptedVoice* voice = owned.get();
    platform::SpeechQueue queue(std::move(owned));
    queue.speak("Welcome");
    queue.speak("Successful Connection");
    // An empty text is queued and spoken like any other, as the list checked after the last finish
    // shows.
    queue.speak("");
    QCOMPARE(voice->started, QStringList{"Welcome"});
    // Three texts given, one started, so two wait.
    QCOMPARE(queue.waiting(), 2);
    voice->finish();
    QCOMPARE(voice->started, QStringList({"Welcome", "Successful Connection"}));
    // This finish ends "Successful Connection" and starts the empty text; the next one ends that,
    // leaving the queue idle.
    voice->finish();
    voice->finish();
    QCOMPARE(voice->started, QStringList({"Welcome", "Successful Connection", ""}));
    QVERIFY(!queue.speaking());
    QCOMPARE(queue.waiting(), 0);
}

void TestSpeechQueue::laterTextsWait() {
    auto owned = std::make_unique<ScriptedVoice>();
    ScriptedVoice* voice = owned.get();
    platform::SpeechQueue queue(std::move(owned));
    queue.speak("one");
    voice->finish();
    QVERIFY(!queue.speaking());
    // A text after a pause starts at once; one given while it speaks waits for it.
    queue.speak("two");
    queue.speak("three");
    QCOMPARE(voice->started, QStringList({"one", "two"}));
    voice->finish();
    QCOMPARE(voice->started, QStringList({"one", "two", "three"}));
}

void TestSpeechQueue::noVoiceSaysNothing() {
    auto owned = std::make_unique<ScriptedVoice>();
    owned->works = false;
    ScriptedVoice* voice = owned.get();
    platform::SpeechQueue queue(std::move(owned));
    queue.speak("Welcome");
    QVERIFY(voice->started.isEmpty());
    QCOMPARE(queue.waiting(), 0);
}

void TestSpeechQueue::voiceBreaksWhileSpeaking() {
    auto owned = std::make_unique<ScriptedVoice>();
    ScriptedVoice* voice = owned.get();
    platform::SpeechQueue queue(std::move(owned));
    queue.speak("one");
    queue.speak("two");
    // The voice breaks before "one" has finished, so "two" is dropped rather than started, and
    // nothing is left waiting.
    voice->works = false;
    voice->finish();
    QCOMPARE(voice->started, QStringList{"one"});
    QCOMPARE(queue.waiting(), 0);
    QVERIFY(!queue.speaking());
}

VEMO_QT_TEST_MAIN(TestSpeechQueue)
#include "tst_speechqueue.moc"
