// The keyring store against a real Secret Service keyring (run inside its own D-Bus session by
// with-keyring.sh).
#include "TestMain.h"

#include "platform/CredentialStore.h"

class TestSecretServiceKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void missingEntryReadsEmpty();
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

VEMO_QT_TEST_MAIN(TestSecretServiceKeyring)
#include "keyring_secret_service.moc"
