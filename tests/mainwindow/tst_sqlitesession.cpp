// The SQLite session end to end on temporary database files: connecting, the catalogue lists,
// running queries and scripts, with what the user sees.
#include "StopAndWait.h"
#include "MainControls.h"
#include "SqliteSessionFixture.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/ListBox.h"
#include "platform/Shapes.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"
#include "sessions/BlockSink.h"
#include "sessions/SessionRunner.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "windows/wSQLHistory.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace sqlitetest;

namespace {

// Fills the file with a table of `rows` rows whose texts mix plain ASCII, other letters and NULLs,
// and returns what the grid must show for each row (nothing, and the case fails, when it could not).
QStringList makeBigTable(const QString& file, int rows) {
    platform::SqliteDatabase db(file);
    QStringList shown;
    const bool made = [&] {
        if (!db.connect() || !db.execute("CREATE TABLE big (id INTEGER, name TEXT, note TEXT)"))
            return false;
        db.setAutoCommit(false);
        for (int i = 1; i <= rows; ++i) {
            const QString name =
                i % 3 ? QString("name %1").arg(i) : QString::fromUtf8("Größe %1 日本").arg(i);
            const QVariant note = i % 5 ? QVariant(QString("n%1").arg(i * 7)) : QVariant();
            if (!db.execute("INSERT INTO big VALUES (?, ?, ?)", {i, name, note}))
                return false;
            shown << QString("%1|%1|%2|%3").arg(i).arg(name, note.toString());
        }
        return db.commit();
    }();
    if (!made)
        QTest::qFail(qPrintable("the big table was not made: " + db.errorMessage()), __FILE__, __LINE__);
    return made ? shown : QStringList();
}

// A cell with its execution time said as [Ns], whatever the seconds were.
QString withoutSeconds(QString cell) {
    return cell.replace(QRegularExpression("\\[\\d+s\\]"), "[Ns]");
}

} // namespace

class TestSqliteSession : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void connectFillsTheCatalogue();
    void connectFailures_data();
    void connectFailures();
    void tableSelectionShowsColumnsAndIndexes_data();
    void tableSelectionShowsColumnsAndIndexes();
    void listsKeepTheirRowsAfterDisconnect();
    void query_data();
    void query();
    void failingQueryShowsItsReason();
    void failureToldWithoutTheLastStatus_data();
    void failureToldWithoutTheLastStatus();
    void script_data();
    void script();
    void statementsThatReturnRows_data();
    void statementsThatReturnRows();
    void executeWithoutSessionDoesNothing();
    void manyRowsReachTheGrid();
    void queryStoppingPartWay();
    void endlessQueryStopsAtTheBound_data();
    void endlessQueryStopsAtTheBound();
    void closingTheWindowWhileAFillYields_data();
    void closingTheWindowWhileAFillYields();
    void fillLeftToItsThreadStops();
    void reconnectSharesNothingWithWorkLeftBehind();
    void refusedStartSaysSo();
};

void TestSqliteSession::connectFillsTheCatalogue() {
    SqliteFixture s;
    s.connect();
    QVERIFY(s.box.dialogs.entries.isEmpty());
    QCOMPARE(ui(s.w).dbStat1()->FillColor().name(), QString("#66ff66"));
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("Database Schemas Retrieved Successfully ..."));
    QVERIFY(ui(s.w).proBar1()->isHidden());
    QCOMPARE(rowsOf(ui(s.w).lstTables2()), QStringList({"t", "O'Brien's"}));
    QCOMPARE(rowsOf(ui(s.w).lstIndexes2()), QStringList({"t_name", "obi"}));
    QCOMPARE(s.history(), QStringList({"SELECT name FROM sqlite_master WHERE type = 'index'",
                                       "SELECT tbl_name FROM sqlite_master WHERE type = 'table'"}));
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
}

void TestSqliteSession::connectFailures_data() {
    QTest::addColumn<QString>("path"); // relative to the data folder; "" for an empty path
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("messages"); // "{}" stands for the file's full path
    const QString failed = "Could Not Connect to the Database ...";
    QTest::newRow("empty path")
        << "" << QByteArray()
        << QStringList{"Insufficient Information to Logon ...\nPlease Check Your Stored Server "
                       "Settings ..."};
    QTest::newRow("missing file is not created")
        << "missing.db" << QByteArray()
        << QStringList{"Warning:  Could Not Connect to SQLite (3) ...\nThe File Does Not Exist: {}\nCode: "
                       "14\nMessage: unable to open database file",
                       failed};
    QTest::newRow("file in a missing folder")
        << "gone/missing.db" << QByteArray()
        << QStringList{"Warning:  Could Not Connect to SQLite (3) ...\nThe File Does Not Exist: {}\nCode: "
                       "14\nMessage: unable to open database file",
                       failed};
    QTest::newRow("not a database")
        << "junk.db" << QByteArray(4096, 'j')
        << QStringList{"Warning:  Could Not Connect to SQLite (3) ...\nCode: 26\nMessage: "
                       "file is not a database",
                       failed};
}

void TestSqliteSession::connectFailures() {
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, messages);
    SqliteFixture s;
    s.connect();
    testsupport::press(ui(s.w).pilDisconnect());
    testsupport::waitForWork();
    s.box.dialogs.clear();
    const QString status = ui(s.w).sttInfo()->text();
    if (!content.isEmpty())
        s.box.writeDataFile(path, content);
    s.connectTo(path.isEmpty() ? QString() : s.box.dataFile(path));
    messages.replaceInStrings("{}", s.box.dataFile(path));
    QCOMPARE(s.box.dialogs.messages(), messages);
    if (path.isEmpty()) {
        QCOMPARE(ui(s.w).sttInfo()->text(), status);
        return;
    }
    QCOMPARE(ui(s.w).dbStat1()->FillColor().name(), QString("#ff0000"));
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("You are Not Connected to the Database ..."));
    QVERIFY(ui(s.w).proBar1()->isHidden());
    QVERIFY(!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    QCOMPARE(QFile::exists(s.box.dataFile(path)), !content.isEmpty());
    // The lists keep the last file's names.
    QCOMPARE(ui(s.w).lstTables2()->ListCount(), 2);
}

void TestSqliteSession::tableSelectionShowsColumnsAndIndexes_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("indexes");
    QTest::addColumn<QString>("columnsSql");
    QTest::newRow("plain name") << 0 << QStringList{"ID", "NAME", "NOTE"} << QStringList{"t_name"}
                                << "SELECT * FROM 't'";
    QTest::newRow("name with a quote, reserved column")
        << 1 << QStringList{"SELECT", "X"} << QStringList{"obi"} << "SELECT * FROM 'O''Brien''s'";
}

void TestSqliteSession::tableSelectionShowsColumnsAndIndexes() {
    QFETCH(int, row);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, indexes);
    QFETCH(QString, columnsSql);
    SqliteFixture s;
    s.connect();
    ui(s.w).lstTables2()->setListIndex(row);
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(rowsOf(ui(s.w).lstColumns2()), columns);
    QCOMPARE(rowsOf(ui(s.w).lstIndexes2()), indexes);
    QVERIFY(s.box.dialogs.entries.isEmpty());
    const QString table = ui(s.w).lstTables2()->Cell(row, 0);
    QCOMPARE(s.history().mid(0, 2),
             QStringList({"SELECT name FROM sqlite_master WHERE type = 'index' and tbl_name = '" +
                              QString(table).replace("'", "''") + "'",
                          columnsSql}));
}

void TestSqliteSession::listsKeepTheirRowsAfterDisconnect() {
    SqliteFixture s;
    s.connect();
    s.chooseTable(0);
    testsupport::press(ui(s.w).pilDisconnect());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("Database Disconnected ..."));
    QCOMPARE(ui(s.w).dbStat1()->FillColor().name(), QString("#ff0000"));
    ui(s.w).lstTables2()->setListIndex(1);
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(rowsOf(ui(s.w).lstColumns2()), QStringList({"ID", "NAME", "NOTE"}));
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

void TestSqliteSession::query_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("headings");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("ran"); // the statement that ran, as the history shows it
    QTest::addColumn<bool>("more");   // statements after the first did not run
    QTest::newRow("all rows, NULL and markup as text")
        << "select * from t;"
        << "Row\tID\tNAME\tNOTE"
        << QStringList{"1|1|one|", "2|2|two|a;b", QString::fromUtf8("3|3|Größe|<b>x</b>")}
        << "select * from t" << false;
    QTest::newRow("no rows") << "select id from t where id > 9"
                             << "Row\tID" << QStringList{} << "select id from t where id > 9" << false;
    QTest::newRow("duplicate column names")
        << "select a.id, b.id from t a, t b where a.id = 1 and b.id = 2"
        << "Row\tID\tID" << QStringList{"1|1|2"}
        << "select a.id, b.id from t a, t b where a.id = 1 and b.id = 2" << false;
    QTest::newRow("leading blanks") << "  \n  SELECT name FROM t WHERE id = 2"
                                    << "Row\tNAME" << QStringList{"1|two"}
                                    << "  \n  SELECT name FROM t WHERE id = 2" << false;
    QTest::newRow("semicolon and line end")
        << "select id from t where id = 1;\n\n"
        << "Row\tID" << QStringList{"1|1"} << "select id from t where id = 1" << false;
    QTest::newRow("tab in a literal is kept")
        << "select 'a\tb' as v"
        << "Row\tV" << QStringList{"1|a\tb"} << "select 'a\tb' as v" << false;
    QTest::newRow("a delete after the query does not run")
        << "select count(*) as n from t; delete from t"
        << "Row\tN" << QStringList{"1|3"} << "select count(*) as n from t" << true;
}

void TestSqliteSession::query() {
    QFETCH(QString, text);
    QFETCH(QString, headings);
    QFETCH(QStringList, rows);
    QFETCH(QString, ran);
    QFETCH(bool, more);
    SqliteFixture s;
    s.connect();
    s.runQuery(text);
    QCOMPARE(ui(s.w).lstResults()->Heading(-1), headings);
    QCOMPARE(rowsOf(ui(s.w).lstResults()), rows);
    const QString onlyFirst = more ? QRegularExpression::escape("  (Only the First Statement Ran ...)") : "";
    QVERIFY2(QRegularExpression("^Query Complete \\.\\.\\.  Rows:  " + QString::number(rows.size()) +
                                "  Execution Time:  \\[\\d+s\\]" + onlyFirst + "$")
                 .match(ui(s.w).sttInfo()->text())
                 .hasMatch(),
             qPrintable(ui(s.w).sttInfo()->text()));
    QCOMPARE(ui(s.w).tabQR()->Value(), 1);
    QVERIFY(ui(s.w).proBar1()->isHidden());
    QCOMPARE(s.box.dialogs.messages(),
             more ? QStringList{"Warning:  Only the First Statement Ran ...\nA Query Runs One Statement: "
                                "Nothing After the First Statement Ran ..."}
                  : QStringList{});
    QCOMPARE(s.history().first(), ran);
    // Nothing after the first statement touched the file.
    platform::SqliteDatabase other(s.file);
    QVERIFY(other.connect());
    QCOMPARE(other.select("select count(*) from t")->idxText(1), QString("3"));
}

// The engine's reason is shown, and no heading of the last result stays above the empty grid.
void TestSqliteSession::failingQueryShowsItsReason() {
    SqliteFixture s;
    s.connect();
    s.runQuery("select * from t");
    const QStringList before = s.history();
    s.box.dialogs.clear();
    s.runQuery("select * from nowhere");
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("No Results to Display ..."));
    QCOMPARE(ui(s.w).lstResults()->ListCount(), 0);
    QCOMPARE(ui(s.w).lstResults()->Heading(-1), QString());
    QCOMPARE(ui(s.w).tabQR()->Value(), 0);
    QCOMPARE(s.history(), before);
    QCOMPARE(s.box.dialogs.messages(), QStringList{"Invalid SQL ...\nThe SQL Statement Was Invalid ...\n" +
                                                   refusalOf(s.file, "select * from nowhere")});
}

namespace {
// Notes the status line at each message, as the user sees it behind the message.
class StatusAtMessages : public testsupport::DialogRecorder {
  public:
    explicit StatusAtMessages(const QPointer<wMain>& w) : mW(w) {}
    void message(platform::MessageIcon icon, const QString& heading, const QString& text) override {
        DialogRecorder::message(icon, heading, text);
        statuses << (mW ? ui(mW).sttInfo()->text() : QStringLiteral("<no window>"));
    }
    QStringList statuses;

  private:
    QPointer<wMain> mW;
};
} // namespace

// While a statement's failure is told, the status line no longer shows the outcome of the query
// before it: it shows nothing yet, or the failure's own status when that came first.
void TestSqliteSession::failureToldWithoutTheLastStatus_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("whileTold");
    QTest::addColumn<QString>("status");
    QTest::newRow("query") << "select * from nowhere"
                           << "No Results to Display ..."
                           << "No Results to Display ...";
    QTest::newRow("script") << "insert into nowhere values (1)" << QString()
                            << "0 / 1 Commands Executed Successfully ...";
}

void TestSqliteSession::failureToldWithoutTheLastStatus() {
    QFETCH(QString, text);
    QFETCH(QString, whileTold);
    QFETCH(QString, status);
    SqliteFixture s;
    s.connect();
    s.runQuery("select * from t");
    QVERIFY(ui(s.w).sttInfo()->text().startsWith("Query Complete ..."));
    StatusAtMessages told(s.w);
    s.runQuery(text);
    QCOMPARE(told.entries.size(), 1);
    QCOMPARE(told.statuses, QStringList{whileTold});
    QCOMPARE(ui(s.w).sttInfo()->text(), status);
}

void TestSqliteSession::script_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("outcomes"); // "ok" or "failed", per command
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("messages");
    QTest::newRow("two inserts") << "insert into t values (4,'d',null);insert into t values (5,'e',null);"
                                 << QStringList{"insert into t values (4,'d',null)",
                                                "insert into t values (5,'e',null)"}
                                 << QStringList{"ok", "ok"} << "All Commands Executed Successfully ..." << 1
                                 << 0;
    QTest::newRow("one of three fails")
        << "insert into t values (6,'f',null); insert into nowhere values (1); update t set note = 'x;y' "
           "where id = 1"
        << QStringList{"insert into t values (6,'f',null)", "insert into nowhere values (1)",
                       "update t set note = 'x;y' where id = 1"}
        << QStringList{"ok", "failed", "ok"} << "2 / 3 Commands Executed Successfully ..." << 1 << 1;
    QTest::newRow("only semicolons") << ";;;" << QStringList{} << QStringList{}
                                     << "All Commands Executed Successfully ..." << 0 << 0;
    QTest::newRow("last command fails")
        << "delete from nowhere" << QStringList{"delete from nowhere"} << QStringList{"failed"}
        << "0 / 1 Commands Executed Successfully ..." << 0 << 1;
    QTest::newRow("parts trimmed, a line end after the last is no command")
        << "insert into t values (4,'d',null);\n  insert into t values (5,'e',null);\n"
        << QStringList{"insert into t values (4,'d',null)", "insert into t values (5,'e',null)"}
        << QStringList{"ok", "ok"} << "All Commands Executed Successfully ..." << 1 << 0;
    QTest::newRow("blanks and line ends only") << " \n\t;\n ; " << QStringList{} << QStringList{}
                                               << "All Commands Executed Successfully ..." << 0 << 0;
    QTest::newRow("tabs and line ends inside a command are kept")
        << "\ncreate table u (\n\tx text\n);\ninsert into u values ('a\tb')"
        << QStringList{"create table u (\n\tx text\n)", "insert into u values ('a\tb')"}
        << QStringList{"ok", "ok"} << "All Commands Executed Successfully ..." << 1 << 0;
}

void TestSqliteSession::script() {
    QFETCH(QString, text);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, outcomes);
    QFETCH(QString, status);
    QFETCH(int, tab);
    QFETCH(int, messages);
    SqliteFixture s;
    s.connect();
    s.runQuery(text);
    QCOMPARE(ui(s.w).lstResults()->Heading(-1), QString("Command\tResult"));
    QCOMPARE(ui(s.w).lstResults()->ListCount(), commands.size());
    for (int i = 0; i < commands.size(); ++i) {
        QCOMPARE(ui(s.w).lstResults()->Cell(i, 0), commands[i]);
        const QString result = ui(s.w).lstResults()->Cell(i, 1);
        if (outcomes[i] == "ok")
            QVERIFY2(result.startsWith("Command Executed Successfully ...  Execution Time:  ["),
                     qPrintable(result));
        else
            QCOMPARE(result, QString("Command Execution NOT Successful ..."));
    }
    QCOMPARE(ui(s.w).sttInfo()->text(), status);
    QCOMPARE(ui(s.w).tabQR()->Value(), tab);
    QCOMPARE(s.box.dialogs.messages().size(), messages);
    if (messages)
        QVERIFY(s.box.dialogs.messages().first().startsWith(
            "Invalid SQL ...\nThe SQL Statement Was Invalid ...\nCode: 1\nMessage: no such table: nowhere"));
    // Every command run stands in the history, the last on top.
    QCOMPARE(s.history().mid(0, commands.size()), QStringList(commands.rbegin(), commands.rend()));
}

void TestSqliteSession::statementsThatReturnRows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("headings");
    QTest::addColumn<QStringList>("rows"); // cells joined by "|", execution times as [Ns]
    QTest::addColumn<QString>("status");
    const QString query1 = "Query Complete ...  Rows:  1  Execution Time:  [Ns]";
    const QString ok = "Command Executed Successfully ...  Execution Time:  [Ns]";
    const QString allOk = "All Commands Executed Successfully ...";
    const QString insert = "INSERT INTO t VALUES (4, 'd', NULL)";
    QTest::newRow("WITH") << "WITH x AS (SELECT 1 AS a) SELECT * FROM x"
                          << "Row\tA" << QStringList{"1|1"} << query1;
    QTest::newRow("VALUES") << "VALUES(1,2)"
                            << "Row\tCOLUMN1\tCOLUMN2" << QStringList{"1|1|2"} << query1;
    QTest::newRow("PRAGMA table_info")
        << "PRAGMA table_info(t)"
        << "Row\tCID\tNAME\tTYPE\tNOTNULL\tDFLT_VALUE\tPK"
        << QStringList{"1|0|id|INTEGER|0||0", "2|1|name|TEXT|0||0", "3|2|note|TEXT|0||0"}
        << "Query Complete ...  Rows:  3  Execution Time:  [Ns]";
    QTest::newRow("EXPLAIN QUERY PLAN")
        << "EXPLAIN QUERY PLAN SELECT id FROM t WHERE name = 'one';"
        << "Row\tID\tPARENT\tNOTUSED\tDETAIL" << QStringList{"1|3|0|0|SEARCH t USING INDEX t_name (name=?)"}
        << query1;
    QTest::newRow("a block comment first") << "/* note */ SELECT 42"
                                           << "Row\t42" << QStringList{"1|42"} << query1;
    QTest::newRow("a line comment first") << "-- comment\nSELECT 7"
                                          << "Row\t7" << QStringList{"1|7"} << query1;
    QTest::newRow("SELECT") << "SELECT name FROM t WHERE id = 2"
                            << "Row\tNAME" << QStringList{"1|two"} << query1;
    QTest::newRow("INSERT") << insert << "Command\tResult" << QStringList{insert + "|" + ok} << allOk;
    QTest::newRow("WITH before an INSERT")
        << "WITH x(a) AS (VALUES(9)) INSERT INTO t(id) SELECT a FROM x"
        << "Command\tResult"
        << QStringList{"WITH x(a) AS (VALUES(9)) INSERT INTO t(id) SELECT a FROM x|" + ok} << allOk;
    // A script shows no rows: a statement that returned some says so, and how many.
    QTest::newRow("in a script")
        << insert + "; PRAGMA table_info(t); SELECT 1 WHERE 0"
        << "Command\tResult"
        << QStringList{insert + "|" + ok,
                       "PRAGMA table_info(t)|Query Executed Successfully ...  Rows Not Shown:  3  "
                       "Execution Time:  [Ns]",
                       "SELECT 1 WHERE 0|Query Executed Successfully ...  Rows Not Shown:  0  "
                       "Execution Time:  [Ns]"}
        << allOk;
}

// A statement that returns rows shows them, whatever its first word, once comments before it are
// passed over; a statement that returns none runs as a command.
void TestSqliteSession::statementsThatReturnRows() {
    QFETCH(QString, text);
    QFETCH(QString, headings);
    QFETCH(QStringList, rows);
    QFETCH(QString, status);
    SqliteFixture s;
    s.connect();
    s.runQuery(text);
    QCOMPARE(ui(s.w).lstResults()->Heading(-1), headings);
    QStringList shown;
    for (const QString& row : rowsOf(ui(s.w).lstResults()))
        shown << withoutSeconds(row);
    QCOMPARE(shown, rows);
    QCOMPARE(withoutSeconds(ui(s.w).sttInfo()->text()), status);
    QCOMPARE(s.box.dialogs.messages(), QStringList{});
}

void TestSqliteSession::executeWithoutSessionDoesNothing() {
    SqliteFixture s;
    s.w->sListSelected("SQLite", "Query the Database", 1);
    const QString status = ui(s.w).sttInfo()->text();
    ui(s.w).edtQuery()->setPlainText("select 1");
    testsupport::press(ui(s.w).pilExecute());
    QVERIFY(testsupport::waitForWork());
    testsupport::press(ui(s.w).pilCommit());
    QVERIFY(testsupport::waitForWork());
    testsupport::press(ui(s.w).pilRollback());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(ui(s.w).sttInfo()->text(), status);
    QVERIFY(ui(s.w).proBar1()->isHidden());
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

// Thousands of rows go through the grid's fast path for engine texts, each cell as the engine holds it.
void TestSqliteSession::manyRowsReachTheGrid() {
    SqliteFixture s;
    const QStringList expected = makeBigTable(s.file, 5000);
    s.connect();
    s.runQuery("select id, name, note from big order by id");
    QCOMPARE(ui(s.w).lstResults()->Heading(-1), QString("Row\tID\tNAME\tNOTE"));
    QCOMPARE(rowsOf(ui(s.w).lstResults()), expected);
    QVERIFY2(ui(s.w).sttInfo()->text().startsWith("Query Complete ...  Rows:  5000  Execution Time:  ["),
             qPrintable(ui(s.w).sttInfo()->text()));
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

// The engine fails on the third row: the two rows read stay, the status counts them, the user sees
// the engine's code and message, and the statement stands in the history.
void TestSqliteSession::queryStoppingPartWay() {
    SqliteFixture s;
    s.connect();
    const QString text = "select id, abs(-9223372036854775807 - (id = 3)) as v from t";
    s.runQuery(text);
    QCOMPARE(ui(s.w).lstResults()->Heading(-1), QString("Row\tID\tV"));
    QCOMPARE(rowsOf(ui(s.w).lstResults()),
             QStringList({"1|1|9223372036854775807", "2|2|9223372036854775807"}));
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("Query Stopped ...  Rows:  2"));
    QCOMPARE(s.box.dialogs.messages(),
             QStringList{"Warning:  The Query Stopped While Reading Rows ...\n" +
                         refusalOf(s.file, "select abs(-9223372036854775807 - 1)")});
    QCOMPARE(s.history().first(), text);
    QVERIFY(ui(s.w).proBar1()->isHidden());
}

// A query without end fills the grid up to the bound and stops by itself: the rows read stay, in
// order, the status says why the rest is missing, and the session is free again for a Disconnect.
void TestSqliteSession::endlessQueryStopsAtTheBound_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<QString>("boundShown");
    QTest::newRow("small rows") << "SELECT x FROM c" << qint64(3 << 19) << "1.5 MB";
    QTest::newRow("large rows") << "SELECT x, randomblob(100000) FROM c" << qint64(3 << 20) << "3 MB";
}

void TestSqliteSession::endlessQueryStopsAtTheBound() {
    QFETCH(QString, select);
    QFETCH(qint64, bound);
    QFETCH(QString, boundShown);
    const qint64 machineBound = BlockSink::pBound;
    BlockSink::pBound = bound;
    const auto restore = qScopeGuard([machineBound] { BlockSink::pBound = machineBound; });
    SqliteFixture s;
    s.connect();
    const QString text = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) " + select;
    s.runQuery(text);
    const platform::ListBox* grid = ui(s.w).lstResults();
    const int rows = grid->ListCount();
    QVERIFY2(rows > 1, qPrintable(ui(s.w).sttInfo()->text()));
    QCOMPARE(grid->Cell(0, 1), QString("1"));
    QCOMPARE(grid->Cell(rows - 1, 0), QString::number(rows));
    QCOMPARE(grid->Cell(rows - 1, 1), QString::number(rows));
    QCOMPARE(ui(s.w).sttInfo()->text(),
             QString("Query Stopped ...  Rows Shown:  %1: the Result Is Larger Than %2 ...")
                 .arg(rows)
                 .arg(boundShown));
    QVERIFY(ui(s.w).proBar1()->isHidden());
    QCOMPARE(s.history().first(), text);
    QVERIFY2(s.box.dialogs.entries.isEmpty(), qPrintable(s.box.dialogs.messages().join('\n')));

    testsupport::press(ui(s.w).pilDisconnect());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("Database Disconnected ..."));
    QVERIFY(!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

void TestSqliteSession::closingTheWindowWhileAFillYields_data() {
    QTest::addColumn<bool>("connecting"); // the connect's lists, else a query's grid
    QTest::newRow("query") << false;
    QTest::newRow("catalogue lists of the connect") << true;
}

// The window goes away while a fill lets it breathe: the fill ends there, nothing is touched after,
// and the next window works with the same session.
void TestSqliteSession::closingTheWindowWhileAFillYields() {
    QFETCH(bool, connecting);
    SqliteFixture s;
    makeBigTable(s.file, 5000);
    if (!connecting) {
        s.connect();
        s.w->sListSelected("SQLite", "Query the Database", 1);
        ui(s.w).edtQuery()->setPlainText("select * from big");
    }
    ui(s.w).edtIPAddress()->setText(s.file);
    // The first time the event loop runs after the work began, the work is under way and the window
    // goes away.
    bool closed = false;
    bool closedDuringWork = false;
    QTimer::singleShot(0, qApp, [&] {
        closed = true;
        closedDuringWork = platform::ActivityGuard::busy();
        delete s.w.data();
    });
    if (connecting)
        mCodeBaseStd_SQLite::sConnect();
    else
        mCodeBaseStd_SQLite::sExecute0Controller();
    QVERIFY(testsupport::waitForWork());
    QVERIFY(closed);
    QVERIFY(closedDuringWork);
    QVERIFY(!s.w);
    QVERIFY(!platform::ActivityGuard::busy());
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());

    s.w = wMain::instance();
    s.runQuery("select count(*) from big");
    QCOMPARE(rowsOf(ui(s.w).lstResults()), QStringList{"1|5000"});
}

// A fill whose work does not end when asked is left to its thread, and the session goes on with a
// thread anew: the fill still asks its own thread whether to go on, and is told to stop.
void TestSqliteSession::fillLeftToItsThreadStops() {
    SqliteFixture s;
    s.connect();
    SqliteSession& session = SqliteSession::current();
    auto feed = std::make_shared<SessionTask::ListFeed>(session, ui(s.w).lstResults(),
                                                        SessionTask::ListFeed::Shape::Grid);
    std::atomic<bool> released{false};
    std::atomic<int> goesOn{-1};
    SessionTask::sRun(session, SessionTask::fBegin(),
                      [feed, &released, &goesOn] {
                          while (!released.load()) // an engine that does not hear the interrupt
                              std::this_thread::yield();
                          goesOn.store(feed->yield() ? 1 : 0);
                      },
                      {});
    QPointer<SessionRunner> leftBehind = &session.runner();
    QCOMPARE(testsupport::stopAndWait(session, {.waitMs = 0, .writeWaitMs = 0, .waitingForWrite = {}}).how,
             Session::Stop::LeftBehind);
    QVERIFY(!SessionTask::fBusy());
    QVERIFY(&session.runner() != leftBehind);
    released.store(true);
    while (goesOn.load() < 0)
        std::this_thread::yield();
    QCOMPARE(goesOn.load(), 0);
    // Once its work returned, the thread ends and the runner goes: nothing idles on.
    QTRY_VERIFY(!leftBehind);
}

// Work left behind keeps its own connection and goes on stepping it while the session opens the file
// anew on a thread of its own: the two share no handle (run under ThreadSanitizer too). The old
// connection is let go on its own thread once the work returns.
void TestSqliteSession::reconnectSharesNothingWithWorkLeftBehind() {
    SqliteFixture s;
    s.connect();
    SqliteSession& session = SqliteSession::current();
    std::atomic<bool> released{false};
    std::atomic<int> stepped{0};
    auto seen = std::make_shared<std::weak_ptr<platform::SqliteDatabase>>();
    QVERIFY(session.start([&session, &released, &stepped, seen] {
        // The work's own connection, as the session gave it when the work began.
        const auto db = session.database();
        *seen = db;
        while (!released.load()) {
            // The stop interrupts one of these; the next ones read again.
            if (db->select("SELECT count(*) FROM t"))
                ++stepped;
        }
    }));
    QTRY_VERIFY(stepped.load() > 0);
    const auto old = seen->lock();
    QPointer<SessionRunner> leftBehind = &session.runner();
    QCOMPARE(testsupport::stopAndWait(session, {.waitMs = 0, .writeWaitMs = 0, .waitingForWrite = {}}).how,
             Session::Stop::LeftBehind);
    QVERIFY(!session.isOpen());
    QVERIFY(!session.database());

    s.connect();
    s.runQuery("select count(*) from t");
    QCOMPARE(rowsOf(ui(s.w).lstResults()), QStringList{"1|3"});
    QVERIFY(session.database() != old);
    const int before = stepped.load();
    QTRY_VERIFY(stepped.load() > before); // the old work went on meanwhile, on its own handle
    released.store(true);
    QTRY_VERIFY(!leftBehind);
    QVERIFY(!old->isConnected() || old.use_count() == 1);
}

// A start refused because the session's thread is at work says so, and leaves nothing behind: the
// busy bar goes and the window takes actions again.
void TestSqliteSession::refusedStartSaysSo() {
    SqliteFixture s;
    s.connect();
    QVERIFY(s.w->sListSelected("SQLite", "Query the Database", 1));
    std::atomic<bool> released{false};
    // Work that the window's guard does not know of holds the session's thread.
    QVERIFY(SqliteSession::current().runner().start([&released] {
        while (!released.load())
            std::this_thread::yield();
    }));
    ui(s.w).edtQuery()->setPlainText("select * from t");
    testsupport::press(ui(s.w).pilExecute());
    QCOMPARE(ui(s.w).sttInfo()->text(), SessionTask::kWaitForWork);
    QVERIFY(ui(s.w).proBar1()->isHidden());
    QVERIFY(!platform::ActivityGuard::busy());
    released.store(true);
    QTRY_VERIFY(!SqliteSession::current().working());
    s.runQuery("select count(*) from t");
    QCOMPARE(rowsOf(ui(s.w).lstResults()), QStringList{"1|3"});
}

VEMO_TEST_MAIN(TestSqliteSession)
#include "tst_sqlitesession.moc"
