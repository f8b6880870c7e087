// The first password written to a keyring used for the first time: the desktop asks the user to
// choose a password for the new keyring, and the user accepts or refuses, at once or after Vemo
// stopped waiting. Whatever the answer, the user hears at most one message about the password, and
// it says what became of it.
#include "FakeKeyrings.h"
#include "TestSupport.h"

#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mStoredPasswords.h"

#include <memory>

namespace {

// A new keyring's first write, answered by the user before the wait runs out.
class PromptAnsweredAtOnce : public testsupport::MemoryCredentialStore {
  public:
    explicit PromptAnsweredAtOnce(bool accepted) : mAccepted(accepted) {}
    void write(const QString& key, const QString& password, Completion done) override {
        if (mAccepted)
            MemoryCredentialStore::write(key, password, std::move(done));
        else
            done({platform::KeyringAnswer::Refused, {}});
    }

  private:
    bool mAccepted;
};

// The first server written meets the prompt; the second is written while the first waits.
const QStringList kServers{QStringLiteral("prod"), QStringLiteral("test")};
const QString kPassword = QStringLiteral("tiger");

QStringList inKeyring(testsupport::MemoryCredentialStore& keyring) {
    QStringList passwords;
    for (const QString& server : kServers)
        passwords << keyring.MemoryCredentialStore::readPassword(server).value();
    return passwords;
}

} // namespace

class TestKeyringFirstUse : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void firstWriteSaysWhatBecameOfThePassword_data();
    void firstWriteSaysWhatBecameOfThePassword();
};

void TestKeyringFirstUse::firstWriteSaysWhatBecameOfThePassword_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("kept");
    // One message, saying that the keyring was refused.
    const QStringList notRemembered{mStoredPasswords::kRefusedMessage};
    QTest::newRow("accepted at once") << "at once" << true << QStringList() << kPassword;
    QTest::newRow("refused at once") << "at once" << false << notRemembered << QString();
    QTest::newRow("accepted late") << "late" << true << QStringList() << kPassword;
    QTest::newRow("refused late") << "late" << false << notRemembered << QString();
    QTest::newRow("unanswered at quit")
        << "never" << false << QStringList{mStoredPasswords::fNotStoredMessage(kServers)} << QString();
}

void TestKeyringFirstUse::firstWriteSaysWhatBecameOfThePassword() {
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    QFETCH(QStringList, messages);
    QFETCH(QString, kept);
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    box.dialogs.clear();
    std::unique_ptr<testsupport::MemoryCredentialStore> keyring;
    testsupport::SlowKeyring* slow = nullptr;
    if (answer == "at once") {
        keyring = std::make_unique<PromptAnsweredAtOnce>(accepted);
    } else {
        auto asking = std::make_unique<testsupport::SlowKeyring>();
        slow = asking.get();
        keyring = std::move(asking);
    }

    for (const QString& server : kServers)
        mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
            {server, "Oracle", {"db", "", "", "", kPassword}});
    const QStringList keptInKeyring{kept, kept};
    if (slow) {
        // Nothing is known yet of what becomes of the passwords, so nothing is said.
        QVERIFY(box.dialogs.entries.isEmpty());
        if (answer == "late") {
            slow->answer(accepted);
            // What the late answer brings comes from the event loop: the second password taken,
            // or the refusal said.
            QTRY_COMPARE(inKeyring(*keyring), keptInKeyring);
            QTRY_COMPARE(box.dialogs.messages(), messages);
        }
    }
    // This run has the passwords, whatever the keyring did with them.
    for (const QString& server : kServers)
        QCOMPARE(testsupport::fLoadPassword(server), kPassword);
    mStoredPasswords::sReportNotStored();
    QCOMPARE(box.dialogs.messages(), messages);
    QCOMPARE(inKeyring(*keyring), keptInKeyring);
}

VEMO_TEST_MAIN(TestKeyringFirstUse)
#include "tst_keyringfirstuse.moc"
