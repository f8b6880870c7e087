// The SQLite session end to end on temporary database files: connecting, the catalogue lists,
// running queries and scripts, committing and rolling back, with what the user sees.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/Shapes.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "sessions/mCodeBaseStd_SQLite.h"
#include "windows/wSQLHistory.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

// Run in order on the new file. The second table's name holds quotes and one of its columns is a
// reserved word, so any catalogue or column query has to quote names. Row 2 holds a semicolon
// inside a literal. Row 3 holds a NULL, non-ASCII letters and markup, so result cells can be
// checked as plain text. The table list is expected in this creation order: "t", then "O'Brien's".
const char* const kSchema[] = {
    "CREATE TABLE t (id INTEGER, name TEXT, note TEXT)",
    "CREATE INDEX t_name ON t (name)",
    "CREATE TABLE \"O'Brien's\" (\"select\" INTEGER, x TEXT)",
    "CREATE INDEX obi ON \"O'Brien's\" (x)",
    "INSERT INTO t VALUES (1, 'one', NULL), (2, 'two', 'a;b'), (3, 'Größe', '<b>x</b>')",
};

// Fixture for one test. It writes a fresh user.db in the sandbox, gets the main window on the
// SQLite "Database Overview" page and clears any dialogs recorded during setup. Its destructor
// returns the static connection state to empty, so the next test starts disconnected and with no
// history.
struct Session {
    testsupport::Sandbox box;
    wMain* w;
    QString file;
    explicit Session(bool withSchema = true) {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        file = box.dataFile("user.db");
        platform::SqliteDatabase db(file);
        // The file exists before any connect, so connecting to it opens it rather than failing as
        // a missing path would. With withSchema false the file stays empty.
        db.createDatabaseFile();
        if (withSchema)
            for (const char* statement : kSchema)
                db.execute(QString::fromUtf8(statement));
        w = wMain::instance();
        w->sListSelected("SQLite", "Database Overview", 1);
        // Dialogs raised while the window was built or the page was chosen are dropped, so each
        // test's dialog checks see only its own actions.
        box.dialogs.clear();
    }
    ~Session() {
        // The connect flag and the database pointer live in mCodeBaseRdb_SQLite statics, not in
        // the window. Without this reset, the next Session would start out connected to a closed
        // file.
        mCodeBaseRdb_SQLite::SETpDBSQLiteConnectStatus(false);
        mCodeBaseRdb_SQLite::SETpDBSQLiteDatabase(nullptr);
        delete w;
        // The history drawer is reached through a static accessor and outlives the window.
        // Deleting it lets history() start empty in the next test, whose checks read the first
        // entries. Deleting a null pointer does nothing.
        delete wSQLHistory::existing();
    }
    void connectTo(const QString& path) {
        // The SQLite session reads the database file path from the address field, so the path goes
        // there before sConnect() runs.
        w->edtIPAddress->setText(path);
        mCodeBaseStd_SQLite::sConnect();
    }
    void runQuery(const QString& text) {
        // The query page is chosen again on every call, so runQuery works both right after connect
        // and after an earlier run. The text goes to execute exactly as given, whether it is one
        // query or a script.
        w->sListSelected("SQLite", "Query the Database", 1);
        w->edtQuery->setPlainText(text);
        w->pilExecute_ButtonAction();
    }
    QStringList history() const {
        wSQLHistory* drawer = wSQLHistory::existing();
        // With no drawer created yet, this gives an empty list rather than dereferencing null.
        // Entries come newest first.
        return drawer ? drawer->texts() : QStringList();
    }
};

// Each row becomes its cells joined with '|', so a NULL cell shows as nothing between bars. For
// example, the row (1, 'one', NULL) with a row-number column becomes "1|1|one|". A list with no
// rows gives an empty QStringList.
QStringList rowsOf(const platform::ListBox* list) {
    QStringList rows;
    for (int r = 0; r < list->ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->ColumnCount(); ++c)
            cells << list->Cell(r, c);
        rows << cells.join('|');
    }
    return rows;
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
    void failingQueryShowsNoResultsAndLeavesNoHistory();
    void script_data();
    void script();
    void commitAndRollback();
    void executeWithoutSessionDoesNothing();
};

// A good connect raises no dialog, sets the status shape and text, and hides the progress bar
// again. Both lists hold every table and every index, in creation order. The history shows the
// table query ran first and the index query last, since the newest entry is on top.
void TestSqliteSession::connectFillsTheCatalogue() {
    Session s;
    s.connectTo(s.file);
    QVERIFY(s.box.dialogs.entries.isEmpty());
    QCOMPARE(s.w->dbStat1->FillColor().name(), QString("#66ff66"));
    QCOMPARE(s.w->sttInfo->text(), QString("Database Schemas Retrieved Successfully ..."));
    QVERIFY(s.w->proBar1->isHidden());
    QCOMPARE(rowsOf(s.w->lstTables2), QStringList({"t", "O'Brien's"}));
    QCOMPARE(rowsOf(s.w->lstIndexes2), QStringList({"t_name", "obi"}));
    QCOMPARE(s.history(), QStringList({"SELECT name FROM sqlite_master WHERE type = 'index'",
                                       "SELECT tbl_name FROM sqlite_master WHERE type = 'table'"}));
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
}

void TestSqliteSession::connectFailures_data() {
    QTest::addColumn<QString>("path"); // relative to the data folder; "" for an empty path
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("messages");
    // Both file rows expect two dialogs in turn: the engine's warning with its code and message,
    // then this general one. The empty path stops earlier with a single dialog.
    const QString failed = "Could Not Connect to the Database ...";
    QTest::newRow("empty path")
        << "" << QByteArray()
        << QStringList{"Insufficient Information to Logon ...\nPlease Check Your Stored Server "
                       "Settings ..."};
    // No content, so no file is written. The last check of the test then asserts the file still
    // does not exist, so a failed connect did not create it.
    QTest::newRow("missing file is not created")
        << "missing.db" << QByteArray()
        << QStringList{"Warning:  Could Not Connect to SQLite (3) ...\nCode: "
                       "14\nMessage: unable to open database file",
                       failed};
    // A file of 4096 bytes that exists but is not a database, so the open passes and the first use
    // fails.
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
    Session s;
    // Connecting to the good file and then disconnecting fills the lists with its names and leaves
    // a disconnected status. The failed connect is then checked against that state, and the final
    // count of 2 shows the lists were not cleared.
    s.connectTo(s.file);
    s.w->sDisconnectCurrentDB("SQLite");
    s.box.dialogs.clear();
    // Taken before the failing connect, so the empty-path row can show the status text did not
    // change at all.
    const QString status = s.w->sttInfo->text();
    if (!content.isEmpty())
        s.box.writeDataFile(path, content);
    // The empty row passes an empty QString, not a sandbox path, so the window sees no path
    // whatever.
    s.connectTo(path.isEmpty() ? QString() : s.box.dataFile(path));
    QCOMPARE(s.box.dialogs.messages(), messages);
    if (path.isEmpty()) {
        QCOMPARE(s.w->sttInfo->text(), status);
        return;
    }
    QCOMPARE(s.w->dbStat1->FillColor().name(), QString("#ff0000"));
    QCOMPARE(s.w->sttInfo->text(), QString("You are Not Connected to the Database ..."));
    QVERIFY(s.w->proBar1->isHidden());
    QVERIFY(!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    // True only for junk.db, the one row that wrote content. missing.db must still be absent.
    QCOMPARE(QFile::exists(s.box.dataFile(path)), !content.isEmpty());
    // The lists keep the last file's names.
    QCOMPARE(s.w->lstTables2->ListCount(), 2);
}

void TestSqliteSession::tableSelectionShowsColumnsAndIndexes_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("indexes");
    QTest::addColumn<QString>("columnsSql");
    // Column names come back in upper case, so "select" shows as SELECT. A quote in a table name
    // is doubled inside the single-quoted name in both generated queries, so O'Brien's becomes
    // 'O''Brien''s'.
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
    Session s;
    s.connectTo(s.file);
    // Setting the index runs the selection handler. That handler fills the column and index lists
    // through two queries: the column query first, then the index query, which ends up on top of
    // the history.
    s.w->lstTables2->setListIndex(row);
    QCOMPARE(rowsOf(s.w->lstColumns2), columns);
    QCOMPARE(rowsOf(s.w->lstIndexes2), indexes);
    QVERIFY(s.box.dialogs.entries.isEmpty());
    const QString table = s.w->lstTables2->Cell(row, 0);
    QCOMPARE(s.history().mid(0, 2),
             QStringList({"SELECT name FROM sqlite_master WHERE type = 'index' and tbl_name = '" +
                              QString(table).replace("'", "''") + "'",
                          columnsSql}));
}

void TestSqliteSession::listsKeepTheirRowsAfterDisconnect() {
    Session s;
    s.connectTo(s.file);
    s.w->lstTables2->setListIndex(0);
    // Row 0 (t) was selected before disconnecting. After disconnecting, selecting row 1 leaves t's
    // columns on show and raises no dialog, so a selection made while disconnected neither queries
    // nor reports anything.
    s.w->pilDisconnect_ButtonAction();
    QCOMPARE(s.w->sttInfo->text(), QString("Database Disconnected ..."));
    QCOMPARE(s.w->dbStat1->FillColor().name(), QString("#ff0000"));
    s.w->lstTables2->setListIndex(1);
    QCOMPARE(rowsOf(s.w->lstColumns2), QStringList({"ID", "NAME", "NOTE"}));
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

void TestSqliteSession::query_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("headings");
    QTest::addColumn<QStringList>("rows");
    // Headings start with a "Row" column and are joined by tabs. Each result row starts with its
    // 1-based row number. NULL shows as an empty cell and markup shows as literal text. Both
    // columns named ID are kept. Leading blanks and line ends still count as a query.
    QTest::newRow("all rows, NULL and markup as text")
        << "select * from t;"
        << "Row\tID\tNAME\tNOTE"
        << QStringList{"1|1|one|", "2|2|two|a;b", QString::fromUtf8("3|3|Größe|<b>x</b>")};
    QTest::newRow("no rows") << "select id from t where id > 9"
                             << "Row\tID" << QStringList{};
    QTest::newRow("duplicate column names") << "select a.id, b.id from t a, t b where a.id = 1 and b.id = 2"
                                            << "Row\tID\tID" << QStringList{"1|1|2"};
    QTest::newRow("leading blanks") << "  \n  SELECT name FROM t WHERE id = 2"
                                    << "Row\tNAME" << QStringList{"1|two"};
}

void TestSqliteSession::query() {
    QFETCH(QString, text);
    QFETCH(QString, headings);
    QFETCH(QStringList, rows);
    Session s;
    s.connectTo(s.file);
    s.runQuery(text);
    QCOMPARE(s.w->lstResults->Heading(-1), headings);
    QCOMPARE(rowsOf(s.w->lstResults), rows);
    // The status gives the row count and the run time as whole seconds in brackets, e.g. "Rows:  3
    // Execution Time:  [0s]" for the first row.
    QVERIFY2(QRegularExpression("^Query Complete \\.\\.\\.  Rows:  " + QString::number(rows.size()) +
                                "  Execution Time:  \\[\\d+s\\]$")
                 .match(s.w->sttInfo->text())
                 .hasMatch(),
             qPrintable(s.w->sttInfo->text()));
    // Tab index 1 is the results tab. The failing query below leaves it at 0.
    QCOMPARE(s.w->tabQR->Value(), 1);
    QVERIFY(s.w->proBar1->isHidden());
    QVERIFY(s.box.dialogs.entries.isEmpty());
    QVERIFY(s.history().first().trimmed().startsWith("select", Qt::CaseInsensitive) ||
            s.history().first().trimmed().startsWith("SELECT"));
}

void TestSqliteSession::failingQueryShowsNoResultsAndLeavesNoHistory() {
    Session s;
    s.connectTo(s.file);
    const QStringList before = s.history();
    // A failing query raises no dialog and leaves the history as it was, so only queries that
    // succeed are recorded. In the script test, failed commands are recorded too.
    s.runQuery("select * from nowhere");
    QCOMPARE(s.w->sttInfo->text(), QString("No Results to Display ..."));
    QCOMPARE(s.w->lstResults->ListCount(), 0);
    QCOMPARE(s.w->tabQR->Value(), 0);
    QCOMPARE(s.history(), before);
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

void TestSqliteSession::script_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QStringList>("outcomes"); // "ok" or "failed", per command
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("messages");
    // Parts are not trimmed, so commands after "; " keep their leading blank. A semicolon inside a
    // literal does not split. Empty parts run nothing, so ";;;" gives no rows yet still reports
    // all commands done. The tab is 1 in the rows whose last command succeeded. Each failing
    // command raises one dialog.
    QTest::newRow("two inserts") << "insert into t values (4,'d',null);insert into t values (5,'e',null);"
                                 << QStringList{"insert into t values (4,'d',null)",
                                                "insert into t values (5,'e',null)"}
                                 << QStringList{"ok", "ok"} << "All Commands Executed Successfully ..." << 1
                                 << 0;
    QTest::newRow("one of three fails")
        << "insert into t values (6,'f',null); insert into nowhere values (1); update t set note = 'x;y' "
           "where id = 1"
        << QStringList{"insert into t values (6,'f',null)", " insert into nowhere values (1)",
                       " update t set note = 'x;y' where id = 1"}
        << QStringList{"ok", "failed", "ok"} << "2 / 3 Commands Executed Successfully ..." << 1 << 1;
    QTest::newRow("only semicolons") << ";;;" << QStringList{} << QStringList{}
                                     << "All Commands Executed Successfully ..." << 0 << 0;
    QTest::newRow("last command fails")
        << "delete from nowhere" << QStringList{"delete from nowhere"} << QStringList{"failed"}
        << "0 / 1 Commands Executed Successfully ..." << 0 << 1;
}

void TestSqliteSession::script() {
    QFETCH(QString, text);
    QFETCH(QStringList, commands);
    QFETCH(QStringList, outcomes);
    QFETCH(QString, status);
    QFETCH(int, tab);
    QFETCH(int, messages);
    Session s;
    s.connectTo(s.file);
    s.runQuery(text);
    // Every script gives a two-column list: the command text and its result. This holds even when
    // no command ran.
    QCOMPARE(s.w->lstResults->Heading(-1), QString("Command\tResult"));
    QCOMPARE(s.w->lstResults->ListCount(), commands.size());
    for (int i = 0; i < commands.size(); ++i) {
        QCOMPARE(s.w->lstResults->Cell(i, 0), commands[i]);
        const QString result = s.w->lstResults->Cell(i, 1);
        if (outcomes[i] == "ok")
            QVERIFY2(result.startsWith("Command Executed Successfully ...  Execution Time:  ["),
                     qPrintable(result));
        else
            QCOMPARE(result, QString("Command Execution NOT Successful ..."));
    }
    QCOMPARE(s.w->sttInfo->text(), status);
    QCOMPARE(s.w->tabQR->Value(), tab);
    QCOMPARE(s.box.dialogs.messages().size(), messages);
    if (messages)
        QVERIFY(s.box.dialogs.messages().first().startsWith(
            "Invalid SQL ...\nThe SQL Statement Was Invalid ...\nCode: 1\nMessage: no such table: nowhere"));
    // Every command run stands in the history, the last on top.
    QCOMPARE(s.history().mid(0, commands.size()), QStringList(commands.rbegin(), commands.rend()));
}

void TestSqliteSession::commitAndRollback() {
    Session s;
    s.connectTo(s.file);
    // These are run through the query page, so the insert takes the script route. Rolling back
    // must undo it before the select, and only the committed row 8 may reach the file.
    s.runQuery("insert into t values (7,'g',null)");
    s.w->pilRollback_ButtonAction();
    s.runQuery("select * from t where id = 7");
    QCOMPARE(s.w->lstResults->ListCount(), 0);
    s.runQuery("insert into t values (8,'h',null)");
    s.w->pilCommit_ButtonAction();
    // A second connection on the same file sees row 8, so commit wrote it to disk rather than only
    // into the session's open transaction.
    platform::SqliteDatabase other(s.file);
    QVERIFY(other.connect());
    auto rs = other.select("select count(*) from t where id = 8");
    // One column with a 1-based index, so idxText(1) reads the count.
    QCOMPARE(rs->idxText(1), QString("1"));
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

// With no connect, execute, commit and rollback must each leave the status, progress bar and
// dialogs untouched.
void TestSqliteSession::executeWithoutSessionDoesNothing() {
    Session s;
    s.w->sListSelected("SQLite", "Query the Database", 1);
    const QString status = s.w->sttInfo->text();
    s.w->edtQuery->setPlainText("select 1");
    s.w->pilExecute_ButtonAction();
    s.w->pilCommit_ButtonAction();
    s.w->pilRollback_ButtonAction();
    QCOMPARE(s.w->sttInfo->text(), status);
    QVERIFY(s.w->proBar1->isHidden());
    QVERIFY(s.box.dialogs.entries.isEmpty());
}

VEMO_TEST_MAIN(TestSqliteSession)
#include "tst_sqlitesession.moc"
