// The SQLite database class with automatic commit off: which statements open a transaction, and
// that another connection to the file may write whenever none is open.
#include "SqliteBusyWaits.h"
#include "TestMain.h"

#include "platform/SqliteDatabase.h"

#include <QDeadlineTimer>

#include <atomic>
#include <thread>

namespace {

struct Files {
    QTemporaryDir dir;
    QString path = dir.filePath("t.db");
    Files() {
        platform::SqliteDatabase setup(path);
        QVERIFY2(setup.createDatabaseFile(), qPrintable(setup.errorMessage()));
        QVERIFY2(setup.execute("CREATE TABLE t (a INTEGER)"), qPrintable(setup.errorMessage()));
    }
    // Another connection writes at once, never waiting for a lock.
    bool otherWrites() const {
        platform::SqliteDatabase other(path);
        return other.connect() && other.execute("INSERT INTO t VALUES (99)");
    }
};

} // namespace

class TestSqliteDatabase : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void transactionBegins_data();
    void transactionBegins();
    void busyTimeoutWaitsForTheOtherWriter();
    void executeRunsEveryStatement_data();
    void executeRunsEveryStatement();
    void rowsOfStatements_data();
    void rowsOfStatements();
};

void TestSqliteDatabase::transactionBegins_data() {
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<bool>("open"); // a transaction with changes is open afterwards
    QTest::newRow("a query") << QStringList{"SELECT * FROM t"} << false;
    QTest::newRow("an insert") << QStringList{"INSERT INTO t VALUES (1)"} << true;
    QTest::newRow("a definition") << QStringList{"CREATE TABLE u (b)"} << true;
    QTest::newRow("a refused write") << QStringList{"INSERT INTO t VALUES (abs(-9223372036854775807 - 1))"}
                                     << false;
    QTest::newRow("a refused write after a change")
        << QStringList{"INSERT INTO t VALUES (1)", "INSERT INTO t VALUES (abs(-9223372036854775807 - 1))"}
        << true;
    QTest::newRow("BEGIN and COMMIT as written")
        << QStringList{"BEGIN", "INSERT INTO t VALUES (1)", "COMMIT"} << false;
    QTest::newRow("SAVEPOINT and RELEASE")
        << QStringList{"SAVEPOINT s", "INSERT INTO t VALUES (1)", "RELEASE s"} << false;
    QTest::newRow("VACUUM") << QStringList{"VACUUM"} << false;
    QTest::newRow("a pragma after a comment") << QStringList{"/* wal */ PRAGMA journal_mode = WAL"} << false;
    QTest::newRow("a read, then a write in the same text")
        << QStringList{"SELECT * FROM t; INSERT INTO t VALUES (1)"} << true;
    QTest::newRow("reads only, in one text") << QStringList{"SELECT 1; SELECT * FROM t"} << false;
    QTest::newRow("a write and its commit in one text")
        << QStringList{"INSERT INTO t VALUES (1); COMMIT"} << false;
    QTest::newRow("a write after a commit in one text")
        << QStringList{"INSERT INTO t VALUES (1); COMMIT; INSERT INTO t VALUES (2)"} << true;
    QTest::newRow("VACUUM after a commit and an empty statement")
        << QStringList{"INSERT INTO t VALUES (1); COMMIT;; VACUUM"} << false;
    QTest::newRow("a refused write after a read in one text")
        << QStringList{"SELECT 1; INSERT INTO t VALUES (abs(-9223372036854775807 - 1))"} << false;
    QTest::newRow("a refused write after a change in one text")
        << QStringList{"INSERT INTO t VALUES (1); INSERT INTO t VALUES (abs(-9223372036854775807 - 1))"}
        << true;
}

void TestSqliteDatabase::transactionBegins() {
    QFETCH(QStringList, statements);
    QFETCH(bool, open);
    Files files;
    platform::SqliteDatabase db(files.path);
    QVERIFY(db.connect());
    db.setAutoCommit(false);
    for (int i = 0; i < statements.size(); ++i) {
        const bool ran = db.execute(statements[i]);
        // Only the statements meant to fail do.
        QCOMPARE(ran, !statements[i].contains("abs("));
    }
    QCOMPARE(db.hasUncommittedChanges(), open);
    QCOMPARE(files.otherWrites(), !open);
    QVERIFY(db.rollback());
    QVERIFY(!db.hasUncommittedChanges());
    QVERIFY(files.otherWrites());
}

// A connection with a busy timeout waits for another writer's commit instead of failing at once.
void TestSqliteDatabase::busyTimeoutWaitsForTheOtherWriter() {
    testsupport::SqliteBusyWaits busyWaits;
    Files files;
    platform::SqliteDatabase writer(files.path);
    QVERIFY(writer.connect());
    writer.setAutoCommit(false);
    // Its commit may meet the waiting connection's lock of a moment between two tries.
    writer.setBusyTimeout(30000);
    QVERIFY(writer.execute("INSERT INTO t VALUES (1)"));
    QVERIFY(!files.otherWrites());

    platform::SqliteDatabase waiting(files.path);
    waiting.setBusyTimeout(30000);
    QVERIFY(waiting.connect());
    std::atomic<bool> met{false};
    bool committed = false;
    std::thread committer([&] {
        // The commit comes once the waiting connection met the lock and waits for it.
        const QDeadlineTimer deadline(30000);
        while (busyWaits.count() == 0 && !deadline.hasExpired())
            std::this_thread::yield();
        met = busyWaits.count() > 0;
        committed = writer.commit();
    });
    const bool written = waiting.execute("INSERT INTO t VALUES (2)");
    committer.join();
    QVERIFY(met);
    QVERIFY(committed);
    QVERIFY2(written, qPrintable(waiting.errorMessage()));
}

void TestSqliteDatabase::executeRunsEveryStatement_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");  // the values in t afterwards, in order
    QTest::addColumn<QString>("error"); // the engine's message, empty when all ran
    QTest::newRow("two inserts") << "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)"
                                 << "1,2"
                                 << "";
    QTest::newRow("empty statements, a comment and line ends")
        << "INSERT INTO t VALUES (1);;\n ; INSERT INTO t VALUES (2); -- done\n"
        << "1,2"
        << "";
    QTest::newRow("quotes and semicolons in bracketed names")
        << "CREATE TABLE [o'k](a); INSERT INTO [o'k] VALUES(1); INSERT INTO [o'k] VALUES(2); "
           "CREATE TABLE [r;s](a); INSERT INTO t SELECT a FROM [o'k]; INSERT INTO t SELECT count(*) FROM "
           "[r;s]"
        << "0,1,2"
        << "";
    QTest::newRow("a failing second statement stops the text")
        << "INSERT INTO t VALUES (1); INSERT INTO nowhere VALUES (2); INSERT INTO t VALUES (3)"
        << "1"
        << "no such table: nowhere";
    QTest::newRow("an unfinished second statement") << "INSERT INTO t VALUES (1); INSERT INTO t"
                                                    << "1"
                                                    << "incomplete input";
}

// Every statement of a text runs in turn; the first that fails ends the text with its reason.
void TestSqliteDatabase::executeRunsEveryStatement() {
    QFETCH(QString, text);
    QFETCH(QString, rows);
    QFETCH(QString, error);
    Files files;
    platform::SqliteDatabase db(files.path);
    QVERIFY(db.connect());
    QCOMPARE(db.execute(text), error.isEmpty());
    QCOMPARE(db.errorMessage(), error);
    QCOMPARE(db.errorCode(), error.isEmpty() ? 0 : 1); // SQLITE_ERROR
    const auto values = db.select("SELECT group_concat(a) FROM (SELECT a FROM t ORDER BY a)");
    QVERIFY(values);
    QCOMPARE(values->idxText(1), rows);
}

void TestSqliteDatabase::rowsOfStatements_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("columns");  // resultColumns(): -1 when it does not prepare
    QTest::addColumn<int>("returned"); // rowsReturned() after execute(): -1 when no statement returns rows
    QTest::newRow("insert") << "INSERT INTO t VALUES (5)" << 0 << -1;
    QTest::newRow("select of no rows") << "SELECT a FROM t WHERE a < 0" << 1 << 0;
    QTest::newRow("values") << "VALUES (1, 2), (3, 4)" << 2 << 2;
    QTest::newRow("pragma table_info") << "PRAGMA table_info(t)" << 6 << 1;
    QTest::newRow("insert returning") << "INSERT INTO t VALUES (6) RETURNING a" << 1 << 1;
    QTest::newRow("comment first") << "/* n */ -- m\nSELECT 1" << 1 << 1;
    QTest::newRow("only the first statement is asked") << "INSERT INTO t VALUES (7); SELECT 1" << 0 << 1;
    QTest::newRow("no statement") << "-- nothing" << 0 << -1;
    QTest::newRow("refused") << "SELECT * FROM nowhere" << -1 << -1;
}

// Whether a statement returns rows, asked of the engine without running it (no transaction begins,
// so that another program may still write); and the rows a text's statements returned when run.
void TestSqliteDatabase::rowsOfStatements() {
    QFETCH(QString, sql);
    QFETCH(int, columns);
    QFETCH(int, returned);
    Files files;
    platform::SqliteDatabase db(files.path);
    QVERIFY(db.connect());
    db.setAutoCommit(false);
    QCOMPARE(db.resultColumns(sql), columns);
    QVERIFY(!db.transactionOpen());
    QVERIFY(files.otherWrites());
    if (columns < 0)
        return;
    QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
    QCOMPARE(db.rowsReturned(), returned);
}

VEMO_QT_TEST_MAIN(TestSqliteDatabase)
#include "tst_sqlitedatabase.moc"
