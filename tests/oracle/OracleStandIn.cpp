#include "OracleStandIn.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

namespace testsupport {
namespace {

const char* const kAdmin = "SA";
const char* const kAdminPassword = "standin-admin";

QString classPath() {
    return QStringLiteral(VEMO_TEST_H2_JAR) + ":" + OracleStandIn::driverJar();
}

// A port free on loopback at this moment; the server may still lose it to another program, in
// which case start() tries again.
quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

const char* const kJavaOptions = "JAVA_TOOL_OPTIONS";

// The server and its tools start with Java's own defaults, whatever the test set for its own VM.
QProcessEnvironment serverEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(kJavaOptions);
    return environment;
}

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

OracleStandIn::OracleStandIn() = default;

OracleStandIn::~OracleStandIn() {
    stop();
}

QString OracleStandIn::driverJar() {
    return QStringLiteral(VEMO_TEST_ORACLE_DIR "/ojdbc5.jar");
}

QString OracleStandIn::jarWithoutDriver() {
    return QStringLiteral(VEMO_TEST_ORACLE_DIR "/nodriver.jar");
}

bool OracleStandIn::installDriverJar(const QString& folder) {
    const QString target = QDir(folder).filePath("ojdbc5.jar");
    QFile::remove(target);
    return QFile::copy(driverJar(), target);
}

void OracleStandIn::capProgramHeap(int megabytes) {
    qputenv(kJavaOptions, QByteArray("-Xmx") + QByteArray::number(megabytes) + "m");
}

QString OracleStandIn::url() const {
    return QString("jdbc:oracle:thin:@//%1:%2/%3").arg(host()).arg(mPort).arg(kDatabase);
}

bool OracleStandIn::start(const QString& seedSql) {
    mError.clear();
    if (!mDir.isValid()) {
        mError = "no temporary folder";
        return false;
    }
    if (!mCreated) {
        const QString setup =
            readFile(VEMO_TEST_ORACLE_DIR "/dictionary.sql") +
            QString("\nCREATE USER %1 PASSWORD '%2' ADMIN;\nCREATE SCHEMA %1 AUTHORIZATION %1;\n")
                .arg(kUser, kPassword) +
            seedSql;
        const QString embedded = QString("jdbc:h2:%1/%2;MODE=Oracle").arg(mDir.path(), kDatabase);
        if (!runScript(embedded, setup))
            return false;
        mCreated = true;
    } else if (!seedSql.isEmpty()) {
        mError = "seed SQL is only taken at the first start; use runSql";
        return false;
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startServer())
            return true;
    }
    return false;
}

bool OracleStandIn::startServer() {
    mPort = freePort();
    mServer = std::make_unique<QProcess>();
    mServer->setProcessChannelMode(QProcess::MergedChannels);
    mServer->setProcessEnvironment(serverEnvironment());
    // The server dies with the test program, even when the program itself dies without cleaning up.
    mServer->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Bound to loopback only: tests never reach beyond this machine.
    mServer->start(VEMO_TEST_JAVA, {"-Dh2.bindAddress=127.0.0.1", "-cp", classPath(), "org.h2.tools.Server",
                                    "-tcp", "-tcpPort", QString::number(mPort), "-baseDir", mDir.path()});
    if (!mServer->waitForStarted(10000)) {
        mError = "the H2 server did not start: " + mServer->errorString();
        return false;
    }
    if (waitUntilListening(30000))
        return true;
    mError = "the H2 server did not listen: " + QString::fromUtf8(mServer->readAll());
    stop();
    return false;
}

bool OracleStandIn::waitUntilListening(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (mServer->state() != QProcess::Running)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, mPort);
        if (probe.waitForConnected(500)) {
            probe.disconnectFromHost();
            return true;
        }
        QThread::msleep(100); // between probes of the port, until it listens
    }
    return false;
}

void OracleStandIn::stop() {
    if (!mServer)
        return;
    // A stopped process would hold its termination until it goes on.
    resume();
    if (mServer->state() != QProcess::NotRunning) {
        mServer->terminate();
        if (!mServer->waitForFinished(10000)) {
            mServer->kill();
            mServer->waitForFinished(5000);
        }
    }
    mServer.reset();
}

bool OracleStandIn::isRunning() const {
    return mServer && mServer->state() == QProcess::Running;
}

// The signal stops the server's threads only as each is next scheduled: on a busy machine one could
// still answer a request sent right after. So the pause returns once every thread shows as stopped.
bool OracleStandIn::pause() {
    if (!isRunning() || ::kill(pid_t(mServer->processId()), SIGSTOP) != 0)
        return false;
    mPaused = true;
    const QDir tasks(QString("/proc/%1/task").arg(mServer->processId()));
    const auto allStopped = [&tasks] {
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.filePath(task + "/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue; // the thread has ended
            // The state follows the command's closing parenthesis: "pid (command) S ...".
            const QByteArray line = stat.readAll();
            const qsizetype close = line.lastIndexOf(')');
            const char state = close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
            if (state != 'T' && state != 't')
                return false;
        }
        return true;
    };
    const QDeadlineTimer deadline(10000);
    while (!allStopped()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

bool OracleStandIn::resume() {
    if (!mPaused)
        return true;
    if (!isRunning() || ::kill(pid_t(mServer->processId()), SIGCONT) != 0)
        return false;
    mPaused = false;
    return true;
}

bool OracleStandIn::runSql(const QString& sql) {
    if (!isRunning()) {
        mError = "the server is not running";
        return false;
    }
    return runScript(QString("jdbc:h2:tcp://127.0.0.1:%1/%2;MODE=Oracle").arg(mPort).arg(kDatabase), sql);
}

bool OracleStandIn::runScript(const QString& h2Url, const QString& sql) {
    const QString scriptPath = mDir.filePath("script.sql");
    QFile script(scriptPath);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        mError = "cannot write " + scriptPath;
        return false;
    }
    script.write(sql.toUtf8());
    script.close();
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setProcessEnvironment(serverEnvironment());
    run.start(VEMO_TEST_JAVA, {"-cp", classPath(), "org.h2.tools.RunScript", "-url", h2Url, "-user", kAdmin,
                               "-password", kAdminPassword, "-script", scriptPath});
    if (!run.waitForFinished(60000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        mError = "the SQL script failed: " + QString::fromUtf8(run.readAll());
        return false;
    }
    return true;
}

} // namespace testsupport
