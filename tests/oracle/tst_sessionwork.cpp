// The sessions' database work on both engines with no window: queries into a row store, statements,
// catalogue lists, refusals carrying the engine's code and message, and a yield that stops a read.
// The same cases run on a SQLite file and on the Oracle stand-in.
#include "OracleStandIn.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcResultSet.h"
#include "platform/RowStore.h"
#include "platform/SqliteDatabase.h"
#include "sessions/OracleWork.h"
#include "sessions/SQLiteWork.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QApplication>
#include <QFile>

#include <sqlite3.h>

namespace {

// Three EMP rows with the same values as the SQLite seed, so both engines are checked against one
// expected list. Row 1 has a NULL note; the other values carry a doubled quote, a semicolon inside
// a string, a non-ASCII letter, double quotes and angle brackets.
const char* const kOracleSeed = R"(
CREATE TABLE APPUSER.EMP(ID INT PRIMARY KEY, NAME VARCHAR2(40), NOTE VARCHAR2(40));
INSERT INTO APPUSER.EMP VALUES (1, 'Ann', NULL);
INSERT INTO APPUSER.EMP VALUES (2, 'O''Brien', 'a;b');
INSERT INTO APPUSER.EMP VALUES (3, 'Zoë "Z"', '<b>x</b>');
)";

// One statement per entry, because initTestCase runs each through its own execute call and stops
// at the first one that fails.
const char* const kSqliteSeed[] = {
    "CREATE TABLE EMP (ID INTEGER PRIMARY KEY, NAME TEXT, NOTE TEXT)",
    "INSERT INTO EMP VALUES (1, 'Ann', NULL), (2, 'O''Brien', 'a;b'), (3, 'Zoë \"Z\"', '<b>x</b>')",
};

// A query of `count` numbered rows in each engine's words.
QString numbers(bool oracle, int count) {
    // Both forms give x from 1 to count in ascending order: the recursive CTE starts at 1 and adds
    // rows while x < count, so a count of 3 gives 1, 2, 3. yieldStopsTheRead depends on this order
    // when it compares the last name with the row count.
    return oracle ? QString("SELECT X FROM SYSTEM_RANGE(1, %1)").arg(count)
                  : QString("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < %1) "
                            "SELECT x FROM n")
                        .arg(count);
}

// The rows of a store, their cells joined by "|".
QStringList rowsOf(const platform::RowStore& store) {
    // A NULL cell shows as nothing between separators, as in "1|Ann|".
    QStringList rows;
    for (int r = 0; r < store.rowCount(); ++r)
        rows << store.row(r).join('|');
    return rows;
}

} // namespace

// Each test goes through the connections that the session layer opened in initTestCase, so a
// change one test leaves behind is seen by the tests after it.
class TestSessionWork : public QObject {
    Q_OBJECT

    testsupport::Sandbox mSandbox;
    // Must be running before initTestCase opens the Oracle session, which connects to its host and
    // port.
    testsupport::OracleStandIn mServer;

    // Sends the query to the engine's own runQuery with the connection the session layer holds. A
    // default-constructed yield is passed when the caller gives none.
    static SessionWork::Result query(bool oracle, const QString& sql, SessionWork::RowSink& sink,
                                     const SessionWork::Yield& yield = {}) {
        if (oracle)
            return OracleWork::runQuery(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql, sink, yield);
        return SQLiteWork::runQuery(*mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase(), sql, sink, yield);
    }

    // The statement counterpart of query: runCommand on the session's connection for the chosen
    // engine.
    static SessionWork::Result command(bool oracle, const QString& sql) {
        if (oracle)
            return OracleWork::runCommand(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql);
        return SQLiteWork::runCommand(*mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase(), sql);
    }

    // Each test that uses these rows runs once per engine; the bool column picks the Oracle path
    // when true.
    static void addEngines() {
        QTest::addColumn<bool>("oracle");
        QTest::newRow("SQLite") << false;
        QTest::newRow("Oracle") << true;
    }

  private Q_SLOTS:
    // The order matters. The server starts and the driver jar is installed before the Oracle open.
    // The SQLite file is created, seeded and closed before the session layer opens the same path.
    // Both opens must return 0.
    void initTestCase() {
        QVERIFY2(mServer.start(kOracleSeed), qPrintable(mServer.errorText()));
        QVERIFY(testsupport::OracleStandIn::installDriverJar(mSandbox.programFolder()));
        platform::SqliteDatabase file(mSandbox.dataFile("work.db"));
        QVERIFY(file.createDatabaseFile());
        for (const char* statement : kSqliteSeed)
            QVERIFY2(file.execute(QString::fromUtf8(statement)), qPrintable(file.errorMessage()));
        // Releases this handle, so the session's own open of work.db below is the only one in use.
        file.close();

        QCOMPARE(mCodeBaseRdb_SQLite::sRB_SQLite_Open_Database(mSandbox.dataFile("work.db")), 0);
        QCOMPARE(mCodeBaseRdb_Oracle::sJAVA_Oracle_Open_Database_1(
                     {mServer.host(), QString::number(mServer.port()), testsupport::OracleStandIn::kDatabase,
                      testsupport::OracleStandIn::kUser, testsupport::OracleStandIn::kPassword}),
                 0);
    }
    // Runs after every test function, so any test that opened a window or raised a message fails
    // here.
    void cleanup() {
        // The work never needs a window, and never shows a message.
        QCOMPARE(QApplication::topLevelWidgets().size(), 0);
        QCOMPARE(mSandbox.dialogs.messages(), QStringList());
    }
    // Clears both session holders, which stay open across all the tests.
    void cleanupTestCase() {
        mCodeBaseRdb_Oracle::sReset();
        mCodeBaseRdb_SQLite::sReset();
    }

    void queryIntoARowStore_data() { addEngines(); }
    void queryIntoARowStore() {
        QFETCH(bool, oracle);
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        const SessionWork::Result result = query(oracle, "SELECT id, name, note FROM emp ORDER BY id", sink);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.rows, 3);
        // toUpper makes the comparison independent of the letter case each engine reports for the
        // names.
        QCOMPARE(sink.columnNames().join('|').toUpper(), QString("ID|NAME|NOTE"));
        QCOMPARE(rowsOf(store), (QStringList{"1|Ann|", "2|O'Brien|a;b", "3|Zoë \"Z\"|<b>x</b>"}));
    }

    void queryWithoutRowsNamesItsColumns_data() { addEngines(); }
    // Even a result with no rows must hand its column names to the sink.
    void queryWithoutRowsNamesItsColumns() {
        QFETCH(bool, oracle);
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        const SessionWork::Result result = query(oracle, "SELECT id, name FROM emp WHERE id = 0", sink);
        QVERIFY(result.ok());
        QCOMPARE(result.rows, 0);
        QCOMPARE(sink.columnNames().join('|').toUpper(), QString("ID|NAME"));
        QCOMPARE(store.rowCount(), 0);
    }

    // A refused query or statement carries the engine's own code and message.
    void refusals_data() {
        // asQuery chooses between runQuery and runCommand. The Oracle rows expect code 942 and a
        // message that begins with "ORA-00942"; only the start is compared, so any text after it
        // does not matter.
        QTest::addColumn<bool>("oracle");
        QTest::addColumn<bool>("asQuery");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("SQLite query") << false << true << SQLITE_ERROR << "no such table: nope";
        QTest::newRow("SQLite statement") << false << false << SQLITE_ERROR << "no such table: nope";
        QTest::newRow("Oracle query") << true << true << 942 << "ORA-00942";
        QTest::newRow("Oracle statement") << true << false << 942 << "ORA-00942";
    }
    void refusals() {
        QFETCH(bool, oracle);
        QFETCH(bool, asQuery);
        QFETCH(int, code);
        QFETCH(QString, message);
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        const SessionWork::Result result =
            asQuery ? query(oracle, "SELECT * FROM nope", sink) : command(oracle, "DELETE FROM nope");
        QCOMPARE(result.end, SessionWork::End::Failed);
        QCOMPARE(result.code, code);
        QVERIFY2(result.message.startsWith(message), qPrintable(result.message));
        QCOMPARE(store.rowCount(), 0);
    }

    // A statement's change is seen by the session's next query, and rolled back at the end.
    void statementThenQuery_data() { addEngines(); }
    // The insert is not committed. The rollback at the end keeps row 4 out of later tests, such as
    // sqliteReadStoppingPartWay and oracleNameValuePairs, which expect only the three seeded rows.
    void statementThenQuery() {
        QFETCH(bool, oracle);
        QVERIFY(command(oracle, "INSERT INTO emp (id, name) VALUES (4, 'Dee')").ok());
        SessionWork::FirstColumnSink names;
        QVERIFY(query(oracle, "SELECT name FROM emp ORDER BY id", names).ok());
        QCOMPARE(names.names, (QStringList{"Ann", "O'Brien", "Zoë \"Z\"", "Dee"}));
        if (oracle)
            QVERIFY(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1()->rollback());
        else
            QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase()->rollback());
    }

    // The yield comes every so many rows; answering false stops the read there.
    void yieldStopsTheRead_data() {
        QTest::addColumn<bool>("oracle");
        // The lambda counts its calls and answers false only on call number stopAt. Since the
        // count is always at least 1, a stopAt of 0 never stops.
        QTest::addColumn<int>("stopAt"); // the call of the yield that answers false; 0 never
        for (bool oracle : {false, true}) {
            const char* engine = oracle ? "Oracle" : "SQLite";
            QTest::addRow("%s, read to the end", engine) << oracle << 0;
            QTest::addRow("%s, stopped at the second yield", engine) << oracle << 2;
        }
    }
    void yieldStopsTheRead() {
        QFETCH(bool, oracle);
        QFETCH(int, stopAt);
        // Three full yield intervals plus 5 rows. Read to the end, the yield is called 3 times:
        // integer division drops the last 5 rows, which bring no call. Stopped at call 2, exactly
        // 2 * kRowsPerYield rows have been read.
        const int rows = 3 * SessionWork::kRowsPerYield + 5;
        int calls = 0;
        SessionWork::FirstColumnSink names;
        const SessionWork::Result result =
            query(oracle, numbers(oracle, rows), names, [&] { return ++calls != stopAt; });
        if (stopAt == 0) {
            QVERIFY(result.ok());
            QCOMPARE(result.rows, rows);
            QCOMPARE(calls, rows / SessionWork::kRowsPerYield);
        } else {
            QCOMPARE(result.end, SessionWork::End::Abandoned);
            QCOMPARE(result.rows, stopAt * SessionWork::kRowsPerYield);
            QCOMPARE(calls, stopAt);
        }
        QCOMPARE(names.names.size(), result.rows);
        // The last name equals the row count only if no row was skipped or repeated before the
        // stop.
        QCOMPARE(names.names.last(), QString::number(result.rows));
    }

    // SQLite fails on a row part way: the rows before it stay, and the engine says why.
    void sqliteReadStoppingPartWay() {
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        // For ids 1 and 2, (id = 3) is 0, so abs gets -9223372036854775807, which it can negate.
        // For id 3 the argument becomes -9223372036854775808, whose absolute value does not fit in
        // 64 bits, so SQLite raises an integer overflow on the third row.
        const SessionWork::Result result =
            query(false, "SELECT id, abs(-9223372036854775807 - (id = 3)) FROM emp", sink);
        // Stopped means a failure part way through a read, which differs from Failed, where
        // nothing is read.
        QCOMPARE(result.end, SessionWork::End::Stopped);
        QCOMPARE(result.rows, 2);
        QCOMPARE(store.rowCount(), 2);
        // A fresh connection repeats the same overflow, to get the code and message the engine
        // gives for it.
        platform::SqliteDatabase probe(mSandbox.dataFile("work.db"));
        QVERIFY(probe.connect());
        QVERIFY(!probe.execute("SELECT abs(-9223372036854775807 - 1)"));
        QCOMPARE(result.code, probe.errorCode());
        QCOMPARE(result.message, probe.errorMessage());
    }

    // Thousands of rows of engine texts (ASCII, other letters, NULL) go into the store unchanged.
    void sqliteManyRowsIntoTheStore() {
        const int rows = 4 * SessionWork::kRowsPerYield + 7;
        // Replaces the final SELECT of the CTE with three columns. For example, x = 15 gives
        // "Größe 15" and a NULL third cell, while x = 7 gives "row 7" and "49".
        const QString sql =
            numbers(false, rows)
                .replace("SELECT x FROM n",
                         "SELECT x, CASE WHEN x % 3 = 0 THEN 'Größe ' || x ELSE 'row ' || x END, "
                         "CASE WHEN x % 5 = 0 THEN NULL ELSE x * 7 END FROM n");
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        QVERIFY(query(false, sql, sink).ok());
        QCOMPARE(store.rowCount(), rows);
        for (int x = 1; x <= rows; ++x) {
            const QString name =
                (x % 3 == 0 ? QString::fromUtf8("Größe ") : QString("row ")) + QString::number(x);
            const QString note = x % 5 == 0 ? QString() : QString::number(x * 7);
            // Reports the first row that differs, with its stored cells, instead of a bare
            // mismatch.
            if (store.row(x - 1) != QStringList({QString::number(x), name, note}))
                QFAIL(qPrintable(QString("row %1: %2").arg(x).arg(store.row(x - 1).join('|'))));
        }
    }

    void sqliteCatalogueLists_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("binds");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("tables") << "SELECT tbl_name FROM sqlite_master WHERE type = 'table'" << QVariantList()
                                << QStringList{"EMP"};
        // The bound value contains a quote, so it must reach SQLite as a parameter and not as text
        // spliced into the SQL.
        QTest::newRow("bound name") << "SELECT name FROM emp WHERE name = ?" << QVariantList{"O'Brien"}
                                    << QStringList{"O'Brien"};
    }
    void sqliteCatalogueLists() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, binds);
        QFETCH(QStringList, names);
        const SessionWork::ListResult list =
            SQLiteWork::fetchList(*mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase(), sql, binds);
        QVERIFY(list.ok());
        QCOMPARE(list.names, names);
    }

    // A table's column names come without reading a row; a missing table is refused.
    void sqliteColumnNames() {
        auto& db = *mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
        // Only the names as declared in the seed's CREATE TABLE are expected; the test asks for no
        // row values.
        const SessionWork::ListResult columns = SQLiteWork::fetchColumnNames(db, "SELECT * FROM 'EMP'");
        QVERIFY(columns.ok());
        QCOMPARE(columns.names, (QStringList{"ID", "NAME", "NOTE"}));
        const SessionWork::ListResult missing = SQLiteWork::fetchColumnNames(db, "SELECT * FROM 'nope'");
        // An unknown table ends as Failed with SQLite's generic SQLITE_ERROR code.
        QCOMPARE(missing.end, SessionWork::End::Failed);
        QCOMPARE(missing.code, SQLITE_ERROR);
    }

    // The open refuses a file that is not there, and creates none.
    void sqliteOpenOfAMissingFile() {
        const QString path = mSandbox.dataFile("missing.db");
        // A database object is returned even on failure; it is not connected, the code is
        // SQLITE_CANTOPEN, and the path must still not exist afterwards.
        const SQLiteWork::Opened opened = SQLiteWork::open(path);
        QCOMPARE(opened.result.end, SessionWork::End::Failed);
        QCOMPARE(opened.result.code, SQLITE_CANTOPEN);
        QVERIFY(!opened.db->isConnected());
        QVERIFY(!QFile::exists(path));
    }

    // Catalogue rows by column label, in the order the labels give; a missing label is refused.
    void oracleRowsByLabel() {
        auto selected = OracleWork::select(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(),
                                           "SELECT id, name FROM emp WHERE name = ?", {"O'Brien"});
        QVERIFY(selected.rows);
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        // The labels set the order of the cells, so NAME comes before ID. The lower-case "id"
        // still finds the ID column, as the expected "O'Brien|2" shows.
        QVERIFY(OracleWork::readRows(*selected.rows, sink, {}, {"NAME", "id"}).ok());
        QCOMPARE(rowsOf(store), QStringList{"O'Brien|2"});
        // A second read on the same result set with a label that matches no column fails; nothing
        // new is expected in the store, which is compared before this call.
        QCOMPARE(OracleWork::readRows(*selected.rows, sink, {}, {"nothing"}).end, SessionWork::End::Failed);
    }

    // A dictionary row as name and value pairs, one per column.
    void oracleNameValuePairs() {
        auto selected = OracleWork::select(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(),
                                           "SELECT * FROM emp WHERE id = 1");
        QVERIFY(selected.rows);
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        // Each column becomes one stored row of name and value, so a row of three columns gives
        // three stored rows, and the NULL note becomes an empty value.
        const SessionWork::Result result = OracleWork::readNameValuePairs(*selected.rows, sink);
        QVERIFY(result.ok());
        QCOMPARE(result.rows, 1);
        QCOMPARE(rowsOf(store), (QStringList{"ID|1", "NAME|Ann", "NOTE|"}));
    }

    // A CLOB column read whole; NULL told apart; a value that is no CLOB stops the read.
    void oracleClobs() {
        const auto connection = mCodeBaseRdb_Oracle::GETpDBOracleConnection_1();
        auto selected = OracleWork::select(connection, "SELECT CAST(note AS CLOB) FROM emp ORDER BY id");
        QVERIFY(selected.rows);
        QStringList texts;
        // The isNull flag tells a NULL apart from an empty text; ORDER BY id puts row 1's NULL
        // note first.
        const auto collect = [&](const QString& text, bool isNull) { texts << (isNull ? "NULL" : text); };
        QVERIFY(OracleWork::readClobs(*selected.rows, collect).ok());
        QCOMPARE(texts, (QStringList{"NULL", "a;b", "<b>x</b>"}));
        auto numbersOnly = OracleWork::select(connection, "SELECT DBMS_RANDOM.VALUE FROM dual");
        QVERIFY(numbersOnly.rows);
        // DBMS_RANDOM.VALUE gives a number, not a CLOB, so the read ends as Stopped with a nonzero
        // code and a message.
        const SessionWork::Result wrong = OracleWork::readClobs(*numbersOnly.rows, collect);
        QCOMPARE(wrong.end, SessionWork::End::Stopped);
        QVERIFY(wrong.code != 0);
        QVERIFY(!wrong.message.isEmpty());
    }
};

VEMO_TEST_MAIN(TestSessionWork)
#include "tst_sessionwork.moc"
