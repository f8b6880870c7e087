#pragma once

// What the tests of the Oracle session share: the stand-in server with a small schema, the driver
// jar in a sandboxed program folder, the main window with its connection fields, and readers of
// the SQL history and the dialogs.
#include "MainControls.h"
#include "OracleStandIn.h"
#include "TestSupport.h"
#include "WorkWait.h"

#include "SpeechRecorder.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/wMain.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "platform/ListBox.h"
#include "platform/Speech.h"
#include "sessions/OracleSession.h"
#include "sessions/OracleWork.h"
#include "sessions/SessionRunner.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "windows/wSQLHistory.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

namespace oracletest {

// APPUSER's objects, names with a quote, a blank and a non-ASCII letter among them, and a schema
// OTHER whose objects only the "All" choice lists, some of them named as APPUSER's are.
inline const char* const kSeed = R"(
CREATE TABLE APPUSER.EMP(ID INT PRIMARY KEY, NAME VARCHAR2(40) NOT NULL, SAL NUMBER(10,2), NOTE CLOB);
CREATE INDEX APPUSER.EMP_NAME ON APPUSER.EMP(NAME);
CREATE SEQUENCE APPUSER.EMP_SEQ START WITH 10;
CREATE VIEW APPUSER.EMP_V AS SELECT ID, NAME FROM APPUSER.EMP;
CREATE TRIGGER APPUSER.EMP_TRG BEFORE INSERT ON APPUSER.EMP FOR EACH ROW CALL "vemotest.oracle.NoOpTrigger";
CREATE TRIGGER APPUSER.AUDIT_TRG BEFORE UPDATE ON APPUSER.EMP FOR EACH ROW CALL "vemotest.oracle.NoOpTrigger";
CREATE TABLE APPUSER."O'NEIL TAB"("IT'S" INT);
CREATE TABLE APPUSER."ZOË"(ÄGE INT);
CREATE SEQUENCE APPUSER."SEQ ONE";
INSERT INTO APPUSER.EMP VALUES (1, 'Ann', 1000.5, '  first note  ');
INSERT INTO APPUSER.EMP VALUES (2, 'O''Brien', NULL, NULL);
INSERT INTO APPUSER.EMP VALUES (3, 'Zoë "Z"', 20, 'third');
CREATE SCHEMA OTHER;
CREATE TABLE OTHER.DEPT(ID INT PRIMARY KEY);
CREATE VIEW OTHER.DEPT_V AS SELECT ID FROM OTHER.DEPT;
CREATE SEQUENCE OTHER.DEPT_SEQ;
CREATE TRIGGER OTHER.DEPT_TRG BEFORE INSERT ON OTHER.DEPT FOR EACH ROW CALL "vemotest.oracle.NoOpTrigger";
CREATE TABLE OTHER.EMP(EMP_NO INT CONSTRAINT EMP_PK PRIMARY KEY, DEPT_ID INT);
CREATE INDEX OTHER.EMP_NAME ON OTHER.EMP(DEPT_ID);
CREATE VIEW OTHER.EMP_V AS SELECT EMP_NO FROM OTHER.EMP;
CREATE SEQUENCE OTHER.EMP_SEQ START WITH 500;
CREATE TRIGGER OTHER.EMP_TRG BEFORE UPDATE ON OTHER.EMP FOR EACH ROW CALL "vemotest.oracle.NoOpTrigger";
)";

// How many texts the drawer listed when a case began; a drawer opened since starts afresh.
struct HistoryMark {
    QPointer<wSQLHistory> drawer;
    qsizetype length = 0;
};

inline HistoryMark& historyMark() {
    static HistoryMark mark;
    return mark;
}

// The SQL history since the case began, newest first.
inline QStringList history() {
    wSQLHistory* drawer = wSQLHistory::instance();
    const QStringList texts = drawer->texts();
    const qsizetype earlier = historyMark().drawer == drawer ? historyMark().length : 0;
    return texts.mid(0, texts.size() - earlier);
}

// What ran so far is left out of history() from here on; the drawer keeps listing it.
inline void startHistoryHere() {
    wSQLHistory* drawer = wSQLHistory::instance();
    historyMark() = {drawer, drawer->texts().size()};
}

// What the server holds, asked on the open session without going through the program's routines
// (nothing is recorded in the SQL history): the first column of every row of a query.
inline QStringList serverColumn(const QString& sql) {
    SessionWork::FirstColumnSink names;
    OracleWork::runQuery(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql, names);
    return names.names;
}

// The number of columns of a dictionary view.
inline int serverColumnCount(const QString& view) {
    auto selected = OracleWork::select(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(),
                                       "SELECT * FROM " + view + " WHERE 1 = 0");
    return selected.rows ? selected.rows->columnCount() : -1;
}

// Every row of a list, its cells joined by "|".
inline QStringList rows(const platform::ListBox* list) {
    QStringList texts;
    for (int row = 0; row < list->ListCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list->ColumnCount(); ++column)
            cells << list->Cell(row, column);
        texts << cells.join('|');
    }
    return texts;
}

// The texts and answers the window's tests of the session's changes and stops share.
inline const QString kOracle = QStringLiteral("Oracle 9i/10g/11g");
// A change left uncommitted; undoWhatTheCaseLeft() takes it out again.
inline const QString kPendingInsert = QStringLiteral("INSERT INTO emp (id, name) VALUES (60, 'pending')");
// A query without end on the server: only a stop ends it (its one row comes once the server has
// counted ten billion; the server hands a plain query's rows out as they are read).
inline const QString kEndlessQuery =
    QStringLiteral("SELECT COUNT(*) FROM SYSTEM_RANGE(1, 100000) a, SYSTEM_RANGE(1, 100000) b");
inline const QString kQuestion = QStringLiteral("Uncommitted Changes ...");
inline const QString kSchemasRetrieved = QStringLiteral("Database Schemas Retrieved Successfully ...");
// The buttons of the question about uncommitted changes, as the dialogs' recorder counts them, and
// a case's mark that no question comes.
enum Answer { Commit = 0, RollBack = 1, Cancel = 2, NoQuestion };

inline void setLogon(const QString& host, const QString& port, const QString& name, const QString& user,
                     const QString& password) {
    wMain* w = wMain::instance();
    ui(w).edtIPAddress()->setText(host);
    ui(w).edtPort()->setText(port);
    ui(w).edtDBName()->setText(name);
    ui(w).edtUserName()->setText(user);
    ui(w).edtPassword()->setText(password);
}

// The window's session connected to `server` on the query page, fetching the user's objects.
inline void connectOnTheQueryPage(const testsupport::OracleStandIn& server) {
    wMain* w = wMain::instance();
    setLogon(server.host(), QString::number(server.port()), testsupport::OracleStandIn::kDatabase,
             testsupport::OracleStandIn::kUser, testsupport::OracleStandIn::kPassword);
    testsupport::radio(w, "rbFetch", 0)->setChecked(true);
    QVERIFY(w->sListSelected(kOracle, "Query the Database", 1));
    testsupport::press(ui(w).pilConnect());
    QVERIFY(testsupport::waitForWork());
    QVERIFY(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
    QCOMPARE(ui(w).sttInfo()->text(), kSchemasRetrieved);
}

// The server, the jar and the window, set up once per test program.
class Fixture {
  public:
    testsupport::Sandbox sandbox;
    testsupport::OracleStandIn server;
    testsupport::SpeechRecorder voice; // nothing is read aloud in tests

    bool start(QString& error) {
        if (!server.start(kSeed)) {
            error = server.errorText();
            return false;
        }
        if (!testsupport::OracleStandIn::installDriverJar(sandbox.programFolder())) {
            error = QStringLiteral("the test driver jar could not be installed");
            return false;
        }
        wMain::instance();
        // A connect to the stand-in ends when it answers; the first one also starts the JVM, which
        // a machine loaded with other builds can hold up past the program's 20 seconds.
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(120000);
        return true;
    }

    void setGoodLogon() const {
        setLogon(server.host(), QString::number(server.port()), testsupport::OracleStandIn::kDatabase,
                 testsupport::OracleStandIn::kUser, testsupport::OracleStandIn::kPassword);
    }

    // A fresh start for each case: no session, empty lists, history() from here on, no dialogs recorded.
    void reset() {
        mCodeBaseRdb_Oracle::sReset();
        wMain* w = wMain::instance();
        w->SETpCurrentDBType(QStringLiteral("Oracle 9i/10g/11g"));
        for (platform::ListBox* list :
             {ui(w).lstVersion(), ui(w).lstTables(), ui(w).lstViews(), ui(w).lstSequences(),
              ui(w).lstTriggers(), ui(w).lstColumns(), ui(w).lstIndexes(), ui(w).lstResults()})
            list->DeleteAllRows();
        startHistoryHere();
        sandbox.dialogs.clear();
    }
};

// Another program's session on the stand-in, committing at once: what it sees is what was committed.
class OtherSession {
  public:
    // Connects to the fixture's server; false with the reason when it cannot.
    bool open(const Fixture& fixture, QString& error) { return open(fixture.server, error); }
    bool open(const testsupport::OracleStandIn& server, QString& error) {
        platform::JavaError javaError;
        mDriver = platform::JdbcDriver::load(platform::JdbcDriver::findJar("ojdbc5.jar"),
                                             mCodeBaseRdb_Oracle::kDriverClass, javaError);
        if (!mDriver) {
            error = javaError.message;
            return false;
        }
        mConnection = mDriver->connect(server.url(), testsupport::OracleStandIn::kUser,
                                       testsupport::OracleStandIn::kPassword);
        if (!mConnection || !mConnection->autoCommit()) {
            error = QStringLiteral("the other session did not open with automatic commit");
            return false;
        }
        return true;
    }
    // The first column of the first row of a query.
    QString sees(const QString& sql) {
        auto rows = mConnection->query(sql);
        return rows && rows->next() ? rows->getString(1) : QStringLiteral("no rows");
    }
    int update(const QString& sql) { return mConnection->update(sql); }
    // How many rows of emp it sees with this id: what was committed.
    QString committedRows(int id) {
        return sees("SELECT COUNT(*) FROM emp WHERE id = " + QString::number(id));
    }
    // How many sessions other than this one the server is running this statement for.
    QString running(const QString& sql) {
        return sees("SELECT COUNT(*) FROM INFORMATION_SCHEMA.SESSIONS WHERE EXECUTING_STATEMENT = '" +
                    QString(sql).replace("'", "''") + "' AND SESSION_ID <> SESSION_ID()");
    }
    // How many sessions other than this one the server holds: work left behind holds its own until
    // it ends.
    QString otherSessions() {
        return sees("SELECT COUNT(*) FROM INFORMATION_SCHEMA.SESSIONS WHERE SESSION_ID <> SESSION_ID()");
    }

  private:
    std::unique_ptr<platform::JdbcDriver> mDriver;
    std::shared_ptr<platform::JdbcConnection> mConnection;
};

// The text put in the query editor and Execute pressed, as the user does; the work waited for.
inline void pressExecuteWith(const QString& text) {
    ui(wMain::instance()).edtQuery()->setPlainText(text);
    testsupport::press(ui(wMain::instance()).pilExecute());
    QVERIFY(testsupport::waitForWork());
}

// A change left pending in the window's session; the dialogs are recorded from here on, and the
// question about the change gets `answer`.
inline void leaveAChangePending(Fixture& fixture, int answer) {
    pressExecuteWith(kPendingInsert);
    fixture.sandbox.dialogs.clear();
    fixture.sandbox.dialogs.choices = {answer};
}

// Execute fills the grid from a query without end (or runs another statement without end); the
// server `seeing` works on it, and the session's thread with it.
inline void startEndlessWork(OtherSession& seeing, const QString& sql = kEndlessQuery) {
    wMain* w = wMain::instance();
    ui(w).edtQuery()->setPlainText(sql);
    testsupport::press(ui(w).pilExecute());
    QVERIFY(OracleSession::current().runner().busy());
    QTRY_COMPARE_WITH_TIMEOUT(seeing.running(sql), QString("1"), 30000);
    QVERIFY(OracleSession::current().runner().busy());
}

// What a case left is undone before the next, seen to by `other`: the window's session's change
// rolled back, its work left behind on the server ended, and the rows the case added to emp (ids
// from 50 on; the seed's are below) taken out.
inline void undoWhatTheCaseLeft(OtherSession& other) {
    mCodeBaseRdb_Oracle::sRollback();
    other.sees("SELECT COUNT(CANCEL_SESSION(SESSION_ID)) FROM INFORMATION_SCHEMA.SESSIONS WHERE "
               "SESSION_ID <> SESSION_ID() AND EXECUTING_STATEMENT IS NOT NULL");
    QVERIFY(other.update("DELETE FROM emp WHERE id >= 50") >= 0);
}

// The server and the program's folders, the local store that Connect reads the stored servers from,
// and another program's session on the server; false with the reason when any of them fails.
inline bool startWithOtherSession(Fixture& fixture, OtherSession& other, QString& error) {
    if (!fixture.start(error))
        return false;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    return other.open(fixture, error);
}

} // namespace oracletest
