// Work in progress is never cut from under the user: while the SQLite session fills the grid, runs
// a script or waits for another program's lock, every action that would start more work on it or
// end it is refused, and the work ends as it would have alone; but a query that only reads is
// stopped by what ends the session (Disconnect, Connect, a change of kind), which then goes on.
// Closing the window stops the work.
#include "MainControls.h"
#include "SqliteSessionFixture.h"

#include "PressDuringWork.h"
#include "SqliteBusyWaits.h"

#include "core/Vemo.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "platform/ActivityGuard.h"
#include "platform/ListBox.h"
#include "platform/Shapes.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SessionRunner.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

using namespace sqlitetest;

namespace {

constexpr int kBigRows = 100000;

void makeBigTable(const QString& file) {
    platform::SqliteDatabase db(file);
    QVERIFY2(db.connect(), qPrintable(db.errorMessage()));
    QVERIFY2(db.execute("CREATE TABLE big (id INTEGER, name TEXT)"), qPrintable(db.errorMessage()));
    QVERIFY2(db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                        QString::number(kBigRows) + ") INSERT INTO big SELECT i, 'name ' || i FROM n"),
             qPrintable(db.errorMessage()));
}

// Presses what the user presses while the work runs.
void act(SqliteFixture& s, const QString& action) {
    worktest::press(s.w, action, "SQLite", "Oracle 9i/10g/11g", ui(s.w).lstTables2());
}

} // namespace

class TestActionsDuringWork : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void actionsAreRefused_data();
    void actionsAreRefused();
    void readStoppedByWhatEndsTheSession_data();
    void readStoppedByWhatEndsTheSession();
    void closingTheWindowStopsAFill();
};

void TestActionsDuringWork::actionsAreRefused_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("action");
    for (const char* work : {"fill", "script", "lock wait"})
        for (const char* action : {"Execute", "Connect", "Disconnect", "Commit", "Roll Back",
                                   "change of kind", "change of task", "table click"}) {
            // A query that only reads (its rows coming, or waiting for the lock) is stopped by these
            // (see below).
            const bool endsSession = QString(action) == "Connect" || QString(action) == "Disconnect" ||
                                     QString(action) == "change of kind";
            if (QString(work) != "script" && endsSession)
                continue;
            QTest::addRow("%s: %s", work, action) << work << action;
        }
}

void TestActionsDuringWork::readStoppedByWhatEndsTheSession_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer"); // to the question about the pending change; -1: none pending
    for (const char* action : {"Disconnect", "Connect", "change of kind"}) {
        QTest::addRow("fill: %s, Cancel", action) << "fill" << action << 2;
        QTest::addRow("fill: %s, Roll Back", action) << "fill" << action << 1;
        QTest::addRow("lock wait: %s", action) << "lock wait" << action << -1;
    }
}

// Disconnect, Connect or a change of kind while a query only reads (its rows coming, or waiting for
// another program's lock): the read is stopped at once (nothing is lost by it), and the action goes
// on: the question about a pending change, then the session closes (and a Connect opens it anew),
// or stays as it was after Cancel.
void TestActionsDuringWork::readStoppedByWhatEndsTheSession() {
    QFETCH(QString, work);
    QFETCH(QString, action);
    QFETCH(int, answer);
    testsupport::SqliteBusyWaits busyWaits;
    SqliteFixture s;
    makeBigTable(s.file);
    s.connect();
    const bool pending = answer >= 0;
    if (pending)
        s.runQuery("insert into t values (4, 'd', null)");
    QVERIFY(s.w->sListSelected("SQLite", "Query the Database", 1));
    s.box.dialogs.clear();
    s.box.dialogs.choices = {answer};
    platform::SqliteDatabase other(s.file);
    QVERIFY(other.connect());
    if (work == "lock wait")
        QVERIFY(other.execute("BEGIN EXCLUSIVE"));
    ui(s.w).edtQuery()->setPlainText("select a.id from big a, big b");
    testsupport::press(ui(s.w).pilExecute());
    QVERIFY(SqliteSession::current().working());
    if (work == "lock wait")
        QTRY_VERIFY(busyWaits.count() > 0);
    act(s, action);
    // The read waits no more: the other program may let go now, for a Connect's own lists.
    QTRY_VERIFY(!SqliteSession::current().working() || !SqliteSession::current().onlyReading());
    if (work == "lock wait")
        QVERIFY(other.execute("ROLLBACK"));
    QVERIFY(testsupport::waitForWork());

    QCOMPARE(s.box.dialogs.entries.size(), pending ? 1 : 0);
    if (pending)
        QCOMPARE(s.box.dialogs.entries[0].heading, QString("Uncommitted Changes ..."));
    // The read was stopped, not let run to its end.
    QVERIFY(qint64(ui(s.w).lstResults()->ListCount()) < qint64(kBigRows) * kBigRows);
    QVERIFY(!ui(s.w).sttInfo()->text().startsWith("Query Complete"));
    const bool kept = answer == 2;
    QCOMPARE(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges(), kept);
    const bool open = kept || action == "Connect";
    QCOMPARE(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus(), open);
    QCOMPARE(s.w->lampIsRed(), !open);
    QCOMPARE(s.w->GETpCurrentDBType(),
             QString(!kept && action == "change of kind" ? "Oracle 9i/10g/11g" : "SQLite"));
    QVERIFY(!SqliteSession::current().working());
}

void TestActionsDuringWork::actionsAreRefused() {
    QFETCH(QString, work);
    QFETCH(QString, action);
    testsupport::SqliteBusyWaits busyWaits;
    SqliteFixture s;
    makeBigTable(s.file);
    s.connect();
    ui(s.w).lstTables2()->setListIndex(-1);
    ui(s.w).lstColumns2()->DeleteAllRows();
    // A change that stays uncommitted, to see that nothing commits or rolls it back (but for the
    // lock wait, where another program must take the file first).
    const bool pending = work != "lock wait";
    if (pending)
        s.runQuery("insert into t values (4, 'd', null)");
    QVERIFY(s.w->sListSelected("SQLite", "Query the Database", 1));
    QCOMPARE(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges(), pending);
    s.box.dialogs.clear();

    // Another program holds the file: the session's next write waits for the lock.
    platform::SqliteDatabase other(s.file);
    QVERIFY(other.connect());
    if (work == "lock wait")
        QVERIFY(other.execute("BEGIN EXCLUSIVE"));

    const QString text = work == "fill"     ? "select * from big"
                         : work == "script" ? "insert into t values (5, 'e', null); select count(*) from big"
                                            : "select * from big";
    ui(s.w).edtQuery()->setPlainText(text);
    testsupport::press(ui(s.w).pilExecute());
    // The work is under way (its end cannot show before the event loop runs again).
    QVERIFY(!ui(s.w).proBar1()->isHidden());
    if (work == "lock wait")
        ui(s.w).edtQuery()->setPlainText("select count(*) from t");
    // Execute, Commit and Roll Back are greyed while the work runs; the other actions are refused,
    // and the user is told so without a dialog; the work's own end replaces the note.
    const QMap<QString, PillButton*> greyed{{"Execute", ui(s.w).pilExecute()},
                                            {"Commit", ui(s.w).pilCommit()},
                                            {"Roll Back", ui(s.w).pilRollback()}};
    const QString before = ui(s.w).sttInfo()->text();
    act(s, action);
    if (greyed.contains(action)) {
        QVERIFY(!greyed[action]->isEnabled());
        QCOMPARE(ui(s.w).sttInfo()->text(), before);
    } else {
        QCOMPARE(ui(s.w).sttInfo()->text(), SessionTask::kWaitForWork);
    }
    if (work == "lock wait") {
        // The other program lets go once the session met its lock and waits for it.
        QTRY_VERIFY(busyWaits.count() > 0);
        QVERIFY(other.execute("ROLLBACK"));
    }
    QVERIFY(testsupport::waitForWork());
    for (PillButton* button : greyed)
        QVERIFY(button->isEnabled());

    // Nothing was asked, closed, committed or rolled back; the work ended as it would have alone.
    QCOMPARE(s.box.dialogs.entries.size(), 0);
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    QCOMPARE(ui(s.w).dbStat1()->FillColor(), QColor(0x66FF66));
    QCOMPARE(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges(), pending);
    QCOMPARE(s.w->GETpCurrentDBType(), QString("SQLite"));
    QCOMPARE(ui(s.w).lstColumns2()->ListCount(), 0);
    if (work == "script")
        QCOMPARE(ui(s.w).sttInfo()->text(), QString("All Commands Executed Successfully ..."));
    else
        QVERIFY2(
            ui(s.w).sttInfo()->text().startsWith("Query Complete ...  Rows:  " + QString::number(kBigRows)),
            qPrintable(ui(s.w).sttInfo()->text()));
    if (work != "script")
        QCOMPARE(ui(s.w).lstResults()->ListCount(), kBigRows);
}

// Closing the window while the grid fills stops the fill at once; the question about the uncommitted
// change comes after, and the session's thread is free for the next window.
void TestActionsDuringWork::closingTheWindowStopsAFill() {
    SqliteFixture s;
    makeBigTable(s.file);
    s.connect();
    s.runQuery("insert into t values (4, 'd', null)");
    s.box.dialogs.clear();
    s.box.dialogs.choices = {1}; // Roll Back
    ui(s.w).edtQuery()->setPlainText("select a.id from big a, big b");
    testsupport::press(ui(s.w).pilExecute());
    // The grid is filling: the query's rows are coming in.
    QTRY_VERIFY(ui(s.w).lstResults()->Heading(-1) == "Row\tID" && ui(s.w).lstResults()->ListCount() > 0);
    QVERIFY(SqliteSession::current().runner().busy());
    s.w->close();
    QTRY_VERIFY_WITH_TIMEOUT(!s.w, 30000);

    QVERIFY(!SqliteSession::current().runner().busy());
    QCOMPARE(s.box.dialogs.entries.size(), 1);
    QCOMPARE(s.box.dialogs.entries[0].heading, QString("Uncommitted Changes ..."));
    QVERIFY(!mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    QVERIFY(!platform::ActivityGuard::busy());
}

VEMO_TEST_MAIN(TestActionsDuringWork)
#include "tst_actionsduringwork.moc"
