// A Secret Service keyring that is locked and stays so (its unlock prompt cannot show): the store
// says it refused, and the user hears of a password not kept or not read in one message (run by
// with-keyring.sh --locked).
#include "FakeKeyrings.h"
#include "TestSupport.h"

#include "core/mStoredPasswords.h"
#include "platform/CredentialStore.h"

namespace {
// Long enough for a loaded machine: the keyring answers, it does not time out.
constexpr int kAnsweringTimeoutMs = 60000;
} // namespace

class TestLockedKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void storeSaysRefused();
    void passwordsSayRefusedOnce_data();
    void passwordsSayRefusedOnce();
};

// Its entries do not show while it is locked: a read that finds nothing is no empty password.
void TestLockedKeyring::storeSaysRefused() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    QCOMPARE(testsupport::fWrite(keyring, "prod", "tiger").answer, platform::KeyringAnswer::Refused);
    QCOMPARE(testsupport::fRead(keyring, "prod").answer, platform::KeyringAnswer::Refused);
}

void TestLockedKeyring::passwordsSayRefusedOnce_data() {
    QTest::addColumn<bool>("readFirst");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("written") << false << QStringList{mStoredPasswords::kRefusedMessage};
    QTest::newRow("read") << true
                          << QStringList{
                                 mStoredPasswords::fNotReadMessage("prod", platform::KeyringAnswer::Refused)};
}

void TestLockedKeyring::passwordsSayRefusedOnce() {
    QFETCH(bool, readFirst);
    QFETCH(QStringList, messages);
    testsupport::Sandbox box;
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), kAnsweringTimeoutMs);
    platform::CredentialStore* previous = platform::setCredentialStore(&keyring);
    for (int time = 0; time < 2; ++time) {
        if (readFirst) {
            QCOMPARE(testsupport::fLoadPassword("prod"), QString());
            QVERIFY(mStoredPasswords::fLastLoadUnanswered());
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

VEMO_TEST_MAIN(TestLockedKeyring)
#include "keyring_locked.moc"
