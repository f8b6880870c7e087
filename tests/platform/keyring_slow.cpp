// The keyring store, and the stored passwords kept in it, against a Secret Service that answers late
// or not at all (run inside its own D-Bus session by with-keyring.sh; the test holds the keyring
// daemon stopped to make it slow).
#include "DialogRecorder.h"
#include "TestMain.h"

#include "core/mStoredPasswords.h"
#include "platform/CredentialStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include <csignal>
#include <sys/types.h>

namespace {
const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
// Only ever waited out on a keyring held stopped: the wait must run out, so it may be short.
constexpr int kShortTimeoutMs = 300;
} // namespace

class TestSlowKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void lateAnswerIsHarmless();
    void neverAnsweringKeepsWindowAnswering();
    void passwordKeptByALateKeyringIsNotSaidLost();
    void keyringSlowerThanAFewSecondsIsWaitedFor();

  private:
    void hold();
    void release();
    pid_t mDaemon = 0;
};

void TestSlowKeyring::initTestCase() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    QVERIFY(keyring.writePassword("prod", "tiger"));
    const auto pid = QDBusConnection::sessionBus().interface()->servicePid(kSecrets);
    QVERIFY(pid.isValid() && pid.value() > 0);
    mDaemon = pid_t(pid.value());
}

void TestSlowKeyring::cleanup() {
    release();
}

// Stops the keyring daemon (started for this test by its wrapper): it keeps its name and does not
// answer until released.
void TestSlowKeyring::hold() {
    QCOMPARE(::kill(mDaemon, SIGSTOP), 0);
}

void TestSlowKeyring::release() {
    if (mDaemon > 0)
        ::kill(mDaemon, SIGCONT);
}

void TestSlowKeyring::lateAnswerIsHarmless() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kShortTimeoutMs);
    hold();
    QVERIFY(!keyring.readPassword("prod").has_value());
    QVERIFY(keyring.fAwaitingLateAnswer());
    QVERIFY(!keyring.writePassword("prod", "lion"));
    QVERIFY(!keyring.deletePassword("prod"));
    release();
    // The given-up read answers now, into a job still alive; afterwards the keyring works again
    // and the refused write and delete changed nothing.
    QTRY_VERIFY_WITH_TIMEOUT(!keyring.fAwaitingLateAnswer(), 20000);
    // The finished jobs go, as the keyring library lets them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(keyring.readPassword("prod").value_or("<no answer>"), QString("tiger"));
}

void TestSlowKeyring::neverAnsweringKeepsWindowAnswering() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kShortTimeoutMs);
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(20);
    hold();
    QVERIFY(!keyring.readPassword("prod").has_value());
    QVERIFY(ticks > 0); // events went on while the keyring was waited for
    QVERIFY(keyring.fAwaitingLateAnswer());
    QVERIFY(!keyring.writePassword("other", "x"));
    QVERIFY(!keyring.deletePassword("prod"));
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
    hold();
    mStoredPasswords::sStore("late", "lion");
    const QStringList told;
    QCOMPARE(dialogs.messages(), told);
    release();
    QTRY_COMPARE_WITH_TIMEOUT(keyring.readPassword("late").value_or("<no answer>"), QString("lion"), 20000);
    QCOMPARE(dialogs.messages(), told);
    QCOMPARE(mStoredPasswords::fLoad("late"), QString("lion"));
    // Nothing is left to be said at quit.
    mStoredPasswords::sReportNotStored();
    QCOMPARE(dialogs.messages(), told);
    platform::setCredentialStore(previous);
}

// A keyring that answers after 7 seconds is within the wait: the password is read, with the
// window answering meanwhile.
void TestSlowKeyring::keyringSlowerThanAFewSecondsIsWaitedFor() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(20);
    hold();
    QTimer::singleShot(7000, this, [this] { release(); });
    QCOMPARE(keyring.readPassword("prod").value_or("<no answer>"), QString("tiger"));
    QVERIFY(ticks > 0);
    QVERIFY(!keyring.fAwaitingLateAnswer());
}

VEMO_QT_TEST_MAIN(TestSlowKeyring)
#include "keyring_slow.moc"
