// The keyring store, and the stored passwords kept in it, against a Secret Service that answers late
// or not at all (run inside its own D-Bus session by with-keyring.sh; the test holds the keyring
// daemon stopped to make it slow).
#include "DialogRecorder.h"
#include "FakeKeyrings.h"
#include "TestMain.h"

#include "core/mStoredPasswords.h"
#include "platform/CredentialStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include <csignal>
#include <optional>
#include <sys/types.h>

namespace {
const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
// Only ever waited out on a keyring held stopped: the wait must run out, so it may be short.
constexpr int kShortTimeoutMs = 300;
// For a keyring that runs: long enough for a loaded machine, so that only a held keyring is given up
// on.
constexpr int kAnsweringTimeoutMs = 60000;
} // namespace

class TestSlowKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void lateAnswerIsHarmless();
    void abandonedReadDoesNotFailLaterRequests();
    void neverAnsweringKeepsWindowAnswering();
    void passwordKeptByALateKeyringIsNotSaidLost();
    void keyringSlowerThanAFewSecondsIsWaitedFor();

  private:
    bool hold();
    void release();
    pid_t mDaemon = 0;
};

// The keyring daemon that holds the keyring's name on the bus now, or 0.
pid_t keyringOwner() {
    const auto pid = QDBusConnection::sessionBus().interface()->servicePid(kSecrets);
    return pid.isValid() ? pid_t(pid.value()) : 0;
}

void TestSlowKeyring::initTestCase() {
    // The daemon the wrapper started and unlocked the keyring with, and no other, is the one held.
    bool known = false;
    mDaemon = pid_t(qEnvironmentVariableIntValue("VEMO_TEST_KEYRING_DAEMON", &known));
    QVERIFY2(known && mDaemon > 0, "with-keyring.sh names the keyring daemon it started");
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    QVERIFY(testsupport::fWrite(keyring, "prod", "tiger").ok());
    QCOMPARE(keyringOwner(), mDaemon);
}

void TestSlowKeyring::cleanup() {
    release();
}

// Stops the keyring daemon (started for this test by its wrapper): it keeps its name and does not
// answer until released. A daemon that has gone, and another that the bus started in its place
// (which holds no unlocked keyring, and would wait on a prompt that cannot show), fail the case here.
bool TestSlowKeyring::hold() {
    if (const pid_t owner = keyringOwner(); owner != mDaemon) {
        qWarning(
            "The keyring daemon started for the test (%d) no longer holds the keyring's name (held by: %d).",
            int(mDaemon), int(owner));
        return false;
    }
    return ::kill(mDaemon, SIGSTOP) == 0;
}

// Only the daemon started for the test is signalled, never a process that took its number.
void TestSlowKeyring::release() {
    if (mDaemon > 0 && keyringOwner() == mDaemon)
        ::kill(mDaemon, SIGCONT);
}

void TestSlowKeyring::lateAnswerIsHarmless() {
    platform::KeyringCredentialStore held(QStringLiteral("Vemo-test"), kShortTimeoutMs);
    QVERIFY(hold());
    QCOMPARE(testsupport::fRead(held, "prod").answer, platform::KeyringAnswer::NoAnswer);
    QVERIFY(held.fAwaitingLateAnswer());
    release();
    // The given-up read answers now, into a job still alive; afterwards the keyring works again.
    QTRY_VERIFY_WITH_TIMEOUT(!held.fAwaitingLateAnswer(), 20000);
    // The finished jobs go, as the keyring library lets them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    QCOMPARE(testsupport::fReadText(keyring, "prod"), QString("tiger"));
}

// A request given up on leaves the keyring to the next ones: a read made before the late answer
// has come is tried, and answered.
void TestSlowKeyring::abandonedReadDoesNotFailLaterRequests() {
    platform::KeyringCredentialStore held(QStringLiteral("Vemo-test"), kShortTimeoutMs);
    QVERIFY(hold());
    QCOMPARE(testsupport::fRead(held, "prod").answer, platform::KeyringAnswer::NoAnswer);
    QVERIFY(held.fAwaitingLateAnswer());
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    std::optional<platform::KeyringOutcome> later;
    keyring.read("prod", [&later](const platform::KeyringOutcome& outcome) { later = outcome; });
    QVERIFY(!later);
    release();
    QTRY_VERIFY_WITH_TIMEOUT(later, 20000);
    QCOMPARE(later->answer, platform::KeyringAnswer::Done);
    QCOMPARE(later->password, QString("tiger"));
    QTRY_VERIFY_WITH_TIMEOUT(!held.fAwaitingLateAnswer(), 20000);
}

// A request returns at once: the answer comes from the event loop, at the deadline when the
// keyring is silent.
void TestSlowKeyring::neverAnsweringKeepsWindowAnswering() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kShortTimeoutMs);
    QVERIFY(hold());
    std::optional<platform::KeyringOutcome> answered;
    keyring.read("prod", [&answered](const platform::KeyringOutcome& outcome) { answered = outcome; });
    QVERIFY(!answered);
    QTRY_VERIFY(answered);
    QCOMPARE(answered->answer, platform::KeyringAnswer::NoAnswer);
    QVERIFY(keyring.fAwaitingLateAnswer());
    // The bus gives up on the silent keyring after its own time-out: the jobs end then, still
    // alive, and nothing is written into freed memory.
    QTRY_VERIFY_WITH_TIMEOUT(!keyring.fAwaitingLateAnswer(), 60000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A keyring slower than the wait takes the password after the program stopped waiting: the user is
// told nothing of it (it was stored in the end), never that it will be forgotten, and it is not.
void TestSlowKeyring::passwordKeptByALateKeyringIsNotSaidLost() {
    testsupport::DialogRecorder dialogs;
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kShortTimeoutMs);
    platform::CredentialStore* previous = platform::setCredentialStore(&keyring);
    mStoredPasswords::sResetAll();
    QVERIFY(hold());
    mStoredPasswords::sStore("late", "lion");
    QTRY_VERIFY(keyring.fAwaitingLateAnswer());
    const QStringList told;
    QCOMPARE(dialogs.messages(), told);
    release();
    platform::KeyringCredentialStore answering(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(testsupport::fReadText(answering, "late"), QString("lion"), 20000);
    QCOMPARE(dialogs.messages(), told);
    platform::setCredentialStore(&answering);
    QString loaded;
    mStoredPasswords::sLoad("late", [&loaded](const QString& password) { loaded = password; });
    QTRY_COMPARE(loaded, QString("lion"));
    // Nothing is left to be said at quit.
    mStoredPasswords::sReportNotStored();
    QCOMPARE(dialogs.messages(), told);
    platform::setCredentialStore(previous);
}

// A keyring that answers after 7 seconds is within the deadline: the password is read, and the
// event loop goes on meanwhile.
void TestSlowKeyring::keyringSlowerThanAFewSecondsIsWaitedFor() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    QVERIFY(hold());
    QTimer::singleShot(7000, this, [this] { release(); });
    QCOMPARE(testsupport::fReadText(keyring, "prod"), QString("tiger"));
    QVERIFY(!keyring.fAwaitingLateAnswer());
}

VEMO_QT_TEST_MAIN(TestSlowKeyring)
#include "keyring_slow.moc"
