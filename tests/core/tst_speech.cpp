// Speech requests (order, gating by the preference) and window transitions (names to codes, the
// screen-effects switch, refused transitions).
#include "SpeechRecorder.h"
#include "TestSupport.h"
#include "TransitionRecorder.h"

#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/tSpeech.h"
#include "platform/Speech.h"
#include "platform/WindowTransition.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

class TestSpeech : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void unstartedRequestHoldsUpNothing();
    void textsSpokenOnceInOrder();
    void speakIfSet_data();
    void speakIfSet();
    void speakIgnoresPreference();
    void transitionCodes_data();
    void transitionCodes();
    void transitionSwitch_data();
    void transitionSwitch();
    void refusedTransition_data();
    void refusedTransition();
    void displayWithoutAnimationsRefuses();
    void goesOnWhenTheTransitionEnds_data();
    void goesOnWhenTheTransitionEnds();
    void playerReturnsAtOnceAndEndsAfterItsTime_data();
    void playerReturnsAtOnceAndEndsAfterItsTime();
};

namespace {
// Saves the general file with the first flag TRUE, the given speech and effects flags, and an
// empty fourth value. The calls under test then act on those flags.
void setPreferences(const QString& speech, const QString& effects) {
    mGeneralSettings::sSavePrefs({"TRUE", speech, effects, ""});
}
} // namespace

// Each text must reach the recorder once, in the order sent. This includes an empty string and one
// of 100000 characters: 204 texts in all.
void TestSpeech::textsSpokenOnceInOrder() {
    testsupport::Sandbox box;
    testsupport::SpeechRecorder voice;
    QStringList expected{"Welcome", "", QString(100000, 'x'), "Successful Connection"};
    for (int n = 0; n < 200; ++n)
        expected << "text " + QString::number(n);
    for (const QString& text : expected)
        mCodebaseStd::sSpeakText(text);
    // The wait allows up to 10000 ms, since speaking may finish after sSpeakText returns. The
    // exact list comparison then checks order and that nothing was repeated.
    QTRY_COMPARE_WITH_TIMEOUT(voice.spoken.size(), expected.size(), 10000);
    QCOMPARE(voice.spoken, expected);
}

// Rows for sSpeakText_IfSet: it speaks only when the speech flag reads as true in any letter case.
void TestSpeech::speakIfSet_data() {
    QTest::addColumn<QString>("preference");
    QTest::addColumn<bool>("speaks");
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("true in small letters") << "true" << true;
    QTest::newRow("FALSE") << "FALSE" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("anything else") << "yes" << false;
}

void TestSpeech::speakIfSet() {
    QFETCH(QString, preference);
    QFETCH(bool, speaks);
    testsupport::Sandbox box;
    testsupport::SpeechRecorder voice;
    setPreferences(preference, "");
    mCodebaseStd::sSpeakText_IfSet("Welcome");
    mCodebaseStd::sSpeakText("marker"); // arrives after anything the first call started
    QTRY_VERIFY(voice.spoken.contains("marker"));
    // The list order shows that "Welcome", when spoken, arrived before the marker.
    QCOMPARE(voice.spoken, speaks ? QStringList({"Welcome", "marker"}) : QStringList({"marker"}));
}

// sSpeakText speaks even with the speech flag FALSE; only the _IfSet call follows the flag.
void TestSpeech::speakIgnoresPreference() {
    testsupport::Sandbox box;
    testsupport::SpeechRecorder voice;
    setPreferences("FALSE", "");
    mCodebaseStd::sSpeakText("select 1 from dual");
    QTRY_COMPARE(voice.spoken, QStringList{"select 1 from dual"});
}

// A tSpeech destroyed without being started must not hold up later requests: "after" is still
// spoken.
void TestSpeech::unstartedRequestHoldsUpNothing() {
    testsupport::Sandbox box;
    testsupport::SpeechRecorder voice;
    { tSpeech neverStarted; }
    mCodebaseStd::sSpeakText("after");
    QTRY_COMPARE(voice.spoken, QStringList{"after"});
}

// Rows: the effect and direction names are matched, in any letter case, to numeric type and option
// codes. An unknown effect leaves type 0 and an unknown direction leaves option 0, while the known
// name is still converted.
void TestSpeech::transitionCodes_data() {
    QTest::addColumn<QString>("effect");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("option");
    QTest::newRow("Flip Left") << "Flip"
                               << "Left" << 9 << 1;
    QTest::newRow("Cube Up") << "Cube"
                             << "Up" << 7 << 8;
    QTest::newRow("WarpFade Down") << "WarpFade"
                                   << "Down" << 5 << 0;
    QTest::newRow("flip right in small letters") << "flip"
                                                 << "right" << 9 << 2;
    QTest::newRow("unknown effect keeps the default") << "Spin"
                                                      << "Right" << 0 << 2;
    QTest::newRow("unknown direction keeps the default") << "Cube"
                                                         << "Sideways" << 7 << 0;
}

// Nothing is saved first, and the transition must still play once. The single entry carries the
// codes, the window pointer and the duration as 1.0 seconds.
void TestSpeech::transitionCodes() {
    QFETCH(QString, effect);
    QFETCH(QString, direction);
    QFETCH(int, type);
    QFETCH(int, option);
    testsupport::Sandbox box;
    testsupport::TransitionRecorder player;
    QWidget window;
    mCodebaseStd::sFXWindowTransition(effect, direction, 1, 0, &window);
    QCOMPARE(player.entries.size(), 1);
    QCOMPARE(player.entries[0].type, type);
    QCOMPARE(player.entries[0].option, option);
    QCOMPARE(player.entries[0].window.data(), &window);
    QCOMPARE(player.entries[0].seconds, 1.0);
}

// Rows: only a false spelling of the effects flag, in any letter case, skips the transition. An
// empty value plays.
void TestSpeech::transitionSwitch_data() {
    QTest::addColumn<QString>("effects");
    QTest::addColumn<bool>("plays");
    QTest::newRow("empty plays") << "" << true;
    QTest::newRow("TRUE plays") << "TRUE" << true;
    QTest::newRow("FALSE skips") << "FALSE" << false;
    QTest::newRow("false in small letters skips") << "false" << false;
}

void TestSpeech::transitionSwitch() {
    QFETCH(QString, effects);
    QFETCH(bool, plays);
    testsupport::Sandbox box;
    testsupport::TransitionRecorder player;
    setPreferences("TRUE", effects);
    QWidget window;
    mCodebaseStd::sFXWindowTransition("Flip", "Left", 1, 1, &window);
    // Whether the transition plays or is skipped, no dialog appears.
    QCOMPARE(player.entries.size(), plays ? 1 : 0);
    QVERIFY(box.dialogs.entries.isEmpty());
}

// Rows: when the player refuses, only a reportFailure of exactly 1 shows the caution message. 0
// and 2 stay silent.
void TestSpeech::refusedTransition_data() {
    QTest::addColumn<int>("reportFailure");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("reported") << 1 << QStringList{"CGS Transition Failed ..."};
    QTest::newRow("silent") << 0 << QStringList();
    QTest::newRow("other values are silent") << 2 << QStringList();
}

void TestSpeech::refusedTransition() {
    QFETCH(int, reportFailure);
    QFETCH(QStringList, messages);
    testsupport::Sandbox box;
    testsupport::TransitionRecorder player;
    // With accept false the recorder refuses the transition, so the call is recorded once yet
    // counts as failed.
    player.accept = false;
    QWidget window;
    mCodebaseStd::sFXWindowTransition("Cube", "Up", 1, reportFailure, &window);
    QCOMPARE(player.entries.size(), 1);
    QCOMPARE(box.dialogs.messages(), messages);
    if (!messages.isEmpty())
        QCOMPARE(box.dialogs.entries[0].icon, platform::MessageIcon::Caution);
}

// On the offscreen display the system player refuses both a real window and a null one. It leaves
// the window visible and fully opaque, and never calls the end callback.
void TestSpeech::displayWithoutAnimationsRefuses() {
    // Tests run offscreen, where nothing can be seen moving.
    QWidget window;
    window.show();
    int ended = 0;
    QVERIFY(!platform::systemTransitions().play(
        {platform::kTransitionFlip, platform::kDirectionLeft, &window}, 1, [&ended] { ++ended; }));
    QVERIFY(!platform::systemTransitions().play(
        {platform::kTransitionFlip, platform::kDirectionLeft, nullptr}, 1, [&ended] { ++ended; }));
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowOpacity(), 1.0);
    // Processing events gives any queued callback a chance to run before ended is checked.
    QCoreApplication::processEvents();
    QCOMPARE(ended, 0);
}

// The caller goes on once the transition has played, or at once, after any warning, when none plays.
void TestSpeech::goesOnWhenTheTransitionEnds_data() {
    // Rows list the order of events. When the transition plays, the call returns before the caller
    // goes on. When it is refused, the warning and the going on both come before the return. With
    // effects off, the caller goes on at once.
    QTest::addColumn<QString>("effects");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("plays") << "TRUE" << true << QStringList{"returned", "went on"};
    QTest::newRow("refused") << "TRUE" << false << QStringList{"told", "went on", "returned"};
    QTest::newRow("effects off") << "FALSE" << true << QStringList{"went on", "returned"};
}

void TestSpeech::goesOnWhenTheTransitionEnds() {
    QFETCH(QString, effects);
    QFETCH(bool, accepted);
    QFETCH(QStringList, log);
    testsupport::Sandbox box;
    testsupport::TransitionRecorder player;
    player.accept = accepted;
    // keepsPlaying holds the recorded transition open until endPlaying, so the log shows whether
    // the call returned before the continuation ran.
    player.keepsPlaying = true;
    setPreferences("TRUE", effects);
    QWidget window;
    QStringList happened;
    mCodebaseStd::sFXWindowTransition("Flip", "Left", 1, 1, &window, [&] {
        // A shown failure message is logged as "told", placing the warning relative to the
        // continuation.
        happened << box.dialogs.messages().replaceInStrings(mCodebaseStd::kTransitionFailedMessage, "told");
        happened << "went on";
    });
    happened << "returned";
    // Ending the held transition runs the continuation in the "plays" row.
    player.endPlaying();
    QCOMPARE(happened, log);
}

// The real player, made to play where nothing is seen: it returns at once, and its caller goes on
// once the animation has run its time, the window as it was; or as soon as the window goes.
void TestSpeech::playerReturnsAtOnceAndEndsAfterItsTime_data() {
    // Rows: whether the window is deleted while the transition plays.
    QTest::addColumn<bool>("windowGoes");
    QTest::newRow("played out") << false;
    QTest::newRow("the window goes meanwhile") << true;
}

void TestSpeech::playerReturnsAtOnceAndEndsAfterItsTime() {
    QFETCH(bool, windowGoes);
    // playOnAnyDisplay(true) lets the real player run offscreen. The guard switches it off again
    // however the test exits.
    platform::playOnAnyDisplay(true);
    auto asBefore = qScopeGuard([] { platform::playOnAnyDisplay(false); });
    QPointer<QWidget> window = new QWidget;
    // The QPointer turns null once the widget is deleted in the windowGoes branch. The guard then
    // deletes a null pointer, which does nothing.
    auto gone = qScopeGuard([&window] { delete window.data(); });
    window->setMinimumSize(200, 100);
    window->setGeometry(100, 100, 300, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect before = window->geometry();
    int ended = 0;
    QElapsedTimer clock;
    clock.start();
    // A 0.3-second flip must be accepted and return before its end callback has run.
    QVERIFY(platform::systemTransitions().play({platform::kTransitionFlip, platform::kDirectionLeft, window},
                                               0.3, [&ended] { ++ended; }));
    QCOMPARE(ended, 0);
    if (windowGoes) {
        // Deleting the window mid-play still ends the transition, with exactly one callback.
        delete window.data();
        QTRY_COMPARE(ended, 1);
        return;
    }
    // A changed geometry shows the window moving. After the callback, at least 300 ms have passed,
    // and geometry, minimum size and opacity are as they were before.
    QTRY_VERIFY(window->geometry() != before);
    QTRY_COMPARE(ended, 1);
    QVERIFY2(clock.elapsed() >= 300, "not before its time");
    QCOMPARE(window->geometry(), before);
    QCOMPARE(window->minimumSize(), QSize(200, 100));
    QCOMPARE(window->windowOpacity(), 1.0);
}

VEMO_TEST_MAIN(TestSpeech)
#include "tst_speech.moc"
