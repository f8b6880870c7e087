// Stored servers' passwords go to a real Secret Service keyring, never into the local store (run
// inside its own D-Bus session by with-keyring.sh).
#include "FakeKeyrings.h"
#include "TestSupport.h"

#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "platform/CredentialStore.h"

class TestStoredPasswordsKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void storedServerPasswordLivesInTheKeyring();
};

// Runs against the real keyring with its default wait. The password has to reach the keyring under
// the server's name while the store file never holds it, and a fetch by name has to read it back.
// Deleting the server then has to empty the keyring entry.
void TestStoredPasswordsKeyring::storedServerPasswordLivesInTheKeyring() {
    testsupport::Sandbox box;
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    platform::CredentialStore* previous = platform::setCredentialStore(&keyring);
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"srv", "Oracle 9i/10g/11g", {"db", "1521", "orcl", "scott", "s3cret"}});
    // QTRY_COMPARE keeps turning the event loop until the entry shows, so a keyring write that
    // completes after the call returns still passes.
    QTRY_COMPARE(testsupport::fReadText(keyring, "srv"), QString("s3cret"));
    QVERIFY(!box.readDataFile("Vemo_LocalCache.r10").contains("s3cret"));
    auto rs = testsupport::fFetchServer("srv");
    QVERIFY(rs);
    // Field 7 of a row fetched by name is the password, here read back from the keyring because
    // the store's column is blank.
    QCOMPARE(rs->idxText(7), QString("s3cret"));
    mCodeBaseSQL_Cache::SQL_s_Cache_DeleteSettingsRecord("srv");
    QTRY_COMPARE(testsupport::fReadText(keyring, "srv"), QString());
    QVERIFY(box.dialogs.entries.isEmpty());
    // The previous credential store is put back so later tests in the process keep their own.
    platform::setCredentialStore(previous);
}

VEMO_TEST_MAIN(TestStoredPasswordsKeyring)
#include "keyring_storedpasswords.moc"
