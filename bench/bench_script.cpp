// A long script of single-row INSERTs run by Execute in the main window's query page, as the user
// runs it: the window started as the program starts (its SQL history drawer attached), shown,
// connected; the script put into the query editor; Execute clicked and the loop run until the status
// line shows the script's end. Every run stays in the same session (its transaction rolled back
// after it, its SQL history kept), so that a later run meets what the earlier ones left behind.
// - SQLite: beside the sqlite3 shell running the same file inside one transaction (BEGIN, the file,
//   COMMIT) on a database of its own; the shell is left out when it is not installed.
// - Oracle, on the tests' stand-in server: beside a loop written in Java (bench/java) running the
//   same statements one by one over the same driver and connection.
// Runs alternate with their baseline pair by pair. Prints, for each engine and script length: the
// medians, the ratio to the baseline, the first and the last run, the time per statement, the
// window's replies to requests made every 2 ms meanwhile, and the statements listed in the results
// grid and the SQL history; the load average at start and end.
//
//   bench_script [statements] [pairs] [Oracle statements]
//                (defaults 15616, 5 and 10000; each script also runs at twice its length; 0 Oracle
//                 statements leaves the stand-in out)
#include "BenchJavaLoop.h"
#include "BenchStart.h"
#include "BenchSupport.h"
#include "MainControls.h"
#include "OracleStandIn.h"

#include "SpeechRecorder.h"
#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/wMain.h"
#include "platform/JdbcDriver.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"
#include "sessions/OracleSession.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "windows/wSQLHistory.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using testsupport::OracleStandIn;

namespace {

const QString kSqliteTable =
    QStringLiteral("CREATE TABLE t (id INTEGER, name TEXT, note TEXT, amount REAL, extra TEXT)");
const QString kOracleTable = QStringLiteral("CREATE TABLE APPUSER.T(ID INT, NAME VARCHAR2(40), NOTE "
                                            "VARCHAR2(40), AMOUNT NUMBER(12,2), EXTRA VARCHAR2(10));");

// One INSERT a line, about 80 bytes each, as a data load or a dump writes them.
QStringList statements(int count) {
    QStringList list;
    list.reserve(count);
    for (int i = 1; i <= count; ++i)
        list << QString("INSERT INTO t VALUES(%1, 'customer %1', 'note, with a comma', %2, NULL)")
                    .arg(i)
                    .arg(i * 1.25);
    return list;
}

QString scriptOf(const QStringList& list) {
    return list.join(";\n") + ";\n";
}

bool makeSqliteDatabase(const QString& path) {
    QFile::remove(path);
    platform::SqliteDatabase db(path);
    return db.createDatabaseFile() && db.execute(kSqliteTable);
}

// The shell on a fresh database of its own, the script inside one transaction; its seconds, or -1.
double shellRun(const QString& shell, const QString& database, const QString& scriptFile) {
    if (!makeSqliteDatabase(database))
        return -1;
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(shell, {database});
    process.write(QString("BEGIN;\n.read '%1'\nCOMMIT;\n").arg(scriptFile).toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? clock.elapsed() / 1000.0
                                                                                   : -1;
}

int historyRows() {
    const wSQLHistory* drawer = wSQLHistory::existing();
    const auto* list = drawer ? drawer->findChild<platform::ListBox*>("lstSQLHistory") : nullptr;
    return list ? list->ListCount() : -1;
}

// Rolls the session's transaction back on its thread, as the window's Roll Back does.
void rollBack(Session& session) {
    session.start([&session] { (void)session.rollback(); });
    while (session.working())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

struct Engine {
    const char* name;
    const char* baselineName;
    Session& session;
    // The baseline's seconds for the statements (their script written to the file beside); none when
    // it cannot run here.
    std::function<double(const QStringList& statements, const QString& scriptFile)> baseline;
};

// The script of `count` statements run by Execute, beside the engine's baseline, in pairs.
void runLength(wMain* w, const Engine& engine, const QTemporaryDir& dir, int count, int pairs) {
    const QStringList list = statements(count);
    const QString script = scriptOf(list);
    const QString file = dir.filePath(QString("script-%1.sql").arg(count));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(script.toUtf8()) < 0) {
        std::printf("the script could not be written to %s\n", qPrintable(file));
        return;
    }
    out.close();
    ui(w).edtQuery()->setPlainText(script);
    QCoreApplication::processEvents();
    const int historyBefore = historyRows();
    std::vector<double> runs;
    const auto program = [&] {
        const bench::Timing timing = bench::timed([w] { Q_EMIT ui(w).pilExecute()->ButtonAction(); });
        runs.push_back(timing.seconds);
        rollBack(engine.session);
        return timing;
    };
    std::printf("\n%s: %d single-row INSERTs (%lld bytes) by Execute in the shown main window\n", engine.name,
                count, static_cast<long long>(script.toUtf8().size()));
    double median = 0;
    if (engine.baseline) {
        const auto baseline = [&] {
            const double seconds = engine.baseline(list, file);
            rollBack(engine.session);
            return seconds;
        };
        const bench::Pairs measured = bench::alternate(pairs, baseline, program);
        bench::printPairs("the program", engine.baselineName, measured);
        median = measured.programSeconds();
    } else {
        std::vector<qint64> replies;
        for (int i = 0; i < pairs; ++i)
            replies.push_back(program().longestGapMs);
        median = bench::median(runs);
        std::printf("  %-34s %.3f s   (median of %d runs; no %s to run beside it)\n", "the program", median,
                    pairs, engine.baselineName);
        std::printf("  %-34s %lld ms at worst\n", "window's replies",
                    static_cast<long long>(*std::max_element(replies.begin(), replies.end())));
    }
    std::printf("  %-34s %.3f s, the last (run %zu) %.3f s\n", "the first run", runs.front(), runs.size(),
                runs.back());
    std::printf("  %-34s %.1f us\n", "per statement (median)", median * 1e6 / count);
    std::printf("  %-34s %d rows; status: %s\n", "results grid", w->resultsGrid()->ListCount(),
                qPrintable(ui(w).sttInfo()->text()));
    std::printf("  %-34s %d rows added by the %zu runs\n", "SQL history", historyRows() - historyBefore,
                runs.size());
}

void runSqlite(wMain* w, const QTemporaryDir& dir, int count, int pairs) {
    const QString database = dir.filePath("program.db");
    if (!makeSqliteDatabase(database)) {
        std::printf("the database could not be made in %s\n", qPrintable(dir.path()));
        return;
    }
    w->sListSelected("SQLite", "Query the Database", 1);
    ui(w).edtIPAddress()->setText(database);
    Q_EMIT ui(w).pilConnect()->ButtonAction();
    bench::waitForWork();
    if (!SqliteSession::current().isOpen()) {
        std::printf("no SQLite session: %s\n", qPrintable(ui(w).sttInfo()->text()));
        return;
    }
    // Without the shell (Debian's sqlite3 package), the program's runs are shown alone.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QString shellDatabase = dir.filePath("shell.db");
    Engine engine{"SQLite", "sqlite3 shell, one transaction", SqliteSession::current(), {}};
    if (!shell.isEmpty())
        engine.baseline = [&](const QStringList&, const QString& file) {
            return shellRun(shell, shellDatabase, file);
        };
    runLength(w, engine, dir, count, pairs);
    runLength(w, engine, dir, count * 2, pairs);
}

void runOracle(wMain* w, const QTemporaryDir& dir, int count, int pairs) {
    OracleStandIn server;
    if (!server.start(kOracleTable) || !OracleStandIn::installDriverJar(dir.filePath("data"))) {
        std::printf("\nthe Oracle stand-in did not start: %s\n", qPrintable(server.errorText()));
        return;
    }
    if (!w->sListSelected("Oracle 9i/10g/11g", "Query the Database", 1)) {
        std::printf("\nthe Oracle page did not open: %s\n", qPrintable(ui(w).sttInfo()->text()));
        return;
    }
    // The first connect starts the JVM, which a loaded machine can hold up past the usual limit.
    mCodeBaseStd_Oracle::SETpConnectTimeoutMs(120000);
    ui(w).edtIPAddress()->setText(server.host());
    ui(w).edtPort()->setText(QString::number(server.port()));
    ui(w).edtDBName()->setText(OracleStandIn::kDatabase);
    ui(w).edtUserName()->setText(OracleStandIn::kUser);
    ui(w).edtPassword()->setText(OracleStandIn::kPassword);
    Q_EMIT ui(w).pilConnect()->ButtonAction();
    bench::waitForWork();
    const auto connection = mCodeBaseRdb_Oracle::GETpDBOracleConnection_1();
    platform::JavaError error;
    bench::JavaLoop java;
    if (!connection || !java.load(error)) {
        std::printf("\nno Oracle session or no Java loop: %s %s\n", qPrintable(ui(w).sttInfo()->text()),
                    qPrintable(error.message));
        return;
    }
    const Engine engine{"Oracle stand-in", "Java loop, same statements", OracleSession::current(),
                        [&](const QStringList& list, const QString&) {
                            int ran = 0;
                            const double seconds = java.runAll(*connection, list, ran);
                            return ran == list.size() ? seconds : -1;
                        }};
    runLength(w, engine, dir, count, pairs);
    runLength(w, engine, dir, count * 2, pairs);
    mCodeBaseRdb_Oracle::sReset();
}

} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 15616;
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const int oracleCount = argc > 3 ? std::max(0, atoi(argv[3])) : 10000;
    QTemporaryDir dir;
    testsupport::SpeechRecorder quiet;
    if (!bench::startAsTheProgram(app, dir.filePath("data"))) {
        std::fprintf(stderr, "the program did not start (its keywords file beside it?)\n");
        return 1;
    }
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    wMain* w = wMain::instance();
    if (!w->isVisible()) {
        std::fprintf(stderr, "the main window is not shown\n");
        return 1;
    }
    runSqlite(w, dir, count, pairs);
    if (oracleCount > 0)
        runOracle(w, dir, oracleCount, pairs);
    std::printf("\nload average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
