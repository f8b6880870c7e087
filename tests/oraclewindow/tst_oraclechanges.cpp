// What the program says of the Oracle session's changes, against the stand-in: every message reads
// one account of them. A stop that another action joins is told of once, by its owner, and the
// action goes on once it has ended; a connection lost after the commit was sent leaves its outcome
// not known; a definition commits what was pending, whatever becomes of it, so that nothing is left
// to ask about; a close never commits what a refused roll back left; and the status line follows
// the last end of the transaction.
#include "MainControls.h"
#include "OracleSessionFixture.h"
#include "ServerFaults.h"
#include "StopAndWait.h"
#include "WorkWait.h"

#include "mainwindow/SessionTask.h"
#include "mainwindow/TransactionFlow.h"
#include "platform/ActivityGuard.h"
#include "sessions/OracleSession.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <functional>
#include <optional>

using namespace oracletest;

namespace {

// A definition that runs until it is stopped, keeping nothing meanwhile.
const QString kEndlessDefinition =
    "CREATE TABLE t14 AS SELECT COUNT(*) n FROM SYSTEM_RANGE(1, 100000) a, SYSTEM_RANGE(1, 100000) b";

} // namespace

class TestOracleChanges : public QObject {
    Q_OBJECT

    Fixture mFixture;
    OtherSession mOther;

    // A change left pending, then `act` done with the test driver playing `fault` on the server and
    // the question about the change answered `answer`; the work it starts waited for.
    void actOnAFaultyServer(const char* fault, Answer answer, const std::function<void()>& act) {
        leaveAChangePending(mFixture, answer);
        DriverFault faulty(fault, mFixture.server);
        act();
        QVERIFY(testsupport::waitForWork());
    }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(startWithOtherSession(mFixture, mOther, error), qPrintable(error));
    }
    void init() {
        Session::pStopWaitMs = testsupport::kAnsweredStopWaitMs;
        mFixture.reset();
        connectOnTheQueryPage(mFixture.server);
    }
    void cleanup() {
        Session::pStopWaitMs = Session::kStopWaitMs;
        mFixture.sandbox.dialogs.whileShown = nullptr;
        undoWhatTheCaseLeft(mOther);
        QVERIFY(mOther.update("DROP TABLE IF EXISTS t14") >= 0);
    }

    void actionJoinsTheCommitsStop_data();
    void actionJoinsTheCommitsStop();
    void connectionLostAfterTheCommitWasSent_data();
    void connectionLostAfterTheCommitWasSent();
    void definitionCommitsWhatWasPending_data();
    void definitionCommitsWhatWasPending();
    void definitionStoppedByTheClose();
    void closeAfterARefusedRollBackCommitsNothing_data();
    void closeAfterARefusedRollBackCommitsNothing();
    void statusFollowsTheLastRollBack();
};

void TestOracleChanges::actionJoinsTheCommitsStop_data() {
    QTest::addColumn<QString>("action");
    for (const char* action : {"Disconnect", "Connect", "change of kind", "closing the window"})
        QTest::newRow(action) << action;
}

// Disconnect answered Commit on a server gone silent: past the commit's limit its stop begins, and
// the user acts again within it. The one message is the commit's, whose outcome is not known; the
// stop joined says nothing of its own. Once the stop and the Disconnect have ended (the server
// answers again meanwhile), the action goes on from there: a Connect connects.
void TestOracleChanges::actionJoinsTheCommitsStop() {
    Session::pStopWaitMs = Session::kStopWaitMs;
    QFETCH(QString, action);
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, Commit);
    auto& dialogs = mFixture.sandbox.dialogs;
    std::optional<bool> taken;
    {
        Silence silence(mFixture.server);
        QVERIFY(silence.paused());
        // The server answers again once the user has been told, so that a Connect may go on.
        dialogs.whileShown = [&silence](const testsupport::DialogRecorder::Entry& entry) {
            if (entry.kind == "message")
                silence.end();
        };
        silence.endAfter(90000);

        testsupport::press(ui(w).pilDisconnect());
        QTRY_VERIFY_WITH_TIMEOUT(OracleSession::current().stopping(), 60000);
        if (action == "Disconnect")
            testsupport::press(ui(w).pilDisconnect());
        else if (action == "Connect")
            testsupport::press(ui(w).pilConnect());
        else if (action == "change of kind")
            w->sListSelected("SQLite", "Database Overview", 1, [&taken](bool chosen) { taken = chosen; });
        else
            QVERIFY(!w->close());
        QVERIFY(testsupport::waitForClose());
        QVERIFY(testsupport::waitForWork(120000));
        QTRY_VERIFY_WITH_TIMEOUT(!platform::ActivityGuard::busy(), 60000);
        QVERIFY(testsupport::waitForWork(120000));

        QCOMPARE(dialogs.shown(), (QStringList{kQuestion, SessionTask::kCommitUnanswered}));
    }
    if (action == "closing the window") {
        QTRY_VERIFY(!w);
    } else {
        const bool connected = action == "Connect";
        QCOMPARE(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1(), connected);
        QCOMPARE(w->lampIsRed(), !connected);
        if (connected)
            QCOMPARE(ui(w).sttInfo()->text(), kSchemasRetrieved);
        if (action == "change of kind")
            QCOMPARE(taken, std::optional<bool>(true));
        QCOMPARE(w->GETpCurrentDBType(), QString(action == "change of kind" ? "SQLite" : kOracle));
    }
    // The commit left behind lands once the server answers, as the user was told it might.
    QTRY_COMPARE_WITH_TIMEOUT(mOther.committedRows(60), QString("1"), 30000);
}

void TestOracleChanges::connectionLostAfterTheCommitWasSent_data() {
    QTest::addColumn<bool>("question"); // Disconnect answered Commit, or Commit pressed
    QTest::newRow("Commit pressed") << false;
    QTest::newRow("Disconnect answered Commit") << true;
}

// The server carries out the commit, and the connection is lost before its answer comes: the
// warning says that whether the changes were committed is not known, never that they were not.
void TestOracleChanges::connectionLostAfterTheCommitWasSent() {
    QFETCH(bool, question);
    QPointer<wMain> w = wMain::instance();
    actOnAFaultyServer(DriverFault::kLoseAfterCommit, Commit,
                       [&] { testsupport::press(question ? ui(w).pilDisconnect() : ui(w).pilCommit()); });
    const QString lostMessage = "The Connection to the Database Was Lost ...\n"
                                "Error 17410: No more data to read from socket\n"
                                "Whether the Changes Were Committed Is Not Known: the Commit Was Sent "
                                "Before the Connection Was Lost ...\n"
                                "Please Connect Again ...";
    const QStringList expected = question ? QStringList{kQuestion, lostMessage} : QStringList{lostMessage};
    QCOMPARE(mFixture.sandbox.dialogs.shown(), expected);
    QCOMPARE(mOther.committedRows(60), QString("1"));
    QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
    QVERIFY(w->lampIsRed());
    QVERIFY(ui(w).sttInfo()->text() != TransactionFlow::kCommitRefusedStatus);
}

void TestOracleChanges::definitionCommitsWhatWasPending_data() {
    QTest::addColumn<QString>("definition");
    QTest::addColumn<bool>("refused");
    QTest::newRow("a definition") << "CREATE TABLE t14 (id INT)" << false;
    QTest::newRow("a definition refused") << "CREATE TABLE emp (id INT)" << true;
}

// The server commits before it runs a definition: the change before it is no longer the session's
// to roll back, whether the definition succeeds or not, and Disconnect asks nothing about it.
void TestOracleChanges::definitionCommitsWhatWasPending() {
    QFETCH(QString, definition);
    QFETCH(bool, refused);
    QPointer<wMain> w = wMain::instance();
    pressExecuteWith(kPendingInsert);
    QVERIFY(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
    auto& dialogs = mFixture.sandbox.dialogs;
    pressExecuteWith(definition);
    QCOMPARE(dialogs.messages().size(), refused ? 1 : 0);
    QCOMPARE(int(OracleSession::current().changes()), int(Session::Changes::Committed));
    QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());

    dialogs.clear();
    dialogs.choices = {Cancel};
    testsupport::press(ui(w).pilDisconnect());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(dialogs.shown(), QStringList());
    QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
}

// The same for a definition stopped by the window's close: nothing to ask, and the window closes.
void TestOracleChanges::definitionStoppedByTheClose() {
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, Cancel);
    auto& dialogs = mFixture.sandbox.dialogs;
    startEndlessWork(mOther, kEndlessDefinition);

    QVERIFY(!w->close());
    QVERIFY(testsupport::waitForClose());
    QCOMPARE(dialogs.shown(), QStringList());
    QTRY_VERIFY(!w);
    QCOMPARE(mOther.running(kEndlessDefinition), QString("0"));
}

void TestOracleChanges::closeAfterARefusedRollBackCommitsNothing_data() {
    QTest::addColumn<QString>("action"); // what closes the session
    for (const char* action : {"Disconnect", "Connect", "change of kind"})
        QTest::newRow(action) << action;
}

// The user answers Roll Back, and the server refuses it: the session closes all the same, but
// without the driver's close, which would commit the change; the user is told.
void TestOracleChanges::closeAfterARefusedRollBackCommitsNothing() {
    QFETCH(QString, action);
    QPointer<wMain> w = wMain::instance();
    actOnAFaultyServer(DriverFault::kRefuseRollback, RollBack, [&] {
        if (action == "Disconnect")
            testsupport::press(ui(w).pilDisconnect());
        else if (action == "Connect")
            testsupport::press(ui(w).pilConnect());
        else
            w->sListSelected("SQLite", "Database Overview", 1);
    });
    // The server ended the session it was left, and rolled the change back.
    const bool connected = action == "Connect";
    QTRY_COMPARE_WITH_TIMEOUT(mOther.otherSessions(), QString(connected ? "1" : "0"), 30000);
    QCOMPARE(mOther.committedRows(60), QString("0"));
    const QStringList texts = mFixture.sandbox.dialogs.shown();
    QCOMPARE(texts.size(), 3);
    QCOMPARE(texts[0], kQuestion);
    QVERIFY2(texts[1].contains("ORA-00604"), qPrintable(texts[1]));
    QVERIFY2(texts[2].startsWith(SessionTask::kCloseRollBackRefused + "\nCode: 604\n"), qPrintable(texts[2]));
    QCOMPARE(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1(), connected);
    QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
}

// A Roll Back refused, then one that succeeds: the status line says the last.
void TestOracleChanges::statusFollowsTheLastRollBack() {
    QPointer<wMain> w = wMain::instance();
    pressExecuteWith(kPendingInsert);
    {
        DriverFault refusing(DriverFault::kRefuseRollback, mFixture.server);
        testsupport::press(ui(w).pilRollback());
        QVERIFY(testsupport::waitForWork());
    }
    QCOMPARE(ui(w).sttInfo()->text(), TransactionFlow::kRollBackRefusedStatus);
    QVERIFY(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
    testsupport::press(ui(w).pilRollback());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(ui(w).sttInfo()->text(), TransactionFlow::kRolledBackStatus);
    QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
    QCOMPARE(mOther.committedRows(60), QString("0"));
}

VEMO_TEST_MAIN(TestOracleChanges)
#include "tst_oraclechanges.moc"
