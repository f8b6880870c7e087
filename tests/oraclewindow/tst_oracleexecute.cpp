// Statements run from the query editor on the Oracle session: routing, queries, scripts, LOB reads
// and explain plans, end to end against the stand-in server.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "platform/JdbcConnection.h"
#include "platform/TabPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>

using namespace oracletest;

namespace {

// Compared word for word with the history, so any change to its spacing or text breaks the explain
// plan rows.
const QString kPlanQuery =
    "select substr (lpad(' ', level-1) || operation || ' (' || options || ')',1,30 ) "
    "\"Operation\", object_name  \"Object\" from plan_table start with id = 0 connect by "
    "prior id=parent_id";

// A status with its seconds as "[#s]" matches any whole number of seconds.
bool statusMatches(const QString& status, const QString& expected) {
    // QRegularExpression::escape turns "[#s]" into "\[\#s\]", and that text is replaced by
    // "\[\d+s\]": "Execution Time:  [#s]" then matches "[0s]" or "[12s]", but not "[s]" or
    // "[1.5s]".
    const QString pattern = QRegularExpression::escape(expected).replace("\\[\\#s\\]", "\\[\\d+s\\]");
    // Anchored at both ends, so the whole status must match, not only a part of it.
    return QRegularExpression("^" + pattern + "$").match(status).hasMatch();
}

// Fills the editor, selects selLength characters from selStart (a length of 0 leaves only the
// cursor at selStart), runs Execute with the explain flag, and waits for its work to end.
void runEditor(const QString& text, bool explain, int selStart = 0, int selLength = 0) {
    wMain* w = wMain::instance();
    ui(w).edtQuery()->setPlainText(text);
    QTextCursor cursor = ui(w).edtQuery()->textCursor();
    // The anchor is set first and the position moved with KeepAnchor, so the characters between
    // them become the selection that Execute may run instead of the whole text.
    cursor.setPosition(selStart);
    cursor.setPosition(selStart + selLength, QTextCursor::KeepAnchor);
    ui(w).edtQuery()->setTextCursor(cursor);
    mCodeBaseStd_Oracle::sExecute0Controller(explain);
    testsupport::waitForWork();
}

} // namespace

// init leaves each test connected, with an empty history and no dialogs, the query tab shown and
// the text tab holding "before", so each row can tell whether the run wrote the text tab and which
// tab it left shown.
class TestOracleExecute : public QObject {
    Q_OBJECT

    Fixture mFixture;

    // Each shown text must begin with the expected one.
    void compareDialogs(const QStringList& expected) {
        // Each message needs only to begin with its expected text, since server errors run on with
        // more lines; the number of messages must match exactly.
        const QStringList shown = mFixture.sandbox.dialogs.messages();
        QCOMPARE(shown.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(shown[i].startsWith(expected[i]), qPrintable(shown[i]));
    }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(mFixture.start(error), qPrintable(error));
    }
    void init() {
        mFixture.reset();
        mFixture.setGoodLogon();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        startHistoryHere();
        mFixture.sandbox.dialogs.clear();
        wMain* w = wMain::instance();
        // The tab column of execute's data is compared with this start value: 1 means the run
        // switched to the results, 0 means it left the tab as it was.
        ui(w).tabQR()->setValue(0);
        ui(w).edtResultsText()->setPlainText("before");
    }

    // One run of the editor per row; sql is the history, newest statement first, and the seconds
    // in status and grid are written as "[#s]".
    void execute_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("selection"); // start, length
        QTest::addColumn<bool>("explain");
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("resultsText");
        const QList<int> none{0, 0};
        const QString ok = "Command Executed Successfully ...  Execution Time:  [#s]";

        // The trailing semicolon is not sent; each grid row is the row number then the values, and
        // the NULL salary shows as an empty cell.
        QTest::newRow("query") << "SELECT id, name, sal FROM emp ORDER BY id;" << none << false
                               << "Row\tID\tNAME\tSAL"
                               << QStringList{"1|1|Ann|1000.5", "2|2|O'Brien|", "3|3|Zoë \"Z\"|20"}
                               << "Query Complete ...  Rows:  3  Execution Time:  [#s]" << 1
                               << QStringList{"SELECT id, name, sal FROM emp ORDER BY id"} << QStringList()
                               << "before";
        QTest::newRow("query with explain off, lower case, leading blank")
            << "  select id from emp where id = 2" << none << false << "Row\tID" << QStringList{"1|2"}
            << "Query Complete ...  Rows:  1  Execution Time:  [#s]" << 1
            << QStringList{"  select id from emp where id = 2"} << QStringList() << "before";
        QTest::newRow("query without rows names its columns")
            << "SELECT * FROM emp WHERE id = 0" << none << false << "Row\tID\tNAME\tSAL\tNOTE"
            << QStringList() << "Query Complete ...  Rows:  0  Execution Time:  [#s]" << 1
            << QStringList{"SELECT * FROM emp WHERE id = 0"} << QStringList() << "before";
        QTest::newRow("two columns of one name")
            << "SELECT a.id, b.id FROM emp a, emp b WHERE a.id = 1 AND b.id = 2" << none << false
            << "Row\tID\tID" << QStringList{"1|1|2"} << "Query Complete ...  Rows:  1  Execution Time:  [#s]"
            << 1 << QStringList{"SELECT a.id, b.id FROM emp a, emp b WHERE a.id = 1 AND b.id = 2"}
            << QStringList() << "before";
        QTest::newRow("query that fails")
            << "SELECT * FROM nope" << none << false << "" << QStringList() << "No Results to Display ..."
            << 0 << QStringList{"SELECT * FROM nope"}
            << QStringList{"Error Code (SELM): 942\nORA-00942: TABLE OR VIEW DOES NOT EXIST"} << "before";
        // "SELECT 1 FROM dual;\n" is 20 characters long, so the selection from 20 with a length of
        // 25 is exactly "SELECT 2 AS two FROM dual", and only that is sent.
        QTest::newRow("selection of a second line")
            << "SELECT 1 FROM dual;\nSELECT 2 AS two FROM dual" << QList<int>{20, 25} << false << "Row\tTWO"
            << QStringList{"1|2"} << "Query Complete ...  Rows:  1  Execution Time:  [#s]" << 1
            << QStringList{"SELECT 2 AS two FROM dual"} << QStringList() << "before";
        // A CLOB read with explain on sends no plan statements: the grid shows a pointer to the
        // text tab, and the text tab holds the DDL.
        QTest::newRow("LOB read, also with explain on")
            << "select dbms_metadata.get_ddl('TABLE','EMP') from dual;" << none << true << "Result"
            << QStringList{"See Text Tab for Results ..."} << "Query Complete ...    Execution Time:  [#s]"
            << 1 << QStringList{"select dbms_metadata.get_ddl('TABLE','EMP') from dual"} << QStringList()
            << "CREATE TABLE";
        // Each row overwrites the text tab, so with ORDER BY table_name (EMP, O'NEIL TAB, ZOË) the
        // DDL of ZOË is what remains.
        QTest::newRow("LOB read of three rows keeps the last")
            << "SELECT DBMS_METADATA.GET_DDL('TABLE', table_name) FROM user_tables ORDER BY table_name"
            << none << false << "Result"
            << QStringList{"See Text Tab for Results ...", "See Text Tab for Results ...",
                           "See Text Tab for Results ..."}
            << "Query Complete ...    Execution Time:  [#s]" << 1
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE', table_name) FROM user_tables ORDER BY "
                           "table_name"}
            << QStringList() << "CREATE TABLE \"APPUSER\".\"ZOË\"";
        QTest::newRow("LOB read without rows")
            << "SELECT DBMS_METADATA.GET_DDL('TABLE','EMP') FROM dual WHERE 1 = 0" << none << false
            << "Result" << QStringList() << "Query Complete ...    Execution Time:  [#s]" << 1
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE','EMP') FROM dual "
                           "WHERE 1 = 0"}
            << QStringList() << "before";
        // A value that is not a CLOB stops the read with driver code 17004; the status says "Query
        // Stopped", and the tab stays at 0.
        QTest::newRow("LOB read of no CLOB")
            << "SELECT DBMS_RANDOM.VALUE FROM dual" << none << false << "Result" << QStringList()
            << "Query Stopped ...  Rows:  0" << 0 << QStringList{"SELECT DBMS_RANDOM.VALUE FROM dual"}
            << QStringList{"Warning:  The Query Stopped While Reading Rows ...\nCode: 17004\nMessage: "
                           "Invalid column type"}
            << "before";
        QTest::newRow("LOB read that fails")
            << "SELECT DBMS_METADATA.GET_DDL('TABLE','NOPE') FROM dual" << none << false << "Result"
            << QStringList() << "No Results to Display ..." << 0
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE','NOPE') FROM dual"}
            << QStringList{"Error Code (SELM): 31603\nORA-31603: OBJECT \"NOPE\" OF TYPE TABLE NOT FOUND"}
            << "before";
        // Newest first: the DELETE of plan_table ran first, then EXPLAIN PLAN FOR without the
        // semicolon, then the plan query that fills the grid.
        QTest::newRow("explain plan")
            << "SELECT name FROM emp WHERE id = 1;" << none << true << "Row\tOperation\tObject"
            << QStringList{"1|SELECT STATEMENT ()|", "2| TABLE ACCESS (BY INDEX ROWID)|EMP",
                           "3|  INDEX (UNIQUE SCAN)|CONSTRAINT_1"}
            << "Explain Plan Complete ...  Execution Time:  [#s]" << 1
            << QStringList{kPlanQuery, "EXPLAIN PLAN FOR SELECT name FROM emp WHERE id = 1",
                           "DELETE plan_table"}
            << QStringList() << "before";
        // The failed EXPLAIN is reported, yet the plan query still runs, giving an empty grid and
        // the "Complete" status.
        QTest::newRow("explain plan of a failing statement")
            << "SELECT * FROM nope" << none << true << "Row\tOperation\tObject" << QStringList()
            << "Explain Plan Complete ...  Execution Time:  [#s]" << 1
            << QStringList{kPlanQuery, "EXPLAIN PLAN FOR SELECT * FROM nope", "DELETE plan_table"}
            << QStringList{"Error Code (SELM): 942"} << "before";
        // The semicolon inside the quoted 'a;b' does not split the script, and the line end after
        // the last semicolon gives no empty command.
        QTest::newRow("script, a line end after the last semicolon")
            << "INSERT INTO emp (id, name) VALUES (10, 'a;b');\nINSERT INTO emp (id, name) VALUES "
               "(11, 'b');\n"
            << none << false << "Command\tResult"
            << QStringList{"INSERT INTO emp (id, name) VALUES (10, 'a;b')|" + ok,
                           "INSERT INTO emp (id, name) VALUES (11, 'b')|" + ok}
            << "All Commands Executed Successfully ..." << 1
            << QStringList{"INSERT INTO emp (id, name) VALUES (11, 'b')",
                           "INSERT INTO emp (id, name) VALUES (10, 'a;b')"}
            << QStringList() << "before";
        // A failing command does not stop the later ones; each one gets its own grid row, and the
        // count is 2 of 3.
        QTest::newRow("script with a failing command")
            << "UPDATE emp SET sal = sal WHERE id = 1; UPDATE nope SET a = 1; DELETE FROM emp WHERE id = 99"
            << none << false << "Command\tResult"
            << QStringList{"UPDATE emp SET sal = sal WHERE id = 1|" + ok,
                           "UPDATE nope SET a = 1|Command Execution NOT Successful ...",
                           "DELETE FROM emp WHERE id = 99|" + ok}
            << "2 / 3 Commands Executed Successfully ..." << 1
            << QStringList{"DELETE FROM emp WHERE id = 99", "UPDATE nope SET a = 1",
                           "UPDATE emp SET sal = sal WHERE id = 1"}
            << QStringList{"Error Code (EXE): 942\nORA-00942: TABLE OR VIEW DOES NOT EXIST"} << "before";
        // A part holding only blanks, tabs and line ends is skipped and not counted.
        QTest::newRow("script part of blanks and line ends only")
            << "DELETE FROM emp WHERE id = 99;\n \t;\n"
            << none << false << "Command\tResult" << QStringList{"DELETE FROM emp WHERE id = 99|" + ok}
            << "All Commands Executed Successfully ..." << 1 << QStringList{"DELETE FROM emp WHERE id = 99"}
            << QStringList() << "before";
        QTest::newRow("query with a semicolon and line ends")
            << "SELECT id FROM emp WHERE id = 1;\n\n"
            << none << false << "Row\tID" << QStringList{"1|1"}
            << "Query Complete ...  Rows:  1  Execution Time:  [#s]" << 1
            << QStringList{"SELECT id FROM emp WHERE id = 1"} << QStringList() << "before";
        // Only the last semicolon is taken off, so the server receives one and refuses it with
        // error 911.
        QTest::newRow("query with two semicolons: the server refuses the one left")
            << "SELECT id FROM emp WHERE id = 1;;" << none << false << "" << QStringList()
            << "No Results to Display ..." << 0 << QStringList{"SELECT id FROM emp WHERE id = 1;"}
            << QStringList{"Error Code (SELM): 911\nORA-00911: INVALID CHARACTER"} << "before";
        // A query runs its first statement only; the rest is not sent, and both a warning and the
        // status say so.
        QTest::newRow("query followed by a statement that does not run")
            << "SELECT COUNT(*) AS n FROM emp WHERE id <= 3; DELETE FROM emp" << none << false << "Row\tN"
            << QStringList{"1|3"}
            << "Query Complete ...  Rows:  1  Execution Time:  [#s]  (Only the First Statement Ran ...)" << 1
            << QStringList{"SELECT COUNT(*) AS n FROM emp WHERE id <= 3"}
            << QStringList{"Warning:  Only the First Statement Ran ...\nA Query Runs One Statement: Nothing "
                           "After the First Statement Ran ..."}
            << "before";
        QTest::newRow("LOB read with a semicolon and a line end")
            << "SELECT DBMS_METADATA.GET_DDL('TABLE','EMP') FROM dual;\n"
            << none << false << "Result" << QStringList{"See Text Tab for Results ..."}
            << "Query Complete ...    Execution Time:  [#s]" << 1
            << QStringList{"SELECT DBMS_METADATA.GET_DDL('TABLE','EMP') FROM dual"} << QStringList()
            << "CREATE TABLE";
        QTest::newRow("explain plan with a semicolon and a line end")
            << "SELECT name FROM emp WHERE id = 1;\n"
            << none << true << "Row\tOperation\tObject"
            << QStringList{"1|SELECT STATEMENT ()|", "2| TABLE ACCESS (BY INDEX ROWID)|EMP",
                           "3|  INDEX (UNIQUE SCAN)|CONSTRAINT_1"}
            << "Explain Plan Complete ...  Execution Time:  [#s]" << 1
            << QStringList{kPlanQuery, "EXPLAIN PLAN FOR SELECT name FROM emp WHERE id = 1",
                           "DELETE plan_table"}
            << QStringList() << "before";
        QTest::newRow("query that begins with WITH")
            << "WITH x AS (SELECT id FROM emp WHERE id <= 2) SELECT id FROM x ORDER BY id" << none << false
            << "Row\tID" << QStringList{"1|1", "2|2"} << "Query Complete ...  Rows:  2  Execution Time:  [#s]"
            << 1 << QStringList{"WITH x AS (SELECT id FROM emp WHERE id <= 2) SELECT id FROM x ORDER BY id"}
            << QStringList() << "before";
        // Leading comments are kept in the text sent to the server, and the text is still run as a
        // query.
        QTest::newRow("query after comments")
            << "/* note */ -- which\nSELECT name FROM emp WHERE id = 1" << none << false << "Row\tNAME"
            << QStringList{"1|Ann"} << "Query Complete ...  Rows:  1  Execution Time:  [#s]" << 1
            << QStringList{"/* note */ -- which\nSELECT name FROM emp WHERE id = 1"} << QStringList()
            << "before";
        // Nothing but semicolons: no statement is sent, the status still says all ran, and the tab
        // stays at 0.
        QTest::newRow("only semicolons")
            << ";;" << none << false << "Command\tResult" << QStringList()
            << "All Commands Executed Successfully ..." << 0 << QStringList() << QStringList() << "before";
    }
    void execute() {
        QFETCH(QString, text);
        QFETCH(QList<int>, selection);
        QFETCH(bool, explain);
        QFETCH(QString, headings);
        QFETCH(QStringList, grid);
        QFETCH(QString, status);
        QFETCH(int, tab);
        QFETCH(QStringList, sql);
        QFETCH(QStringList, shown);
        QFETCH(QString, resultsText);

        runEditor(text, explain, selection[0], selection[1]);

        wMain* w = wMain::instance();
        compareDialogs(shown);
        QCOMPARE(history(), sql);
        // Rows that produce no grid have an empty heading, and then the heading is not checked.
        if (!headings.isEmpty())
            QCOMPARE(ui(w).lstResults()->Heading(-1), headings);
        QStringList got = rows(ui(w).lstResults());
        // Script rows carry the execution time in their result, so their seconds are masked as in
        // the data before the comparison.
        got.replaceInStrings(QRegularExpression("\\[\\d+s\\]"), "[#s]");
        QCOMPARE(got, grid);
        QVERIFY2(statusMatches(ui(w).sttInfo()->text(), status), qPrintable(ui(w).sttInfo()->text()));
        QCOMPARE(ui(w).tabQR()->Value(), tab);
        QVERIFY(ui(w).proBar1()->isHidden());
        // simplified() folds line ends and blanks, so only the head of the text tab is compared
        // with resultsText.
        QVERIFY2(ui(w).edtResultsText()->toPlainText().simplified().startsWith(resultsText),
                 qPrintable(ui(w).edtResultsText()->toPlainText()));
    }

    // Nothing after a query's first statement reaches the server.
    void onlyTheFirstStatementOfAQueryRuns() {
        // If the DELETE after the query reached the server, the count of emp rows would change.
        const QStringList before = serverColumn("SELECT COUNT(*) FROM emp");
        runEditor("SELECT COUNT(*) FROM emp; DELETE FROM emp", false);
        QCOMPARE(serverColumn("SELECT COUNT(*) FROM emp"), before);
    }

    // The server takes one statement at a time, as an Oracle server does.
    void serverRefusesASemicolon_data() {
        // Runs the text straight on the session's connection, past the editor's own splitting, to
        // show what the server alone accepts.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        QTest::newRow("trailing") << "SELECT 1 FROM dual;" << true;
        QTest::newRow("between two statements") << "DELETE FROM emp WHERE id = 99; COMMIT" << true;
        QTest::newRow("in a literal") << "SELECT ';' FROM dual" << false;
        QTest::newRow("in a quoted name") << "SELECT 1 AS \"a;b\" FROM dual" << false;
        QTest::newRow("in a comment") << "SELECT 1 /* a; b */ FROM dual -- c;" << false;
    }
    void serverRefusesASemicolon() {
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        auto selected = OracleWork::select(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql);
        // 911 and the "invalid character" text when refused; code 0 and no message when accepted.
        QCOMPARE(selected.result.code, refused ? 911 : 0);
        QCOMPARE(selected.result.message.trimmed(), QString(refused ? "ORA-00911: invalid character" : ""));
    }

    // A CLOB that is NULL empties the text box and says so in the grid.
    void lobOfNull() {
        wMain* w = wMain::instance();
        // Calls the CLOB read directly with a fresh task; emp row 1 has a note and row 2 has NULL.
        mCodeBaseStd_Oracle::sExecute3Lob(SessionTask::fBegin(),
                                          "SELECT note FROM emp WHERE id IN (1, 2) ORDER BY id");
        QVERIFY(testsupport::waitForWork());
        // The non-NULL note points to the text tab; the NULL one shows the kLobNull text in its
        // cell.
        QCOMPARE(rows(ui(w).lstResults()),
                 (QStringList{"See Text Tab for Results ...", mCodeBaseStd_Oracle::kLobNull}));
        // The last row's CLOB is NULL, and as the last row's value is the one kept, the text box
        // ends empty.
        QCOMPARE(ui(w).edtResultsText()->toPlainText(), QString());
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
    }

    // Without plan_table the delete fails: the plan stops there with its own status.
    void explainWithoutPlanTable() {
        // plan_table is renamed back right after the run, before any check, so a failing check
        // does not leave the server without it.
        QVERIFY(mFixture.server.runSql("ALTER TABLE SYS.PLAN_TABLE RENAME TO PLAN_TABLE_AWAY"));
        runEditor("SELECT name FROM emp", true);
        QVERIFY(mFixture.server.runSql("ALTER TABLE SYS.PLAN_TABLE_AWAY RENAME TO PLAN_TABLE"));
        compareDialogs({"Error Code (EXE): 942"});
        // The plan stops at its first step, the DELETE, which fails, so neither the EXPLAIN nor
        // the plan query is sent.
        QCOMPARE(history(), QStringList{"DELETE plan_table"});
        QCOMPARE(ui(wMain::instance()).sttInfo()->text(), QString("Failed to Delete plan_table ..."));
        QCOMPARE(rows(ui(wMain::instance()).lstResults()), QStringList());
    }

    // Without an open session Execute changes nothing and says nothing.
    void noSession() {
        wMain* w = wMain::instance();
        testsupport::press(ui(w).pilDisconnect());
        testsupport::waitForWork();
        // A row added by hand shows whether Execute touches the grid without a session.
        ui(w).lstResults()->AddRow("kept");
        runEditor("SELECT * FROM emp", false);
        runEditor("DELETE FROM emp", false);
        // The row added by hand is still the only one, after both the query and the statement.
        QCOMPARE(rows(ui(w).lstResults()), QStringList{"kept"});
        QCOMPARE(ui(w).sttInfo()->text(), QString("Database Disconnected ..."));
        QCOMPARE(history(), QStringList());
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
    }

    // A statement on a connection that went away is not counted as run.
    // The session's connection gone while it is open (closed under it): the first statement or
    // query that finds it so closes the session with one warning, the lamp turns red, and what the
    // text holds after it is not run.
    void lostConnection_data() {
        // Each row closes the session's connection under it, then runs the editor; the explain row
        // fails at its first step, the DELETE of plan_table.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("explain");
        QTest::addColumn<QStringList>("grid");
        QTest::addColumn<QString>("status");
        const QString failed = "|Command Execution NOT Successful ...";
        const QString notConnected = "You are Not Connected to the Database ...";
        // The failed statement counts as not run: 0 of 1.
        QTest::newRow("statement") << "DELETE FROM emp WHERE id = 99" << false
                                   << QStringList{"DELETE FROM emp WHERE id = 99" + failed}
                                   << "0 / 1 Commands Executed Successfully ...";
        QTest::newRow("script") << "DELETE FROM emp WHERE id = 99;DELETE FROM emp WHERE id = 98" << false
                                << QStringList{"DELETE FROM emp WHERE id = 99" + failed,
                                               "DELETE FROM emp WHERE id = 98" + failed}
                                << "0 / 2 Commands Executed Successfully ...";
        QTest::newRow("query") << "SELECT id FROM emp" << false << QStringList() << notConnected;
        QTest::newRow("LOB read") << "SELECT DBMS_METADATA.GET_DDL('TABLE','EMP') FROM dual" << false
                                  << QStringList() << notConnected;
        QTest::newRow("explain plan")
            << "SELECT id FROM emp" << true << QStringList() << "Failed to Delete plan_table ...";
    }
    void lostConnection() {
        QFETCH(QString, text);
        QFETCH(bool, explain);
        QFETCH(QStringList, grid);
        QFETCH(QString, status);
        // The connection closes while the session still counts as open, so the lost connection is
        // found only by the statement or query that runs on it.
        mCodeBaseRdb_Oracle::GETpDBOracleConnection_1()->close();
        runEditor(text, explain);
        wMain* w = wMain::instance();
        QCOMPARE(rows(ui(w).lstResults()), grid);
        QCOMPARE(ui(w).sttInfo()->text(), status);
        QVERIFY(ui(w).proBar1()->isHidden());
        // Exactly one lost-connection dialog shows, also for the two-command script.
        compareDialogs({"The Connection to the Database Was Lost ...\nError 17008: Closed Connection\nPlease "
                        "Connect Again ..."});
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(w->lampIsRed());
    }
};

VEMO_TEST_MAIN(TestOracleExecute)
#include "tst_oracleexecute.moc"
