// The Oracle session's fills through the stand-in server, each beside a loop written in Java over
// the same driver and connection (bench/java/vemobench/JavaLoop.java, one call into Java per run):
//   - the five catalogue lists of a schema of N tables, refilled on the open session as the fetch
//     choice does, beside the Java loop reading the same five queries;
//   - the results grid filled by Execute from a query of M rows by 5 columns, beside the Java loop
//     reading the same query, with rows crossing from Java in blocks (the program's helper jar) and
//     again cell by cell (the jar taken away), for comparison;
//   - the session's work alone: the query's rows read into a row store with no window.
// Runs alternate with the Java loop; prints the median times, the median of the pairs' ratios and
// the longest gap between two turns of the event loop during the program's runs.
//
//   bench_oraclefill [tables] [rows] [pairs]     (defaults 10000, 100000 and 9)
#include "BenchJavaLoop.h"
#include "BenchStart.h"
#include "BenchSupport.h"
#include "MainControls.h"
#include "OracleStandIn.h"

#include "SpeechRecorder.h"
#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/wMain.h"
#include "platform/JavaJars.h"
#include "platform/JavaVm.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcRowBlocks.h"
#include "platform/ListBox.h"
#include "platform/RowStore.h"
#include "platform/Speech.h"
#include "sessions/OracleWork.h"
#include "sessions/mCodeBaseRdb_Oracle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>

using testsupport::OracleStandIn;

namespace {

const QString kQuery = QStringLiteral("SELECT id, name, amount, code, note FROM big ORDER BY id");
const QStringList kCatalogue{"SELECT banner FROM v$version",
                             "SELECT table_name FROM user_tables ORDER BY table_name",
                             "SELECT view_name FROM user_views ORDER BY view_name",
                             "SELECT sequence_name FROM user_sequences ORDER BY sequence_name",
                             "SELECT trigger_name FROM user_triggers ORDER BY trigger_name DESC"};

QString seed(int tables, int rows) {
    QString sql;
    for (int i = 1; i <= tables; ++i)
        sql += QString("CREATE TABLE APPUSER.T%1(ID INT);\n").arg(i, 5, 10, QChar('0'));
    sql += "CREATE TABLE APPUSER.BIG(ID INT PRIMARY KEY, NAME VARCHAR2(40), AMOUNT NUMBER(12,2), CODE "
           "VARCHAR2(10), NOTE VARCHAR2(40));\n";
    sql += QString("INSERT INTO APPUSER.BIG SELECT X, 'name ' || X, X * 1.25, 'C' || MOD(X, 9973), CASE WHEN "
                   "MOD(X, 7) = 0 THEN NULL ELSE 'note number ' || X END FROM SYSTEM_RANGE(1, %1);\n")
               .arg(rows);
    return sql;
}

} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int tables = argc > 1 ? atoi(argv[1]) : 10000;
    const int rows = argc > 2 ? atoi(argv[2]) : 100000;
    const int pairs = argc > 3 ? atoi(argv[3]) : 9;
    QTemporaryDir dir;
    const QString programFolder = dir.filePath("program");
    QDir(dir.path()).mkpath("program");
    bench::useFolders(dir.path(), programFolder);
    testsupport::SpeechRecorder quiet;

    // The program folder holds what ships with the program: here the helper jar, and the driver.
    const QString helperJar = QDir(programFolder).filePath(platform::JdbcRowBlocks::kJarName);
    QFile::copy(QCoreApplication::applicationDirPath() + "/" + platform::JdbcRowBlocks::kJarName, helperJar);

    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    std::printf("making a schema of %d tables and a table of %d rows ...\n", tables, rows);
    OracleStandIn server;
    if (!server.start(seed(tables, rows)) || !OracleStandIn::installDriverJar(programFolder)) {
        std::printf("the stand-in server did not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }

    // The JVM starts, the driver's classes load and the server answers each query once, before
    // anything is timed: through a connection of the Java loop's own.
    platform::JavaError error;
    auto driver = platform::JdbcDriver::load(platform::JdbcDriver::findJar("ojdbc5.jar"),
                                             mCodeBaseRdb_Oracle::kDriverClass, error);
    auto warmUp =
        driver ? driver->connect(server.url(), OracleStandIn::kUser, OracleStandIn::kPassword) : nullptr;
    bench::JavaLoop java;
    if (!warmUp || !java.load(error)) {
        std::printf("no driver or no Java loop: %s\n", qPrintable(error.message));
        return 1;
    }
    int warmRows = 0;
    java.readLists(*warmUp, kCatalogue, warmRows);
    java.readAll(*warmUp, kQuery, warmRows);
    // Left open: the server closes a database whose last connection goes, and opening it again
    // would be timed with the program's connect.

    wMain* w = wMain::instance();
    ui(w).edtIPAddress()->setText(server.host());
    ui(w).edtPort()->setText(QString::number(server.port()));
    ui(w).edtDBName()->setText(OracleStandIn::kDatabase);
    ui(w).edtUserName()->setText(OracleStandIn::kUser);
    ui(w).edtPassword()->setText(OracleStandIn::kPassword);
    const bench::Timing connect = bench::timed([] { mCodeBaseStd_Oracle::sConnect(); });
    const auto connection = mCodeBaseRdb_Oracle::GETpDBOracleConnection_1();
    if (!connection) {
        std::printf("no session: %s\n", qPrintable(ui(w).sttInfo()->text()));
        return 1;
    }
    std::printf("helper jar loaded: %s\n", platform::JdbcRowBlocks::current() ? "yes" : "no");

    std::printf("\ncatalogue of %d tables\n", tables);
    std::printf(
        "  %-34s %.3f s; replies %.1f ms at the 99th percentile, %lld ms at worst (%d tables listed)\n",
        "connect and fill the lists", connect.seconds, connect.replyP99Ms,
        static_cast<long long>(connect.longestGapMs), ui(w).lstTables()->ListCount());
    int names = 0;
    const auto javaLists = [&] { return java.readLists(*connection, kCatalogue, names); };
    const auto programLists = [w] {
        return bench::timed([w] { testsupport::radio(w, "rbFetch", 0)->click(); });
    };
    javaLists();
    programLists();
    const bench::Pairs lists = bench::alternate(pairs, javaLists, programLists);
    bench::printPairs("the five lists refilled", "Java loop, same five queries", lists);
    std::printf("  (%d names read by the Java loop)\n", names);

    std::printf("\nquery of %d rows by 5 columns into the results grid\n", rows);
    ui(w).edtQuery()->setPlainText(kQuery);
    int javaRows = 0;
    const auto javaQuery = [&] { return java.readAll(*connection, kQuery, javaRows); };
    const auto programQuery = [] {
        return bench::timed([] { mCodeBaseStd_Oracle::sExecute0Controller(false); });
    };
    javaQuery();
    programQuery();
    const bench::Pairs blocks = bench::alternate(pairs, javaQuery, programQuery);
    std::printf("  rows in the grid: %d (%s); the Java loop read %d\n", w->resultsGrid()->ListCount(),
                qPrintable(ui(w).sttInfo()->text()), javaRows);
    bench::printPairs("fill, rows in blocks", "Java loop, same query", blocks);

    platform::RowStore store;
    const bench::Pairs work = bench::alternate(pairs, javaQuery, [&] {
        store.clear();
        SessionWork::RowStoreSink sink(store);
        return bench::timed([&] { OracleWork::runQuery(connection, kQuery, sink); });
    });
    std::printf("  %-34s %.3f s, ratio %.2f to the Java loop (%d rows into a row store)\n",
                "the work alone, no window", work.programSeconds(), work.ratio(), store.rowCount());

    // The same fill without the helper jar: the driver loaded again finds none.
    QFile::remove(helperJar);
    platform::JdbcDriver::load(platform::JdbcDriver::findJar("ojdbc5.jar"), mCodeBaseRdb_Oracle::kDriverClass,
                               error);
    if (platform::JdbcRowBlocks::current()) {
        std::printf("the helper jar did not go away\n");
        return 1;
    }
    const bench::Pairs cells = bench::alternate(pairs, javaQuery, programQuery);
    bench::printPairs("fill, cell by cell (no helper jar)", "Java loop, same query", cells);
    mCodeBaseRdb_Oracle::sReset();
    std::printf("\nload average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
