// A Secret Service keyring that refuses: one found locked that stays so, or one whose first use
// (making the keyring) is refused, no prompt being able to show. The store says it refused, and the
// user hears of a password not kept or not read in one message that says so (run by with-keyring.sh
// --locked or --new).
#include "FakeKeyrings.h"
#include "TestSupport.h"

#include "core/mStoredPasswords.h"
#include "platform/CredentialStore.h"

namespace {
// Long enough for a loaded machine: the keyring answers, it does not time out.
constexpr int kAnsweringTimeoutMs = 60000;

// A keyring never made holds nothing: a read finds nothing, truly.
bool locked() {
    return qgetenv("VEMO_TEST_KEYRING") == "locked";
}
} // namespace

class TestRefusingKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void storeSaysRefused();
    void passwordsSayRefusedOnce_data();
    void passwordsSayRefusedOnce();
};

void TestRefusingKeyring::initTestCase() {
    const QByteArray state = qgetenv("VEMO_TEST_KEYRING");
    QVERIFY2(state == "locked" || state == "new", state.constData());
}

void TestRefusingKeyring::storeSaysRefused() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    QCOMPARE(testsupport::fWrite(keyring, "prod", "tiger").answer, platform::KeyringAnswer::Refused);
    const platform::KeyringOutcome read = testsupport::fRead(keyring, "prod");
    QCOMPARE(read.answer, locked() ? platform::KeyringAnswer::Refused : platform::KeyringAnswer::Done);
    QCOMPARE(read.password, QString());
}

void TestRefusingKeyring::passwordsSayRefusedOnce_data() {
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("written") << false << QStringList{mStoredPasswords::kRefusedMessage};
    // A keyring never made has nothing to read: nothing is said then.
    QTest::newRow("read") << true
                          << (locked() ? QStringList{mStoredPasswords::fNotReadMessage(
                                             "prod", platform::KeyringAnswer::Refused)}
                                       : QStringList());
}

// Said once, however often the user tries.
void TestRefusingKeyring::passwordsSayRefusedOnce() {
    QFETCH(bool, readFirst);
    QFETCH(QStringList, messages);
    testsupport::Sandbox box;
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    platform::CredentialStore* previous = platform::setCredentialStore(&keyring);
    for (int time = 0; time < 2; ++time) {
        if (readFirst) {
            QCOMPARE(testsupport::fLoadPassword("prod"), QString());
            QCOMPARE(mStoredPasswords::fLastLoadUnanswered(), locked());
        } else {
            mStoredPasswords::sStore("prod", "tiger");
        }
        QTRY_COMPARE(box.dialogs.messages(), messages);
    }
    // What was written lasts for this run.
    if (!readFirst)
        QCOMPARE(testsupport::fLoadPassword("prod"), QString("tiger"));
    QCOMPARE(box.dialogs.messages(), messages);
    platform::setCredentialStore(previous);
}

VEMO_TEST_MAIN(TestRefusingKeyring)
#include "keyring_refused.moc"
