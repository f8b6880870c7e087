// The SQLite database class with automatic commit off: which statements open a transaction, and
// that another connection to the file may write whenever none is open.
#include "TestMain.h"

#include "platform/SqliteDatabase.h"

#include <chrono>
#include <thread>

namespace {

struct Files {
    QTemporaryDir dir;
    QString path = dir.filePath("t.db");
    Files() {
        platform::SqliteDatabase setup(path);
        setup.createDatabaseFile();
        setup.execute("CREATE TABLE t (a INTEGER)");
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
    Files files;
    platform::SqliteDatabase writer(files.path);
    QVERIFY(writer.connect());
    writer.setAutoCommit(false);
    QVERIFY(writer.execute("INSERT INTO t VALUES (1)"));
    QVERIFY(!files.otherWrites());

    platform::SqliteDatabase waiting(files.path);
    waiting.setBusyTimeout(30000);
    QVERIFY(waiting.connect());
    bool committed = false;
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        committed = writer.commit();
    });
    const bool written = waiting.execute("INSERT INTO t VALUES (2)");
    committer.join();
    QVERIFY(committed);
    QVERIFY2(written, qPrintable(waiting.errorMessage()));
}

VEMO_QT_TEST_MAIN(TestSqliteDatabase)
#include "tst_sqlitedatabase.moc"
