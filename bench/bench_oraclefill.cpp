// The Oracle session's fills through the stand-in server, each beside a plain loop that reads the
// same values through the same driver: connecting and filling the catalogue lists of a schema of
// N tables, and filling the results grid from a query of M rows by 5 columns. Prints the times,
// their ratios and the longest gap between two turns of the event loop during each fill, and the
// session's work alone: the query's rows read into a row store with no window.
//
//   bench_oraclefill [tables] [rows]     (defaults 10000 and 100000)
#include "OracleStandIn.h"

#include "SpeechRecorder.h"
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "platform/ListBox.h"
#include "platform/RowStore.h"
#include "platform/Speech.h"
#include "sessions/OracleWork.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseStd_Oracle.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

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

// Times one run, and notes the longest time between two turns of the event loop meanwhile.
struct Timing {
    double seconds = 0;
    qint64 longestGapMs = 0;
};
Timing timed(const std::function<void()>& work) {
    QElapsedTimer sinceTurn;
    Timing timing;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { timing.longestGapMs = std::max(timing.longestGapMs, sinceTurn.restart()); });
    QElapsedTimer clock;
    clock.start();
    sinceTurn.start();
    ticker.start();
    work();
    timing.seconds = clock.elapsed() / 1000.0;
    return timing;
}

std::shared_ptr<platform::JdbcConnection> plainConnect(platform::JdbcDriver& driver,
                                                       const OracleStandIn& server) {
    auto connection = driver.connect(server.url(), OracleStandIn::kUser, OracleStandIn::kPassword);
    if (connection)
        connection->setAutoCommit(false);
    return connection;
}

// Every value of every row, read as text into memory.
qint64 plainRead(platform::JdbcConnection& connection, const QString& sql) {
    auto rows = connection.query(sql);
    if (!rows)
        return -1;
    const int columns = rows->columnCount();
    QList<QStringList> values;
    rows->beforeFirst();
    while (rows->next()) {
        QStringList row;
        for (int i = 1; i <= columns; ++i)
            row << rows->getString(i);
        values << row;
    }
    return values.size();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main window's start-up update check stays on this machine.
    qputenv("VEMO_UPDATE_BASE", "http://127.0.0.1:9");
    Vemo app(argc, argv);
    const int tables = argc > 1 ? atoi(argv[1]) : 10000;
    const int rows = argc > 2 ? atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("program");
    platform::setDataFolder(dir.path());
    platform::setProgramFolder(dir.filePath("program"));
    mCodebaseStd::sSetFileNameConstants();
    mCodebaseStd::sSetPlatformVariable();
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    testsupport::SpeechRecorder quiet;

    std::printf("making a schema of %d tables and a table of %d rows ...\n", tables, rows);
    OracleStandIn server;
    if (!server.start(seed(tables, rows)) || !OracleStandIn::installDriverJar(dir.filePath("program"))) {
        std::printf("the stand-in server did not start: %s\n", qPrintable(server.errorText()));
        return 1;
    }

    // The JVM starts and the driver's classes load once, before anything is timed.
    platform::JavaError error;
    auto driver = platform::JdbcDriver::load(platform::JdbcDriver::findJar("ojdbc5.jar"),
                                             mCodeBaseRdb_Oracle::kDriverClass, error);
    if (!driver || !plainConnect(*driver, server)) {
        std::printf("no driver: %s\n", qPrintable(error.message));
        return 1;
    }

    // The plain loop reads the five catalogue queries on an open connection, twice (before and after
    // the program's fill, so that neither gains from the server warming up); the faster run counts.
    qint64 plainNames = 0;
    auto catalogueConnection = plainConnect(*driver, server);
    auto plainCatalogueRun = [&] {
        plainNames = 0;
        return timed([&] {
            for (const QString& sql : kCatalogue)
                plainNames += plainRead(*catalogueConnection, sql);
        });
    };
    Timing plainCatalogue = plainCatalogueRun();

    wMain* w = wMain::instance();
    w->edtIPAddress->setText(server.host());
    w->edtPort->setText(QString::number(server.port()));
    w->edtDBName->setText(OracleStandIn::kDatabase);
    w->edtUserName->setText(OracleStandIn::kUser);
    w->edtPassword->setText(OracleStandIn::kPassword);
    const Timing connect = timed([] { mCodeBaseStd_Oracle::sConnect(); });
    // The lists alone, refilled on the open session as the fetch choice does.
    const Timing lists = timed([w] { w->rbFetch_Action(0); });
    plainCatalogue.seconds = std::min(plainCatalogue.seconds, plainCatalogueRun().seconds);

    std::printf("\ncatalogue of %d tables\n", tables);
    std::printf("  connect and fill the lists:  %.2f s  (%d tables listed; %s)\n", connect.seconds,
                w->lstTables->ListCount(), qPrintable(w->sttInfo->text()));
    std::printf("  longest event-loop gap:      %lld ms\n", static_cast<long long>(connect.longestGapMs));
    std::printf("  the five lists alone:        %.2f s\n", lists.seconds);
    std::printf("  plain loop, same driver:     %.2f s  (%lld names)\n", plainCatalogue.seconds,
                static_cast<long long>(plainNames));
    std::printf("  ratio (lists / plain):       %.2f\n", lists.seconds / plainCatalogue.seconds);
    std::printf("  longest event-loop gap:      %lld ms\n", static_cast<long long>(lists.longestGapMs));

    qint64 plainRows = 0;
    auto connection = plainConnect(*driver, server);
    Timing plainQuery = timed([&] { plainRows = plainRead(*connection, kQuery); });
    w->edtQuery->setPlainText(kQuery);
    const Timing fill = timed([] { mCodeBaseStd_Oracle::sExecute0Controller(false); });
    plainQuery.seconds = std::min(plainQuery.seconds, timed([&] { plainRead(*connection, kQuery); }).seconds);

    std::printf("\nquery of %d rows by 5 columns\n", rows);
    std::printf("  fill of the results grid:    %.2f s  (%d rows; %s)\n", fill.seconds,
                w->lstResults->ListCount(), qPrintable(w->sttInfo->text()));
    std::printf("  plain loop, same driver:     %.2f s  (%lld rows)\n", plainQuery.seconds,
                static_cast<long long>(plainRows));
    std::printf("  ratio (program / plain):     %.2f\n", fill.seconds / plainQuery.seconds);
    std::printf("  longest event-loop gap:      %lld ms\n", static_cast<long long>(fill.longestGapMs));

    platform::RowStore store;
    SessionWork::RowStoreSink sink(store);
    const Timing work = timed([&] { OracleWork::runQuery(connection, kQuery, sink); });
    std::printf("  the work alone, no window:   %.2f s  (%d rows into a row store)\n", work.seconds,
                store.rowCount());
    mCodeBaseRdb_Oracle::sReset();
    return 0;
}
