// A query without end in the main window, on the Oracle stand-in and on SQLite: Execute clicked, the
// grid fills up to the bound and the status line says so. Each session runs in a process of its own
// (the benchmark starts itself once per session), so that its peak memory is its own. Printed per
// session: the seconds from the click to the bound's message and to the first row shown, the rows
// shown, and the process's memory before the click and at its peak (VmHWM) from the click on. The
// stand-in's server is a process of its own, as a server is: its memory is not counted.
//
// Kinds: oracle and sqlite (one small number a row), oracle-large and sqlite-large (a number and a
// text of 100,000 characters a row); oracle-heap256 is oracle with the Java heap capped at 256 MB
// (the program's JVM otherwise starts with Java's default, a quarter of the machine's memory).
//
//   bench_endless [sessions] [kinds]      defaults 3 and "oracle sqlite"; kinds alternate
//   bench_endless --one KIND              one session (what the runs above start; not --session,
//                                         which the framework takes for its own)
//   bench_endless --serve                 starts the stand-in and waits, its address printed, for a
//                                         trial of the shown program (ended by a signal)
#include "BenchStart.h"
#include "BenchSupport.h"
#include "MainControls.h"
#include "OracleStandIn.h"

#include "SpeechRecorder.h"
#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/wMain.h"
#include "platform/JdbcRowBlocks.h"
#include "platform/ListBox.h"
#include "sessions/mCodeBaseRdb_Oracle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

using testsupport::OracleStandIn;

namespace {

const QString kSqliteRows =
    QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ");

QString queryOf(const QString& kind) {
    if (kind == "sqlite")
        return kSqliteRows + "SELECT x FROM c";
    if (kind == "sqlite-large")
        return kSqliteRows + "SELECT x, hex(zeroblob(50000)) FROM c";
    if (kind == "oracle-large")
        return QStringLiteral("SELECT X, RPAD('0', 100000, '0') FROM SYSTEM_RANGE(1, 10000000000)");
    return QStringLiteral("SELECT X FROM SYSTEM_RANGE(1, 10000000000)");
}

bool isOracle(const QString& kind) {
    return kind.startsWith("oracle");
}

// Connects the window as a user would on the kind's query page; false, with why, when it did not.
bool connectOracle(wMain* w, const OracleStandIn& server) {
    w->sListSelected("Oracle 9i/10g/11g", "Query the Database", 1);
    ui(w).edtIPAddress()->setText(server.host());
    ui(w).edtPort()->setText(QString::number(server.port()));
    ui(w).edtDBName()->setText(OracleStandIn::kDatabase);
    ui(w).edtUserName()->setText(OracleStandIn::kUser);
    ui(w).edtPassword()->setText(OracleStandIn::kPassword);
    mCodeBaseStd_Oracle::sConnect();
    bench::waitForWork();
    return mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1();
}

bool connectSqlite(wMain* w, const QString& file) {
    w->sListSelected("SQLite", "Query the Database", 1);
    ui(w).edtIPAddress()->setText(file);
    mCodeBaseStd_SQLite::sConnect();
    bench::waitForWork();
    return !w->lampIsRed();
}

// One session: prints "seconds first-row-seconds rows base-MB peak-MB | status".
int session(const QString& kind) {
    QTemporaryDir dir;
    const QString programFolder = dir.filePath("program");
    QDir(dir.path()).mkpath("program");
    bench::useFolders(dir.path(), programFolder);
    testsupport::SpeechRecorder quiet;
    wMain* w = wMain::instance();

    OracleStandIn server;
    if (isOracle(kind)) {
        QFile::copy(QCoreApplication::applicationDirPath() + "/" + platform::JdbcRowBlocks::kJarName,
                    QDir(programFolder).filePath(platform::JdbcRowBlocks::kJarName));
        if (kind == "oracle-heap256")
            OracleStandIn::capProgramHeap(256);
        if (!server.start() || !OracleStandIn::installDriverJar(programFolder) || !connectOracle(w, server)) {
            std::printf("no Oracle session: %s %s\n", qPrintable(server.errorText()),
                        qPrintable(ui(w).sttInfo()->text()));
            return 1;
        }
    } else {
        const QString file = dir.filePath("empty.db");
        QFile empty(file);
        empty.open(QIODevice::WriteOnly); // an empty file is an empty database
        empty.close();
        if (!connectSqlite(w, file)) {
            std::printf("no SQLite session: %s\n", qPrintable(ui(w).sttInfo()->text()));
            return 1;
        }
    }

    ui(w).edtQuery()->setPlainText(queryOf(kind));
    QCoreApplication::processEvents();
    const qint64 baseKiB = bench::statusKiB("VmRSS");
    bench::resetPeak();
    QElapsedTimer clock;
    double firstRow = -1;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (firstRow < 0 && w->resultsGrid()->ListCount() > 0)
            firstRow = clock.elapsed() / 1000.0;
    });
    watch.start();
    clock.start();
    Q_EMIT ui(w).pilExecute()->ButtonAction();
    bench::waitForWork();
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("%.1f %.1f %d %lld %lld | %s\n", seconds, firstRow, w->resultsGrid()->ListCount(),
                baseKiB / 1024, bench::statusKiB("VmHWM") / 1024, qPrintable(ui(w).sttInfo()->text()));
    return 0;
}

// Starts the stand-in and waits until a signal ends the process; the server goes with it.
int serve() {
    OracleStandIn server;
    if (!server.start()) {
        std::printf("the stand-in did not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }
    std::printf("stand-in at %s port %d, database %s, user %s, password %s; its driver jar: %s\n",
                qPrintable(server.host()), server.port(), OracleStandIn::kDatabase, OracleStandIn::kUser,
                OracleStandIn::kPassword, qPrintable(OracleStandIn::driverJar()));
    std::fflush(stdout);
    for (;;)
        pause();
}

} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == "--one")
        return session(args.value(1));
    if (args.value(0) == "--serve")
        return serve();
    const int sessions = args.isEmpty() ? 3 : args[0].toInt();
    const QStringList kinds =
        args.size() > 1 ? args[1].split(' ', Qt::SkipEmptyParts) : QStringList{"oracle", "sqlite"};

    std::printf("A query without end in the main window; %d sessions of each kind, alternating\n", sessions);
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    std::printf("%-15s %-8s %10s %10s %10s %8s %8s   %s\n", "kind", "session", "message s", "first row s",
                "rows", "base MB", "peak MB", "status");
    for (int s = 1; s <= sessions; ++s) {
        for (const QString& kind : kinds) {
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            run.start(QCoreApplication::applicationFilePath(), {"--one", kind});
            run.waitForFinished(-1);
            const QString line = QString::fromUtf8(run.readAllStandardOutput()).trimmed().split('\n').last();
            const QStringList figures = line.section(" | ", 0, 0).split(' ');
            if (figures.size() != 5) {
                std::printf("%-15s %-8d %s\n", qPrintable(kind), s, qPrintable(line));
                continue;
            }
            std::printf("%-15s %-8d %10s %10s %10s %8s %8s   %s (load %s)\n", qPrintable(kind), s,
                        qPrintable(figures[0]), qPrintable(figures[1]), qPrintable(figures[2]),
                        qPrintable(figures[3]), qPrintable(figures[4]), qPrintable(line.section(" | ", 1)),
                        qPrintable(bench::loadAverage().section(' ', 0, 0)));
            std::fflush(stdout);
        }
    }
    std::printf("load average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
