// scripts/install-deps while another program holds one of the package manager's locks: it waits,
// says so, and goes on once the lock is free. apt-get and dpkg-query run for real, but on an empty
// package system in a temporary folder (APT_CONFIG, DPKG_ADMINDIR), so every package is missing,
// nothing is fetched and the machine's own package system is never touched.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

class TestInstallDeps : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase();
    void waitsForAHeldLock_data();
    void waitsForAHeldLock();
};

namespace {
const QString kWaiting =
    QStringLiteral("Waiting for another program to let go of the package manager's lock");
// What apt-get says once install has the locks and looks the first package up in the empty system.
const QString kInstallRan = QStringLiteral("Unable to locate package");

// An empty package system under root, named to apt by a configuration file of its own.
QString makePackageSystem(const QString& root) {
    for (const char* folder : {"var/lib/dpkg/updates", "var/lib/dpkg/info", "var/lib/apt/lists/partial",
                               "var/cache/apt/archives/partial", "etc/apt/apt.conf.d",
                               "etc/apt/preferences.d", "etc/apt/sources.list.d"})
        if (!QDir(root).mkpath(folder))
            return {};
    QFile status(root + "/var/lib/dpkg/status");
    QFile config(root + "/apt.conf");
    if (!status.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly))
        return {};
    config.write(
        QStringLiteral("Dir \"%1/\";\nDir::State::status \"%1/var/lib/dpkg/status\";\n").arg(root).toUtf8());
    return config.fileName();
}

// Holds a lock as apt and dpkg take theirs (fcntl), from this process, until released.
class HeldLock {
  public:
    explicit HeldLock(const QString& path) {
        mFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0640);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        if (mFd >= 0 && ::fcntl(mFd, F_SETLK, &lock) != 0)
            release();
    }
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool held() const { return mFd >= 0; }
    void release() {
        if (mFd >= 0)
            ::close(mFd);
        mFd = -1;
    }

  private:
    int mFd = -1;
};
} // namespace

void TestInstallDeps::initTestCase() {
    if (QStandardPaths::findExecutable("apt-get").isEmpty() ||
        QStandardPaths::findExecutable("dpkg-query").isEmpty())
        QSKIP("needs Debian's apt-get and dpkg-query");
    QVERIFY(QFile::exists("/proc/locks"));
}

void TestInstallDeps::waitsForAHeldLock_data() {
    QTest::addColumn<QString>("lock");
    QTest::newRow("nothing held") << QString();
    QTest::newRow("package lists, during update") << "var/lib/apt/lists/lock";
    QTest::newRow("dpkg's front end, during install") << "var/lib/dpkg/lock-frontend";
    QTest::newRow("dpkg's own, during install") << "var/lib/dpkg/lock";
    QTest::newRow("downloaded packages, during install") << "var/cache/apt/archives/lock";
}

void TestInstallDeps::waitsForAHeldLock() {
    QFETCH(QString, lock);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath("root");
    const QString config = makePackageSystem(root);
    QVERIFY(!config.isEmpty());
    // Run as a user, the script asks sudo, which would drop the configuration: this one keeps it.
    const QString bin = dir.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    QFile sudo(bin + "/sudo");
    QVERIFY(sudo.open(QIODevice::WriteOnly));
    sudo.write("#!/bin/sh\nexec \"$@\"\n");
    sudo.close();
    QVERIFY(sudo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    std::unique_ptr<HeldLock> held;
    if (!lock.isEmpty()) {
        held = std::make_unique<HeldLock>(root + '/' + lock);
        QVERIFY(held->held());
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("APT_CONFIG", config);
    environment.insert("DPKG_ADMINDIR", root + "/var/lib/dpkg");
    environment.insert("PATH", bin + ':' + environment.value("PATH"));
    environment.insert("LC_ALL", "C");
    QProcess script;
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(VEMO_SOURCE_DIR "/scripts/install-deps", {});
    QVERIFY(script.waitForStarted());

    // The lock is let go only once the script says that it waits, so the wait is seen whatever
    // the machine's speed; the deadlines here only keep a broken script from hanging the suite.
    QString output;
    if (held) {
        while (!output.contains(kWaiting) && script.state() == QProcess::Running)
            if (script.waitForReadyRead(60000))
                output += QString::fromLocal8Bit(script.readAll());
            else
                break;
        QVERIFY2(output.contains(kWaiting), qPrintable(output));
        held->release();
    }
    QVERIFY(script.waitForFinished(120000));
    output += QString::fromLocal8Bit(script.readAll());

    QCOMPARE(output.contains(kWaiting), bool(held));
    QVERIFY2(output.contains(kInstallRan), qPrintable(output));
    QVERIFY2(!output.contains("Could not get lock"), qPrintable(output));
    QCOMPARE(script.exitCode(), 100);
}

VEMO_TEST_MAIN(TestInstallDeps)
#include "tst_installdeps.moc"
