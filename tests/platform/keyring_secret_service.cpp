// The keyring store against a real Secret Service keyring (run inside its own D-Bus session by
// with-keyring.sh).
#include "FakeKeyrings.h"
#include "TestMain.h"

#include "platform/CredentialStore.h"

// Each case builds its own store on the "Vemo-test" name without a timeout argument, so all cases
// share what the keyring holds under that name.
class TestSecretServiceKeyring : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void missingEntryReadsEmpty();
};

// The rows cover a plain pair, a key and password with quotes and non-ASCII letters, and an empty
// password, which must read back as an empty QString.
void TestSecretServiceKeyring::roundTrip_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "prod"
                           << "tiger";
    QTest::newRow("quotes and other letters") << "O'Brien's ü" << QString::fromUtf8("pä'ss\"wörd");
    QTest::newRow("empty password") << "empty"
                                    << "";
}

// The case writes, overwrites with "2" appended, then removes, for example "tiger", then "tiger2",
// then nothing. A removed entry reads as an empty QString, like one never stored.
void TestSecretServiceKeyring::roundTrip() {
    QFETCH(QString, key);
    QFETCH(QString, password);
    using testsupport::fReadText;
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    QVERIFY(testsupport::fWrite(keyring, key, password).ok());
    QCOMPARE(fReadText(keyring, key), password);
    QVERIFY(testsupport::fWrite(keyring, key, password + "2").ok());
    QCOMPARE(fReadText(keyring, key), password + "2");
    QVERIFY(testsupport::fRemove(keyring, key).ok());
    QCOMPARE(fReadText(keyring, key), QString());
}

// Removing an entry that was never stored still reports ok, so a caller need not check before
// removing.
void TestSecretServiceKeyring::missingEntryReadsEmpty() {
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"));
    QCOMPARE(testsupport::fReadText(keyring, "never stored"), QString());
    QVERIFY(testsupport::fRemove(keyring, "never stored").ok());
}

VEMO_QT_TEST_MAIN(TestSecretServiceKeyring)
#include "keyring_secret_service.moc"
