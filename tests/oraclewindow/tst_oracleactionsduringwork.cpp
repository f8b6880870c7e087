// Work in progress on the Oracle session is never cut from under the user: while it fills the grid,
// runs a script, or connects and fills the catalogue lists, every action that would start more work
// on it or end it is refused, and the work ends as it would have alone. Closing the window stops a
// fill before it asks about the uncommitted change.
#include "MainControls.h"
#include "OracleSessionFixture.h"
#include "StopAndWait.h"

#include "../mainwindow/PressDuringWork.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "platform/ActivityGuard.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/Shapes.h"
#include "sessions/OracleSession.h"
#include "sessions/SessionRunner.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>

using namespace oracletest;

namespace {

constexpr int kBigRows = 100000;
const QString kBigQuery = QString("SELECT X, 'row ' || X FROM SYSTEM_RANGE(1, %1)").arg(kBigRows);
const QStringList kScript{"UPDATE emp SET sal = sal WHERE id = 1", "UPDATE emp SET note = note WHERE id = 2",
                          "UPDATE emp SET name = name WHERE id = 3"};
const QString kAllCommands = "All Commands Executed Successfully ...";
const QStringList kUserLists{"EMP",     "O'NEIL TAB", "ZOË", "#",       "EMP_V",    "#",
                             "EMP_SEQ", "SEQ ONE",    "#",   "EMP_TRG", "AUDIT_TRG"};
const QStringList kUserCatalogue{"SELECT trigger_name FROM user_triggers ORDER BY trigger_name DESC",
                                 "SELECT sequence_name FROM user_sequences ORDER BY sequence_name",
                                 "SELECT view_name FROM user_views ORDER BY view_name",
                                 "SELECT table_name FROM user_tables ORDER BY table_name",
                                 "SELECT banner FROM v$version"};

QStringList objectLists() {
    wMain* w = wMain::instance();
    return rows(ui(w).lstTables()) + QStringList{"#"} + rows(ui(w).lstViews()) + QStringList{"#"} +
           rows(ui(w).lstSequences()) + QStringList{"#"} + rows(ui(w).lstTriggers());
}

SessionRunner& runner() {
    return OracleSession::current().runner();
}

// Presses what the user presses while the work runs.
void act(const QString& action) {
    wMain* w = wMain::instance();
    worktest::press(w, action, kOracle, "SQLite", ui(w).lstTables());
}

// Runs `act` once, between two pieces of the connect's list work: when the first piece's end is
// handed back to the window after the lamp turned green (the guard is still held, the next list
// not started yet).
class BetweenLists : public QObject {
  public:
    explicit BetweenLists(std::function<void()> act) : mAct(std::move(act)) {}
    bool acted = false;
    bool busyWhenActed = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!acted && event->type() == QEvent::MetaCall && !wMain::instance()->lampIsRed()) {
            acted = true;
            busyWhenActed = platform::ActivityGuard::busy();
            mAct();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> mAct;
};

} // namespace

class TestOracleActionsDuringWork : public QObject {
    Q_OBJECT

    Fixture mFixture;
    OtherSession mOther;
    // The server answers every stop here, however loaded the machine: a stop that ends in time is
    // never taken for work left behind.
    testsupport::AnsweredStopWait mStops;

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(startWithOtherSession(mFixture, mOther, error), qPrintable(error));
    }
    // The session connected on the query page, fetching the user's own objects, with nothing
    // selected in the table list.
    void init() {
        mFixture.reset();
        connectOnTheQueryPage(mFixture.server);
        QCOMPARE(objectLists(), kUserLists);
        wMain* w = wMain::instance();
        ui(w).lstTables()->setListIndex(-1);
        ui(w).lstColumns()->DeleteAllRows();
        ui(w).lstIndexes()->DeleteAllRows();
    }
    void cleanup() { undoWhatTheCaseLeft(mOther); }

    void actionsAreRefused_data();
    void actionsAreRefused();
    void closingTheWindowStopsAFill();
    void disconnectStopsAFill_data();
    void disconnectStopsAFill();
};

void TestOracleActionsDuringWork::actionsAreRefused_data() {
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("action");
    for (const char* work : {"fill", "script", "connect", "connect's lists"})
        for (const char* action : {"Execute", "Connect", "Disconnect", "Commit", "Roll Back",
                                   "change of kind", "change of task", "table click", "All"}) {
            // A query that only reads is stopped by what ends the session, which then goes on.
            const QString act(action);
            if (QString(work) == "fill" &&
                (act == "Connect" || act == "Disconnect" || act == "change of kind"))
                continue;
            QTest::addRow("%s: %s", work, action) << work << action;
        }
}

void TestOracleActionsDuringWork::actionsAreRefused() {
    QFETCH(QString, work);
    QFETCH(QString, action);
    wMain* w = wMain::instance();
    // A change that stays uncommitted, to see that nothing commits or rolls it back; a connect
    // starts on a closed session (Connect closes an open one first), so it has none.
    const bool connecting = work.startsWith("connect");
    if (connecting) {
        testsupport::press(ui(w).pilDisconnect());
        QVERIFY(testsupport::waitForWork());
    } else
        pressExecuteWith(kPendingInsert);
    QCOMPARE(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges(), !connecting);
    startHistoryHere();
    mFixture.sandbox.dialogs.clear();

    BetweenLists betweenLists([action] { act(action); });
    if (work == "connect's lists")
        runner().installEventFilter(&betweenLists);
    if (connecting) {
        testsupport::press(ui(w).pilConnect());
    } else {
        ui(w).edtQuery()->setPlainText(work == "fill" ? kBigQuery : kScript.join(";\n"));
        testsupport::press(ui(w).pilExecute());
    }
    // The work is under way (its end cannot show before the event loop runs again).
    QVERIFY(runner().busy());
    if (work != "connect's lists")
        act(action);
    QVERIFY(testsupport::waitForWork());
    runner().removeEventFilter(&betweenLists);
    if (work == "connect's lists")
        QVERIFY(betweenLists.acted && betweenLists.busyWhenActed);

    // Nothing was asked, closed, committed or rolled back; nothing else ran; the work ended as it
    // would have alone.
    QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
    QCOMPARE(mFixture.sandbox.dialogs.entries.size(), 0);
    QVERIFY(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
    QVERIFY(!w->lampIsRed());
    QCOMPARE(ui(w).dbStat1()->FillColor(), QColor(0x66FF66));
    QCOMPARE(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges(), !connecting);
    if (!connecting) {
        QCOMPARE(serverColumn("SELECT COUNT(*) FROM emp WHERE id = 60"), QStringList{"1"});
        QCOMPARE(mOther.committedRows(60), QString("0"));
    }
    QCOMPARE(w->GETpCurrentDBType(), kOracle);
    QCOMPARE(ui(w).pagPanel1()->currentIndex(), 1);
    QCOMPARE(ui(w).lstColumns()->ListCount(), 0);
    QCOMPARE(ui(w).lstIndexes()->ListCount(), 0);
    // The lists show the objects the fetch choice shows.
    QVERIFY(testsupport::radio(w, "rbFetch", 0)->isChecked());
    QCOMPARE(objectLists(), kUserLists);
    if (work == "fill") {
        QVERIFY2(
            ui(w).sttInfo()->text().startsWith("Query Complete ...  Rows:  " + QString::number(kBigRows)),
            qPrintable(ui(w).sttInfo()->text()));
        QCOMPARE(ui(w).lstResults()->ListCount(), kBigRows);
        QCOMPARE(history(), QStringList{kBigQuery});
    } else if (work == "script") {
        QCOMPARE(ui(w).sttInfo()->text(), kAllCommands);
        QCOMPARE(ui(w).lstResults()->ListCount(), kScript.size());
        QStringList newestFirst = kScript;
        std::reverse(newestFirst.begin(), newestFirst.end());
        QCOMPARE(history(), newestFirst);
    } else {
        QCOMPARE(ui(w).sttInfo()->text(), kSchemasRetrieved);
        QCOMPARE(history(), kUserCatalogue);
    }
    QVERIFY(ui(w).proBar1()->isHidden());
}

// Closing the window while the grid fills stops the fill at once (the session keeps its thread:
// the work ended when asked); the question about the uncommitted change comes after.
void TestOracleActionsDuringWork::closingTheWindowStopsAFill() {
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, RollBack);
    // The server is at work on the query (it hands no row over before it has them all).
    startEndlessWork(mOther);
    SessionRunner* const running = &runner();
    w->close();
    QTRY_VERIFY_WITH_TIMEOUT(!w, 30000);

    QVERIFY(!running->busy());
    QCOMPARE(&runner(), running);
    QCOMPARE(mFixture.sandbox.dialogs.entries.size(), 1);
    QCOMPARE(mFixture.sandbox.dialogs.entries[0].heading, QString("Uncommitted Changes ..."));
    QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
    QCOMPARE(mOther.committedRows(60), QString("0"));
    QVERIFY(!platform::ActivityGuard::busy());
    QTRY_VERIFY(!w);
}

void TestOracleActionsDuringWork::disconnectStopsAFill_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Roll Back") << int(RollBack);
    QTest::newRow("Cancel") << int(Cancel);
}

// Disconnect while the grid fills from a query that only reads: the read is stopped at once (the
// server is told to cancel it), and the Disconnect goes on: the question about the pending change,
// then the session closes, or stays with its change after Cancel.
void TestOracleActionsDuringWork::disconnectStopsAFill() {
    QFETCH(int, answer);
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, answer);
    startEndlessWork(mOther);
    testsupport::press(ui(w).pilDisconnect());
    QVERIFY(testsupport::waitForWork());

    QCOMPARE(mFixture.sandbox.dialogs.entries.size(), 1);
    QCOMPARE(mFixture.sandbox.dialogs.entries[0].heading, QString("Uncommitted Changes ..."));
    QTRY_COMPARE_WITH_TIMEOUT(mOther.running(kEndlessQuery), QString("0"), 30000);
    const bool kept = answer == Cancel;
    QCOMPARE(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1(), kept);
    QCOMPARE(w->lampIsRed(), !kept);
    QCOMPARE(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges(), kept);
    QCOMPARE(mOther.committedRows(60), QString("0"));
}

VEMO_TEST_MAIN(TestOracleActionsDuringWork)
#include "tst_oracleactionsduringwork.moc"
