// Transactions of the SQLite session on temporary database files, with a second connection playing
// another program: it writes while Vemo only reads, transaction statements run as written, and
// uncommitted changes are committed or rolled back as the user answers, never dropped in silence.
#include "MainControls.h"
#include "SqliteBusyWaits.h"
#include "SqliteSessionFixture.h"
#include "WorkWait.h"

#include "FailingDisk.h"
#include "FullDisk.h"

#include "core/Vemo.h"
#include "mainwindow/TransactionFlow.h"
#include "platform/Shapes.h"
#include "sessions/SessionMessages.h"
#include "sessions/SqliteSession.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <optional>

#include <sqlite3.h>

using namespace sqlitetest;

namespace {

const QString kWritten = QStringLiteral("written");
const QString kLocked = QStringLiteral("database is locked");
const QString kQuestionText = QStringLiteral("The Session Holds Changes That Are Not Committed ...\n"
                                             "Commit Them or Roll Them Back Before the Session Closes?");
const QStringList kButtons{"Commit", "Roll Back", "Cancel"};
enum Answer { Commit, RollBack, Cancel, NoQuestion };

// The other program: a connection of its own that writes at once, never waiting for a lock.
QString otherWrites(const QString& file) {
    platform::SqliteDatabase other(file);
    if (!other.connect())
        return other.errorMessage();
    return other.execute("INSERT INTO t VALUES (99, 'other', NULL)") ? kWritten : other.errorMessage();
}

// The first cell of a query, as the other program reads the file.
QString otherReads(const QString& file, const QString& sql) {
    platform::SqliteDatabase other(file);
    if (!other.connect())
        return other.errorMessage();
    auto rows = other.select(sql);
    return rows ? rows->idxText(1) : other.errorMessage();
}

// The other program in the middle of reading the file: it holds a shared lock until it stops.
struct OtherReader {
    platform::SqliteDatabase db;
    std::unique_ptr<platform::SqliteStatement> statement;
    explicit OtherReader(const QString& file) : db(file) {
        if (db.connect())
            statement = db.prepare("select * from t");
    }
    bool reading() const { return statement && statement->step() == 1; }
    void stop() { statement.reset(); }
};

QString rowsWithId4(const QString& file) {
    return otherReads(file, "select count(*) from t where id = 4");
}

// The commands of a script: its parts between semicolons that hold more than blanks.
int commandsIn(const QString& script) {
    int commands = 0;
    for (const QString& part : script.split(';'))
        commands += part.trimmed().isEmpty() ? 0 : 1;
    return commands;
}

// One step of what the user does in Vemo: "connect", "query:" or "script:" and a text, "table"
// (the first table of the overview chosen), "commit", "rollback", "disconnect" (its question
// answered as the case set). Each step checks that it had its effect.
void act(SqliteFixture& s, const QString& step) {
    const QString text = step.section(':', 1);
    if (step == "connect") {
        s.connect();
    } else if (step.startsWith("query:")) {
        s.runQuery(text);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ui(s.w).lstResults()->ListCount(), firstColumnIn(s.file, text).size());
    } else if (step.startsWith("script:")) {
        s.runQuery(text);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ui(s.w).lstResults()->Heading(-1), QString("Command\tResult"));
        QCOMPARE(ui(s.w).lstResults()->ListCount(), commandsIn(text));
    } else if (step == "table") {
        s.chooseTable(0);
    } else if (step == "commit" || step == "rollback") {
        QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
        if (step == "commit")
            testsupport::press(ui(s.w).pilCommit());
        else
            testsupport::press(ui(s.w).pilRollback());
        QVERIFY(testsupport::waitForWork());
        QVERIFY(!mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    } else if (step == "disconnect") {
        testsupport::press(ui(s.w).pilDisconnect());
        QVERIFY(testsupport::waitForWork());
        QVERIFY(!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
        QVERIFY(s.w->lampIsRed());
    } else {
        QFAIL(qPrintable("no such step: " + step));
    }
}

QStringList questionsAsked(const testsupport::DialogRecorder& dialogs) {
    QStringList asked;
    for (const auto& entry : dialogs.entries) {
        if (entry.kind != "choose")
            continue;
        asked << entry.heading;
        if (entry.text != kQuestionText || entry.buttons != kButtons ||
            entry.icon != platform::MessageIcon::Caution)
            asked << "unexpected wording";
    }
    return asked;
}

// Each command's outcome in the script grid: "ok" or "failed".
QStringList outcomes(const platform::ListBox* grid) {
    QStringList got;
    for (int row = 0; row < grid->ListCount(); ++row)
        got << (grid->Cell(row, 1).contains(QRegularExpression("^(Command|Query) Executed Successfully"))
                    ? "ok"
                    : "failed");
    return got;
}

} // namespace

class TestSqliteTransactions : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void otherProgramWritesWhileVemoReads_data();
    void otherProgramWritesWhileVemoReads();
    void transactionStatementsRunAsWritten_data();
    void transactionStatementsRunAsWritten();
    void commitAndRollback();
    void textKeptAsTyped();
    void uncommittedChangesQuestion_data();
    void uncommittedChangesQuestion();
    void refusedCommitIsShownAndKept();
    void commitRefusedByAFullDisk();
    void failingDiskIsNoInvalidStatement_data();
    void failingDiskIsNoInvalidStatement();
    void disconnectWaitsForALockWithoutFreezing();
    void commitRefusedWhileAnotherProgramReads();
    void commitWaitingForALockIsNotKnown();
};

void TestSqliteTransactions::otherProgramWritesWhileVemoReads_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("other");
    const QString insert = "script:insert into t values (4,'d',null)";
    QTest::newRow("after connect") << QStringList{"connect"} << kWritten;
    QTest::newRow("while a query result shows")
        << QStringList{"connect", "query:select * from t"} << kWritten;
    QTest::newRow("after a table's columns and indexes") << QStringList{"connect", "table"} << kWritten;
    QTest::newRow("after a script of reads")
        << QStringList{"connect", "script:pragma table_info(t); select 1"} << kWritten;
    QTest::newRow("after a refused write")
        << QStringList{"connect", "script:insert into t values (abs(-9223372036854775807 - 1), 2, 3)"}
        << kWritten;
    QTest::newRow("while a write is not committed") << QStringList{"connect", insert} << kLocked;
    QTest::newRow("after Commit") << QStringList{"connect", insert, "commit"} << kWritten;
    QTest::newRow("after Rollback") << QStringList{"connect", insert, "rollback"} << kWritten;
    QTest::newRow("after Disconnect with Commit") << QStringList{"connect", insert, "disconnect"} << kWritten;
}

void TestSqliteTransactions::otherProgramWritesWhileVemoReads() {
    QFETCH(QStringList, steps);
    QFETCH(QString, other);
    SqliteFixture s;
    s.box.dialogs.choices = {Commit};
    for (const QString& step : steps) {
        act(s, step);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(otherWrites(s.file), other);
}

void TestSqliteTransactions::transactionStatementsRunAsWritten_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("outcomes");
    QTest::addColumn<bool>("pending");     // Vemo holds uncommitted changes afterwards
    QTest::addColumn<QString>("otherSql"); // what the other program then reads
    QTest::addColumn<QString>("otherSees");
    const QString row4 = "select count(*) from t where id = 4";
    const QString insert = "insert into t values (4,'d',null)";
    QTest::newRow("BEGIN and COMMIT")
        << "BEGIN; " + insert + "; COMMIT" << QStringList{"ok", "ok", "ok"} << false << row4 << "1";
    QTest::newRow("BEGIN TRANSACTION and ROLLBACK") << "begin transaction; " + insert + "; rollback"
                                                    << QStringList{"ok", "ok", "ok"} << false << row4 << "0";
    QTest::newRow("SAVEPOINT and RELEASE")
        << "SAVEPOINT a; " + insert + "; RELEASE a" << QStringList{"ok", "ok", "ok"} << false << row4 << "1";
    QTest::newRow("ROLLBACK TO keeps the earlier change")
        << insert + "; SAVEPOINT a; insert into t values (5,'e',null); ROLLBACK TO a"
        << QStringList{"ok", "ok", "ok", "ok"} << true << row4 << "0";
    QTest::newRow("VACUUM") << "VACUUM" << QStringList{"ok"} << false << row4 << "0";
    QTest::newRow("VACUUM after an uncommitted change is the engine's refusal")
        << insert + "; VACUUM" << QStringList{"ok", "failed"} << true << row4 << "0";
    // Alone it would run as a query (it returns a row): here it is a script's command.
    QTest::newRow("journal mode pragma") << "PRAGMA journal_mode = WAL; PRAGMA foreign_keys = ON"
                                         << QStringList{"ok", "ok"} << false << "pragma journal_mode"
                                         << "wal";
}

void TestSqliteTransactions::transactionStatementsRunAsWritten() {
    QFETCH(QString, script);
    QFETCH(QStringList, outcomes);
    QFETCH(bool, pending);
    QFETCH(QString, otherSql);
    QFETCH(QString, otherSees);
    SqliteFixture s;
    s.connect();
    s.runQuery(script);
    QCOMPARE(::outcomes(ui(s.w).lstResults()), outcomes);
    const QStringList shown = s.box.dialogs.messages();
    QCOMPARE(shown.size(), int(outcomes.count("failed")));
    if (!shown.isEmpty())
        QVERIFY2(shown.first().endsWith("\nMessage: cannot VACUUM from within a transaction"),
                 qPrintable(shown.first()));
    QCOMPARE(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges(), pending);
    QCOMPARE(otherReads(s.file, otherSql), otherSees);
}

void TestSqliteTransactions::commitAndRollback() {
    SqliteFixture s;
    s.connect();
    s.runQuery("insert into t values (7,'g',null)");
    testsupport::press(ui(s.w).pilRollback());
    QVERIFY(testsupport::waitForWork());
    s.runQuery("select * from t where id = 7");
    QCOMPARE(ui(s.w).lstResults()->ListCount(), 0);
    s.runQuery("insert into t values (8,'h',null)");
    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(otherReads(s.file, "select count(*) from t where id = 8"), QString("1"));
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

// Tabs and line ends reach the file as typed: in a string literal, and as a table's indentation.
void TestSqliteTransactions::textKeptAsTyped() {
    SqliteFixture s;
    s.connect();
    s.runQuery("create table u (\n\tx text\n);\ninsert into u values ('a\tb');\n");
    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(otherReads(s.file, "select sql from sqlite_master where name = 'u'"),
             QString("CREATE TABLE u (\n\tx text\n)"));
    QCOMPARE(otherReads(s.file, "select x from u"), QString("a\tb"));
}

void TestSqliteTransactions::uncommittedChangesQuestion_data() {
    QTest::addColumn<QString>("action"); // what closes the session
    QTest::addColumn<int>("answer");
    for (const char* action : {"Connect", "change of kind", "Disconnect", "closing the window"}) {
        QTest::addRow("%s, nothing pending", action) << action << int(NoQuestion);
        QTest::addRow("%s, Commit", action) << action << int(Commit);
        QTest::addRow("%s, Roll Back", action) << action << int(RollBack);
        QTest::addRow("%s, Cancel", action) << action << int(Cancel);
    }
}

void TestSqliteTransactions::uncommittedChangesQuestion() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    SqliteFixture s;
    s.connect();
    s.runQuery(answer == NoQuestion ? "select * from t" : "insert into t values (4,'d',null)");
    s.box.dialogs.clear();
    s.box.dialogs.choices = {answer};
    std::optional<bool> taken;

    if (action == "Connect")
        testsupport::press(ui(s.w).pilConnect());
    else if (action == "change of kind")
        s.w->sListSelected("Oracle 9i/10g/11g", "Database Overview", 1,
                           [&taken](bool chosen) { taken = chosen; });
    else if (action == "Disconnect")
        testsupport::press(ui(s.w).pilDisconnect());
    else
        s.w->close();
    QVERIFY(testsupport::waitForClose());
    QVERIFY(testsupport::waitForWork());
    if (action == "change of kind")
        QCOMPARE(taken, std::optional<bool>(answer != Cancel));

    QCOMPARE(questionsAsked(s.box.dialogs),
             answer == NoQuestion ? QStringList{} : QStringList{"Uncommitted Changes ..."});
    QCOMPARE(s.box.dialogs.messages(), QStringList{});
    QCOMPARE(rowsWithId4(s.file), QString(answer == Commit ? "1" : "0"));
    QCOMPARE(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges(), answer == Cancel);
    // The file is free for the other program unless the user kept the changes.
    QCOMPARE(otherWrites(s.file), answer == Cancel ? kLocked : kWritten);

    const bool kept = answer == Cancel;
    if (action == "closing the window") {
        if (kept)
            QVERIFY(s.w && s.w->isVisible());
        else
            QTRY_VERIFY(!s.w);
        return;
    }
    const bool open = kept || action == "Connect";
    QCOMPARE(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus(), open);
    QCOMPARE(ui(s.w).dbStat1()->FillColor().name(), QString(open ? "#66ff66" : "#ff0000"));
    if (action == "change of kind")
        QCOMPARE(s.w->GETpCurrentDBType(), QString(kept ? "SQLite" : "Oracle 9i/10g/11g"));
}

// A commit the engine refuses (a deferred foreign key) is shown with its code and message; the
// transaction stays, so that the user may mend it and commit again, and a Disconnect that meets
// the same refusal keeps the session open.
void TestSqliteTransactions::refusedCommitIsShownAndKept() {
    SqliteFixture s;
    {
        platform::SqliteDatabase setup(s.file);
        QVERIFY(setup.connect());
        QVERIFY(setup.execute("CREATE TABLE p (id INTEGER PRIMARY KEY)"));
        QVERIFY(
            setup.execute("CREATE TABLE c (pid INTEGER REFERENCES p (id) DEFERRABLE INITIALLY DEFERRED)"));
    }
    s.connect();
    s.runQuery("PRAGMA foreign_keys = ON; insert into c values (7)");
    QCOMPARE(outcomes(ui(s.w).lstResults()), (QStringList{"ok", "ok"}));
    const QString refusal =
        "Warning:  Could Not Commit ...\nCode: 19\nMessage: FOREIGN KEY constraint failed";

    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(s.box.dialogs.messages(), QStringList{refusal});
    QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());

    s.box.dialogs.clear();
    s.box.dialogs.choices = {Commit};
    const QString status = ui(s.w).sttInfo()->text();
    testsupport::press(ui(s.w).pilDisconnect());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(questionsAsked(s.box.dialogs), QStringList{"Uncommitted Changes ..."});
    QCOMPARE(s.box.dialogs.messages(), QStringList{refusal});
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    QCOMPARE(ui(s.w).dbStat1()->FillColor().name(), QString("#66ff66"));
    QCOMPARE(ui(s.w).sttInfo()->text(), status);

    s.box.dialogs.clear();
    s.runQuery("insert into p values (7)");
    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(s.box.dialogs.messages(), QStringList{});
    QVERIFY(!mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    QCOMPARE(otherReads(s.file, "select count(*) from c"), QString("1"));
}

// A disk that refuses the commit's writes: the engine rolls the transaction back itself. The user is
// told that the changes are lost, and nothing pretends they are still there to commit or settle.
void TestSqliteTransactions::commitRefusedByAFullDisk() {
    SqliteFixture s;
    s.connect();
    s.runQuery("insert into t with recursive n(i) as (select 1 union all select i + 1 from n where i < 200) "
               "select 100 + i, hex(randomblob(3000)), null from n");
    QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    s.box.dialogs.clear();
    {
        testsupport::FullDisk full(QFileInfo(s.file).size());
        testsupport::press(ui(s.w).pilCommit());
        QVERIFY(testsupport::waitForWork());
    }
    const QStringList shown = s.box.dialogs.messages();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith("Warning:  Could Not Commit ...\nCode: "), qPrintable(shown[0]));
    QVERIFY2(shown[0].endsWith("\nThe Database Rolled the Changes Back Itself: They Are Lost and Nothing is "
                               "Left to Commit ..."),
             qPrintable(shown[0]));
    QVERIFY(!mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    QCOMPARE(otherReads(s.file, "select count(*) from t where id > 100"), QString("0"));

    // Commit again, and Disconnect, say nothing more: there is nothing left to settle.
    s.box.dialogs.clear();
    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    testsupport::press(ui(s.w).pilDisconnect());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(s.box.dialogs.entries.size(), 0);
    QVERIFY(!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
}

namespace {
// The warnings shown, but the local store's: the query page reads its scripts from the store, which
// lies on the same failing disk.
QStringList statementWarnings(const SqliteFixture& s) {
    QStringList shown = s.box.dialogs.messages();
    shown.removeIf(
        [](const QString& text) { return text.startsWith("Warning:  Could Not Connect to Local Cache "); });
    return shown;
}
} // namespace

// A disk that fails under the commit and under what follows: the refused commit leaves no success on
// the status line, and valid statements are not called invalid: the warning says that the database
// could not be written (or read, for a query), with the engine's code and message. Once the disk
// works again, so do the same statements.
void TestSqliteTransactions::failingDiskIsNoInvalidStatement_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("I/O error") << SQLITE_IOERR_WRITE << "Code: 10\nMessage: disk I/O error";
    QTest::newRow("full disk") << SQLITE_FULL << "Code: 13\nMessage: database or disk is full";
}

void TestSqliteTransactions::failingDiskIsNoInvalidStatement() {
    QFETCH(int, failure);
    QFETCH(QString, reason);
    testsupport::FailingDisk::sInstall();
    SqliteFixture s;
    s.connect();
    // A table made in the transaction: its refused commit makes the engine read the schema anew.
    s.runQuery("insert into t values (10, 'ten', null); create table u (x)");
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("All Commands Executed Successfully ..."));
    s.box.dialogs.clear();
    {
        testsupport::FailingDisk disk(failure);
        testsupport::press(ui(s.w).pilCommit());
        QVERIFY(testsupport::waitForWork());
        QCOMPARE(s.box.dialogs.messages().size(), 1);
        QVERIFY2(s.box.dialogs.messages()[0].startsWith("Warning:  Could Not Commit ...\n" + reason),
                 qPrintable(s.box.dialogs.messages()[0]));
        QCOMPARE(ui(s.w).sttInfo()->text(), TransactionFlow::kCommitRefusedStatus);
    }
    {
        // The schema is read anew, from a disk that now fails reads too.
        testsupport::FailingDisk disk(failure, true);
        s.box.dialogs.clear();
        s.runQuery("select * from t");
        QCOMPARE(statementWarnings(s), QStringList{SessionMessages::kNotRead + "\n" + reason});

        s.box.dialogs.clear();
        s.runQuery("insert into t values (11, 'eleven', null)");
        QCOMPARE(statementWarnings(s), QStringList{SessionMessages::kNotWritten + "\n" + reason});
        QCOMPARE(ui(s.w).sttInfo()->text(), QString("0 / 1 Commands Executed Successfully ..."));
    }
    s.box.dialogs.clear();
    s.runQuery("insert into t values (11, 'eleven', null)");
    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(s.box.dialogs.messages(), QStringList{});
    QCOMPARE(otherReads(s.file, "select count(*) from t where id = 11"), QString("1"));
}

// Another program reading the file keeps Vemo's commit waiting for the busy timeout; then it is
// refused, shown, keeps other programs from reading until it ends, and can be tried again once the
// other program is done; the status line then says that it was committed.
void TestSqliteTransactions::commitRefusedWhileAnotherProgramReads() {
    SqliteFixture s;
    s.connect();
    s.runQuery("insert into t values (4,'d',null)");
    OtherReader reader(s.file);
    QVERIFY(reader.reading());

    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(s.box.dialogs.messages(),
             QStringList{"Warning:  Could Not Commit ...\nCode: 5\nMessage: " + kLocked});
    QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    QCOMPARE(ui(s.w).sttInfo()->text(), TransactionFlow::kCommitRefusedStatus);

    reader.stop();
    // Until the commit is tried again (or rolled back), the lock it waited with keeps every new
    // reader out, as the README says.
    QCOMPARE(otherReads(s.file, "select count(*) from t"), kLocked);
    s.box.dialogs.clear();
    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(s.box.dialogs.messages(), QStringList{});
    QCOMPARE(rowsWithId4(s.file), QString("1"));
    // The status line follows the last outcome, not the refusal before it.
    QCOMPARE(ui(s.w).sttInfo()->text(), TransactionFlow::kCommittedStatus);
}

// Disconnect's commit waits for another program's lock on the session's thread: the window goes on
// answering (its timers run) for the whole wait, and the refusal keeps the session and its changes.
void TestSqliteTransactions::disconnectWaitsForALockWithoutFreezing() {
    SqliteFixture s;
    s.connect();
    s.runQuery("insert into t values (4,'d',null)");
    OtherReader reader(s.file);
    QVERIFY(reader.reading());
    s.box.dialogs.clear();
    s.box.dialogs.choices = {Commit};

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    testsupport::press(ui(s.w).pilDisconnect());
    QVERIFY(testsupport::waitForWork());
    ticker.stop();

    QCOMPARE(questionsAsked(s.box.dialogs), QStringList{"Uncommitted Changes ..."});
    QCOMPARE(s.box.dialogs.messages(),
             QStringList{"Warning:  Could Not Commit ...\nCode: 5\nMessage: " + kLocked});
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks))); // the wait is the busy timeout, 3 s
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
}

// While a Commit waits for another program's lock, whether the changes are committed is not known:
// what a stop or a close says then reads this. A refusal leaves them pending again.
void TestSqliteTransactions::commitWaitingForALockIsNotKnown() {
    testsupport::SqliteBusyWaits busyWaits;
    SqliteFixture s;
    s.connect();
    s.runQuery("insert into t values (4,'d',null)");
    QCOMPARE(SqliteSession::current().changes(), Session::Changes::Pending);
    OtherReader reader(s.file);
    QVERIFY(reader.reading());

    testsupport::press(ui(s.w).pilCommit());
    QTRY_VERIFY_WITH_TIMEOUT(busyWaits.count() > 0, 120000);
    QCOMPARE(SqliteSession::current().changes(), Session::Changes::NotKnown);
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(SqliteSession::current().changes(), Session::Changes::Pending);
}

VEMO_TEST_MAIN(TestSqliteTransactions)
#include "tst_sqlitetransactions.moc"
