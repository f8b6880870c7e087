// Stored passwords against a real Secret Service keyring (run inside its own D-Bus session by
// with-keyring.sh).
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mStoredPasswords.h"

class TestSecretServiceKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void missingEntryReadsEmpty();
    void storedServerPasswordLivesInTheKeyring();
};

void TestSecretServiceKeyring::roundTrip_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "prod"
                           << "tiger";
    QTest::newRow("quotes and other letters") << "O'Brien's ü" << QString::fromUtf8("pä'ss\"wörd");
    QTest::newRow("empty password") << "empty"
                                    << "";
}

void TestSecretServiceKeyring::roundTrip() {
    QFETCH(QString, key);
    QFETCH(QString, password);
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    QVERIFY(keyring.writePassword(key, password));
    QCOMPARE(keyring.readPassword(key).value_or("<no answer>"), password);
    QVERIFY(keyring.writePassword(key, password + "2"));
    QCOMPARE(keyring.readPassword(key).value_or("<no answer>"), password + "2");
    QVERIFY(keyring.deletePassword(key));
    QCOMPARE(keyring.readPassword(key).value_or("<no answer>"), QString());
}

void TestSecretServiceKeyring::missingEntryReadsEmpty() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    QCOMPARE(keyring.readPassword("never stored").value_or("<no answer>"), QString());
    QVERIFY(keyring.deletePassword("never stored"));
}

void TestSecretServiceKeyring::storedServerPasswordLivesInTheKeyring() {
    testsupport::Sandbox box;
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    platform::setCredentialStore(&keyring);
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord("srv", "SQLite", "/x", "", "", "", "s3cret");
    QCOMPARE(keyring.readPassword("srv").value_or("<no answer>"), QString("s3cret"));
    QVERIFY(!box.readDataFile("Vemo_LocalCache.r10").contains("s3cret"));
    auto rs = mCodeBaseSQL_Cache::SQL_f_Cache_FetchSettingsRecord("srv");
    QVERIFY(rs);
    QCOMPARE(rs->idxText(7), QString("s3cret"));
    mCodeBaseSQL_Cache::SQL_s_Cache_DeleteSettingsRecord("srv");
    QCOMPARE(keyring.readPassword("srv").value_or("<no answer>"), QString());
    QVERIFY(box.dialogs.entries.isEmpty());
    platform::setCredentialStore(&box.keyring);
}

VEMO_TEST_MAIN(TestSecretServiceKeyring)
#include "keyring_secret_service.moc"
