// Stopping the Oracle session's work from the window. Closing the window or quitting during a fill
// stops the fill first, then asks once about the uncommitted change, and the answer holds (Cancel
// leaves the window open and usable). A Disconnect from a server that went silent ends within its
// time limits and says so, also when the window is closed meanwhile. A cancel that the server never
// answers does not keep later stops from reaching the server. Work left behind keeps its change
// uncommitted. A Commit or Roll Back the user pressed is let end by a close, and a close goes on
// after a warning answered past its limit.
#include "MainControls.h"
#include "ModalDialogs.h"
#include "OracleSessionFixture.h"
#include "ServerFaults.h"
#include "StopAndWait.h"
#include "WorkWait.h"

#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/SessionTask.h"
#include "platform/ActivityGuard.h"
#include "platform/CloseRequest.h"
#include "sessions/OracleSession.h"
#include "sessions/SessionRunner.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

using namespace oracletest;

namespace {

const QColor kRed(0xFF0000);
const QColor kGreen(0x66FF66);

SessionRunner& runner() {
    return OracleSession::current().runner();
}

} // namespace

class TestOracleStopping : public QObject {
    Q_OBJECT

    Fixture mFixture;
    OtherSession mOther;

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(startWithOtherSession(mFixture, mOther, error), qPrintable(error));
    }
    void init() {
        // A stop that the stand-in answers must not pass for one it does not, however loaded the
        // machine: the cases that wait for a server that never answers shorten it themselves.
        Session::pStopWaitMs = testsupport::kAnsweredStopWaitMs;
        mFixture.reset();
        connectOnTheQueryPage(mFixture.server);
    }
    void cleanup() {
        Session::pStopWaitMs = Session::kStopWaitMs;
        undoWhatTheCaseLeft(mOther);
    }

    void closeCancelledDuringAFill();
    void quitDuringAFill_data();
    void quitDuringAFill();
    void disconnectFromASilentServer_data();
    void disconnectFromASilentServer();
    void cancelsStuckOnASilentServer_data();
    void cancelsStuckOnASilentServer();
    void changesOfWorkLeftBehindStayUncommitted();
    void closeLetsACommitPressedEnd_data();
    void closeLetsACommitPressedEnd();
    void closeGoesOnAfterALateWarning_data();
    void closeGoesOnAfterALateWarning();
};

// The user closes the window during a fill and then keeps the change: the fill was stopped, the
// window stays and says so, and it works as before.
void TestOracleStopping::closeCancelledDuringAFill() {
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, Cancel);
    startEndlessWork(mOther);
    SessionRunner* const running = &runner();

    w->close();
    QVERIFY(testsupport::waitForClose());

    QVERIFY(w && w->isVisible());
    QCOMPARE(mFixture.sandbox.dialogs.shown(), QStringList{kQuestion});
    QCOMPARE(ui(w).sttInfo()->text(), SessionTask::kWorkStopped);
    QVERIFY(ui(w).proBar1()->isHidden());
    QVERIFY(!platform::ActivityGuard::busy());
    QVERIFY(!running->busy());
    QCOMPARE(&runner(), running);
    QCOMPARE(mOther.running(kEndlessQuery), QString("0"));
    QVERIFY(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
    QCOMPARE(mOther.committedRows(60), QString("0"));

    ui(w).edtQuery()->setPlainText("SELECT id FROM emp ORDER BY id");
    testsupport::press(ui(w).pilExecute());
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(rows(ui(w).lstResults()), (QStringList{"1|1", "2|2", "3|3", "4|60"}));
    QVERIFY2(ui(w).sttInfo()->text().startsWith("Query Complete ..."), qPrintable(ui(w).sttInfo()->text()));
    QCOMPARE(mFixture.sandbox.dialogs.shown(), QStringList{kQuestion});
}

void TestOracleStopping::quitDuringAFill_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("committed");
    QTest::newRow("Commit") << int(Commit) << true << "1";
    QTest::newRow("Roll Back") << int(RollBack) << true << "0";
    QTest::newRow("Cancel") << int(Cancel) << false << "0";
}

// Quit during a fill closes the window as its close button does: the fill stops, the question comes
// once, and the answer is carried out on the session's thread that the fill has left free.
void TestOracleStopping::quitDuringAFill() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(QString, committed);
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, answer);
    startEndlessWork(mOther);
    SessionRunner* const running = &runner();

    w->FileQuit()->trigger();
    QVERIFY(testsupport::waitForClose());

    QCOMPARE(mFixture.sandbox.dialogs.shown(), QStringList{kQuestion});
    QVERIFY(!running->busy());
    QCOMPARE(&runner(), running);
    QVERIFY(!platform::ActivityGuard::busy());
    QCOMPARE(mOther.running(kEndlessQuery), QString("0"));
    QCOMPARE(mOther.committedRows(60), committed);
    if (closes) {
        QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
        QTRY_VERIFY(!w);
    } else {
        QVERIFY(w && w->isVisible());
        QVERIFY(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
        QCOMPARE(serverColumn("SELECT COUNT(*) FROM emp WHERE id = 60"), QStringList{"1"});
        QCOMPARE(ui(w).sttInfo()->text(), SessionTask::kWorkStopped);
        QVERIFY(ui(w).proBar1()->isHidden());
    }
}

void TestOracleStopping::disconnectFromASilentServer_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closeDuringWait");
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("committed"); // once the server answers again
    QTest::newRow("Roll Back") << int(RollBack) << false << SessionTask::kRollBackUnanswered << "0";
    QTest::newRow("Roll Back, window closed during the wait")
        << int(RollBack) << true << SessionTask::kRollBackUnanswered << "0";
    // The commit sent lands once the server resumes: the user was told that it might.
    QTest::newRow("Commit") << int(Commit) << false << SessionTask::kCommitUnanswered << "1";
}

// Disconnect asks about the change first; the rollback then meets a server that answers nothing.
// The wait for it ends (its own time limit, then the stop's), the rollback is left behind with the
// connection and the user is told; a close asked for meanwhile follows the wait. Once the server
// answers again, a new connect works.
void TestOracleStopping::disconnectFromASilentServer() {
    Session::pStopWaitMs = Session::kStopWaitMs;
    QFETCH(int, answer);
    QFETCH(bool, closeDuringWait);
    QFETCH(QString, told);
    QFETCH(QString, committed);
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, answer);
    SessionRunner* const first = &runner();
    bool waitingWhenClosed = false;
    bool closedAtOnce = true;
    {
        Silence silence(mFixture.server);
        QVERIFY(silence.paused());
        // Should the Disconnect wait without end, the server speaks again after a minute and the
        // case fails on what it finds.
        silence.endAfter(60000);
        // The close comes at the first turn of the event loop, while the Disconnect's flow waits for
        // the server; it is dropped with this scope should the case end before.
        QObject closing;
        if (closeDuringWait)
            QTimer::singleShot(0, &closing, [&] {
                waitingWhenClosed = platform::ActivityGuard::busy();
                closedAtOnce = w->close();
            });

        testsupport::press(ui(w).pilDisconnect());
        QVERIFY(testsupport::waitForWork());
        if (closeDuringWait)
            QVERIFY(testsupport::waitForClose());

        QCOMPARE(mFixture.sandbox.dialogs.shown(), (QStringList{kQuestion, told}));
        QVERIFY(&runner() != first);
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
        QVERIFY(!platform::ActivityGuard::busy());
        if (closeDuringWait) {
            QVERIFY(waitingWhenClosed);
            QVERIFY(!closedAtOnce);
            QTRY_VERIFY(!w);
        } else {
            QVERIFY(w->lampIsRed());
            QCOMPARE(ui(w).dbStat1()->FillColor(), kRed);
            QCOMPARE(ui(w).sttInfo()->text(), QString("Database Disconnected ..."));
            QVERIFY(ui(w).proBar1()->isHidden());
        }
    }

    // The work left behind ends once the server answers, and the server has done what it was sent.
    QTRY_COMPARE_WITH_TIMEOUT(mOther.otherSessions(), QString("0"), 30000);
    QCOMPARE(mOther.committedRows(60), committed);

    mFixture.reset();
    connectOnTheQueryPage(mFixture.server);
    QVERIFY(!wMain::instance()->lampIsRed());
    QCOMPARE(ui(wMain::instance()).dbStat1()->FillColor(), kGreen);
    QCOMPARE(mFixture.sandbox.dialogs.shown(), QStringList());
}

void TestOracleStopping::cancelsStuckOnASilentServer_data() {
    QTest::addColumn<bool>("fullStop");
    QTest::newRow("one interrupt") << false;
    QTest::newRow("a stop's interrupts") << true;
}

// Work on a server that went silent is left behind with cancels that never return; the session then
// connects to a server that answers, and closing the window stops its fill at once.
void TestOracleStopping::cancelsStuckOnASilentServer() {
    Session::pStopWaitMs = Session::kStopWaitMs;
    QFETCH(bool, fullStop);
    testsupport::OracleStandIn silentServer;
    QVERIFY2(silentServer.start(), qPrintable(silentServer.errorText()));
    OtherSession onSilent;
    QString error;
    QVERIFY2(onSilent.open(silentServer, error), qPrintable(error));
    connectOnTheQueryPage(silentServer);
    startEndlessWork(onSilent);
    SessionRunner* const first = &runner();
    Silence silence(silentServer);
    QVERIFY(silence.paused());
    // A stop that waits not at all interrupts once; the usual stop interrupts again and again until
    // its time is up.
    const Session::Stopped stopped =
        fullStop ? testsupport::stopAndWait(OracleSession::current())
                 : testsupport::stopAndWait(OracleSession::current(),
                                            {.waitMs = 0, .writeWaitMs = 0, .waitingForWrite = {}});
    QVERIFY(stopped.how == Session::Stop::LeftBehind);
    QVERIFY(&runner() != first);

    QPointer<wMain> w = wMain::instance();
    Session::pStopWaitMs = testsupport::kAnsweredStopWaitMs;
    connectOnTheQueryPage(mFixture.server);
    startEndlessWork(mOther);
    SessionRunner* const second = &runner();
    mFixture.sandbox.dialogs.clear();
    w->close();
    QVERIFY(testsupport::waitForClose());
    const bool stoppedWhenAsked = &runner() == second && mFixture.sandbox.dialogs.shown().isEmpty() &&
                                  mOther.running(kEndlessQuery) == "0";
    QVERIFY(stoppedWhenAsked);
    QTRY_VERIFY(!w);
}

// Work left behind holds the session's connection and its uncommitted change; the user is told that
// the change is not committed, and so it must stay once the server answers again and the work lets
// go of the connection.
void TestOracleStopping::changesOfWorkLeftBehindStayUncommitted() {
    Session::pStopWaitMs = Session::kStopWaitMs;
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, Cancel);
    startEndlessWork(mOther);
    SessionRunner* const first = &runner();
    {
        Silence silence(mFixture.server);
        QVERIFY(silence.paused());
        // The session counts closed once its work is left behind: nothing is asked.
        w->close();
        QVERIFY(testsupport::waitForClose());
        QCOMPARE(mFixture.sandbox.dialogs.shown(), QStringList{SessionTask::kWorkLeftBehind});
        QVERIFY(&runner() != first);
        QVERIFY(!platform::ActivityGuard::busy());
    }
    // The cancels reach the server, the fill ends, and its work closes the connection.
    QTRY_COMPARE_WITH_TIMEOUT(mOther.otherSessions(), QString("0"), 30000);
    QCOMPARE(mOther.committedRows(60), QString("0"));
    QTRY_VERIFY(!w);
}

void TestOracleStopping::closeLetsACommitPressedEnd_data() {
    QTest::addColumn<bool>("commit");
    QTest::addColumn<bool>("answers"); // the server answers again after 3 s, inside the close's limit
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QString>("committed"); // once the server answers
    QTest::newRow("Commit, answered") << true << true << QStringList() << "1";
    QTest::newRow("Roll Back, answered") << false << true << QStringList() << "0";
    QTest::newRow("Commit, never answered")
        << true << false << QStringList{SessionTask::kCommitUnanswered} << "1";
    QTest::newRow("Roll Back, never answered")
        << false << false << QStringList{SessionTask::kRollBackUnanswered} << "0";
}

// Commit or Roll Back pressed while the server is slow, and the window closed at once: the close
// lets it end, as it lets a Disconnect's commit end, within the same limit, rather than stop it as
// a read. Answered, the change is settled and nothing is said; never answered, its outcome is said
// as not known (the server may still carry it out), never as not committed.
void TestOracleStopping::closeLetsACommitPressedEnd() {
    Session::pStopWaitMs = Session::kStopWaitMs;
    QFETCH(bool, commit);
    QFETCH(bool, answers);
    QFETCH(QStringList, told);
    QFETCH(QString, committed);
    QPointer<wMain> w = wMain::instance();
    // No question is due: the change is settled by the button. Cancel would keep the window.
    leaveAChangePending(mFixture, Cancel);
    {
        Silence silence(mFixture.server);
        QVERIFY(silence.paused());
        silence.endAfter(answers ? 3000 : 60000);

        testsupport::press(commit ? ui(w).pilCommit() : ui(w).pilRollback());
        QVERIFY(OracleSession::current().working());
        QVERIFY(!w->close());
        QVERIFY(testsupport::waitForClose(120000));

        QCOMPARE(mFixture.sandbox.dialogs.shown(), told);
        QTRY_VERIFY(!w);
    }
    // Left behind, the work ends once the server answers, having done what it was sent.
    if (!answers)
        QTRY_COMPARE_WITH_TIMEOUT(mOther.otherSessions(), QString("0"), 30000);
    QCOMPARE(mOther.committedRows(60), committed);
}

void TestOracleStopping::closeGoesOnAfterALateWarning_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Disconnect") << "Disconnect";
    QTest::newRow("change of kind") << "change of kind";
}

// Disconnect (or a change of kind) commits on a server that went silent, and the window is closed
// meanwhile. The commit's warning comes after its limit, and the user answers it only after the
// close's own limit has passed: the close goes on from there, as asked, and the program ends.
void TestOracleStopping::closeGoesOnAfterALateWarning() {
    Session::pStopWaitMs = Session::kStopWaitMs;
    wMain::pCloseIdleWaitMs = 1000;
    auto& dialogs = mFixture.sandbox.dialogs;
    struct Restore {
        testsupport::DialogRecorder& dialogs;
        ~Restore() {
            wMain::pCloseIdleWaitMs = wMain::kCloseIdleWaitMs;
            dialogs.whileShown = nullptr;
        }
    } restore{dialogs};
    QFETCH(QString, action);
    QPointer<wMain> w = wMain::instance();
    leaveAChangePending(mFixture, Commit);
    // The warning is answered late, well past the close's limit.
    dialogs.whileShown = [](const testsupport::DialogRecorder::Entry& entry) {
        if (entry.kind == "message")
            testsupport::showModal([](QDialog&) { QTest::qWait(3 * wMain::pCloseIdleWaitMs); });
    };
    {
        Silence silence(mFixture.server);
        QVERIFY(silence.paused());
        silence.endAfter(90000);

        if (action == "Disconnect")
            testsupport::press(ui(w).pilDisconnect());
        else
            w->sListSelected("SQLite", "Database Overview", 1);
        QTRY_VERIFY(OracleSession::current().settling());
        QVERIFY(!w->close());
        QVERIFY(testsupport::waitForClose(120000));

        QCOMPARE(dialogs.shown(), (QStringList{kQuestion, SessionTask::kCommitUnanswered}));
        QTRY_VERIFY(!w);
    }
    QTRY_COMPARE_WITH_TIMEOUT(mOther.otherSessions(), QString("0"), 30000);
    QCOMPARE(mOther.committedRows(60), QString("1"));
}

VEMO_TEST_MAIN(TestOracleStopping)
#include "tst_oraclestopping.moc"
