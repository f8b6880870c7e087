// Without a session bus no keyring answers: the store says so at once and keeps nothing in plain
// text anywhere.
#include "FakeKeyrings.h"
#include "TestMain.h"

#include "platform/CredentialStore.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>

class TestKeyringUnavailable : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void refusesWithoutASessionBus();
};

void TestKeyringUnavailable::refusesWithoutASessionBus() {
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toUtf8());
    platform::KeyringCredentialStore keyring(QStringLiteral("Vemo-test"), 3000);
    QCOMPARE(testsupport::fWrite(keyring, "srv", "s3cret").answer, platform::KeyringAnswer::Unreachable);
    QCOMPARE(testsupport::fRead(keyring, "srv").answer, platform::KeyringAnswer::Unreachable);
    // Nothing was written in the clear instead.
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains("s3cret"), qPrintable(f.fileName()));
    }
}

int main(int argc, char** argv) {
    // No session bus for this process.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestKeyringUnavailable tc;
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_keyringunavailable.moc"
