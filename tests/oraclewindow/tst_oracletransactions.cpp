// Uncommitted changes of the Oracle session on the stand-in: which statements leave changes to
// settle, and the question before Connect, a change of kind, Disconnect or closing the window
// closes the session, with another session of the server seeing what was committed.
#include "MainControls.h"
#include "OracleSessionFixture.h"
#include "WorkWait.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/Shapes.h"

#include <QPlainTextEdit>
#include <optional>

using namespace oracletest;

namespace {

// The exact question the close of a session must ask; questionsAsked holds each "choose" entry to
// this text, its heading and kButtons, in this order.
const QString kQuestionText = QStringLiteral("The Session Holds Changes That Are Not Committed ...\n"
                                             "Commit Them or Roll Them Back Before the Session Closes?");
const QStringList kButtons{"Commit", "Roll Back", "Cancel"};

// Puts the text into the query editor, runs Execute and waits for the session's work to end;
// explain is passed on to the Execute, and the "an explain plan" row shows that a SELECT so run
// leaves changes pending.
void runEditor(const QString& text, bool explain = false) {
    wMain* w = wMain::instance();
    ui(w).edtQuery()->setPlainText(text);
    mCodeBaseStd_Oracle::sExecute0Controller(explain);
    testsupport::waitForWork();
}

// Counts the recorder's "choose" entries, passing over messages, and returns -1 at the first one
// whose heading, text or buttons differ, so a wrong question never counts: one right question
// gives 1, none gives 0, and any wrong one gives -1, which no QCOMPARE against 0 or 1 accepts.
int questionsAsked(const testsupport::DialogRecorder& dialogs) {
    int asked = 0;
    for (const auto& entry : dialogs.entries) {
        if (entry.kind != "choose")
            continue;
        ++asked;
        if (entry.heading != "Uncommitted Changes ..." || entry.text != kQuestionText ||
            entry.buttons != kButtons)
            return -1;
    }
    return asked;
}

} // namespace

class TestOracleTransactions : public QObject {
    Q_OBJECT

    Fixture mFixture;
    // A second session on the same server: it sees only what this session committed, so its counts
    // tell a commit from a rollback.
    OtherSession mOther;

    QString otherSees(const QString& sql) { return mOther.sees(sql); }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(startWithOtherSession(mFixture, mOther, error), qPrintable(error));
    }
    // Each case starts connected, and the dialogs of the connect itself are cleared so that they
    // never count in the case.
    void init() {
        mFixture.reset();
        mFixture.setGoodLogon();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        mFixture.sandbox.dialogs.clear();
    }
    // Changes a case kept or committed are not left for the next one.
    void cleanup() { undoWhatTheCaseLeft(mOther); }

    // pending says whether the text leaves a change to settle: an update of no row still does, a
    // ROLLBACK TO a savepoint keeps the insert made before it, and a refused statement leaves
    // nothing by itself but keeps an insert run before it.
    void whatLeavesChanges_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("explain");
        QTest::addColumn<bool>("pending");
        const QString insert = "INSERT INTO emp (id, name) VALUES (50, 'x')";
        QTest::newRow("a query") << "SELECT * FROM emp" << false << false;
        QTest::newRow("an insert") << insert << false << true;
        QTest::newRow("an update of no row") << "UPDATE emp SET sal = 1 WHERE id = 0" << false << true;
        QTest::newRow("an insert, then COMMIT") << insert + ";\ncommit" << false << false;
        QTest::newRow("an insert, then ROLLBACK") << insert + "; ROLLBACK" << false << false;
        QTest::newRow("an insert, then ROLLBACK TO a savepoint")
            << insert + "; SAVEPOINT a; ROLLBACK TO SAVEPOINT a" << false << true;
        QTest::newRow("a statement the server refuses") << "INSERT INTO nope VALUES (1)" << false << false;
        QTest::newRow("an insert, then a refused one")
            << insert + "; INSERT INTO nope VALUES (1)" << false << true;
        QTest::newRow("an explain plan") << "SELECT * FROM emp" << true << true;
    }
    void whatLeavesChanges() {
        QFETCH(QString, text);
        QFETCH(bool, explain);
        QFETCH(bool, pending);
        runEditor(text, explain);
        QCOMPARE(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges(), pending);
        mFixture.sandbox.dialogs.clear();
        // RollBack answers the question should Disconnect ask one; exactly one question is
        // expected when a change was pending and none otherwise, and the session closes in both
        // cases.
        mFixture.sandbox.dialogs.choices = {RollBack};
        testsupport::press(ui(wMain::instance()).pilDisconnect());
        testsupport::waitForWork();
        QCOMPARE(questionsAsked(mFixture.sandbox.dialogs), pending ? 1 : 0);
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
    }

    // The Commit and Rollback buttons settle the changes: nothing is left to ask about.
    void buttonsSettleTheChanges_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("Commit") << true;
        QTest::newRow("Rollback") << false;
    }
    void buttonsSettleTheChanges() {
        QFETCH(bool, commit);
        wMain* w = wMain::instance();
        // The Oracle kind's query page is selected first; the buttons are then pressed with a
        // change pending from the insert of id 51.
        w->sListSelected("Oracle 9i/10g/11g", "Query the Database", 1);
        runEditor("INSERT INTO emp (id, name) VALUES (51, 'y')");
        commit ? testsupport::press(ui(w).pilCommit()) : testsupport::press(ui(w).pilRollback());
        testsupport::waitForWork();
        QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
        // The count comes through the other session: 1 only if the Commit reached the server, 0
        // after the Rollback.
        QCOMPARE(otherSees("SELECT COUNT(*) FROM emp WHERE id = 51"), QString(commit ? "1" : "0"));
    }

    // The connection is gone when the user presses Commit or Roll Back: one warning says so, and that
    // the changes were not committed (the driver sent neither), the session closes, and nothing is
    // left to settle at Disconnect.
    void endAfterTheConnectionWasLost_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("Commit") << true;
        QTest::newRow("Rollback") << false;
    }
    void endAfterTheConnectionWasLost() {
        QFETCH(bool, commit);
        wMain* w = wMain::instance();
        w->sListSelected("Oracle 9i/10g/11g", "Query the Database", 1);
        runEditor("INSERT INTO emp (id, name) VALUES (52, 'z')");
        QVERIFY(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());
        mFixture.sandbox.dialogs.clear();
        // The connection goes from under the session (the driver then answers as for a lost one).
        mCodeBaseRdb_Oracle::GETpDBOracleConnection_1()->close();

        // The button meets the closed connection; the one warning expected carries the driver's
        // error 17008 and says that nothing was committed.
        commit ? testsupport::press(ui(w).pilCommit()) : testsupport::press(ui(w).pilRollback());
        testsupport::waitForWork();
        QCOMPARE(mFixture.sandbox.dialogs.messages(),
                 QStringList{"The Connection to the Database Was Lost ...\nError 17008: Closed Connection\n"
                             "The Changes Were Not Committed ...\nPlease Connect Again ..."});
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(w->lampIsRed());
        // The lost change counts as settled, so the Disconnect that follows must show no dialog of
        // any kind, which the check on all entries, messages included, proves.
        QVERIFY(!mCodeBaseRdb_Oracle::fHoldsUncommittedChanges());

        mFixture.sandbox.dialogs.clear();
        testsupport::press(ui(w).pilDisconnect());
        testsupport::waitForWork();
        QCOMPARE(mFixture.sandbox.dialogs.entries.size(), 0);
    }

    void uncommittedChangesQuestion_data() {
        QTest::addColumn<QString>("action"); // what closes the session
        QTest::addColumn<int>("answer");
        // Each of the four actions is paired with each of the four answers, sixteen rows in all;
        // NoQuestion rows run a query, so nothing is pending.
        for (const char* action : {"Connect", "change of kind", "Disconnect", "closing the window"}) {
            QTest::addRow("%s, nothing pending", action) << action << int(NoQuestion);
            QTest::addRow("%s, Commit", action) << action << int(Commit);
            QTest::addRow("%s, Roll Back", action) << action << int(RollBack);
            QTest::addRow("%s, Cancel", action) << action << int(Cancel);
        }
    }
    void uncommittedChangesQuestion() {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QPointer<wMain> w = wMain::instance();
        w->sListSelected("Oracle 9i/10g/11g", "Database Overview", 1);
        // The insert of id 52 leaves a change pending in every row but the NoQuestion ones.
        runEditor(answer == NoQuestion ? "SELECT * FROM emp" : "INSERT INTO emp (id, name) VALUES (52, 'z')");
        mFixture.sandbox.dialogs.clear();
        mFixture.sandbox.dialogs.choices = {answer};
        // Set by the change of kind's callback to whether the change went through; it stays empty
        // for the other actions.
        std::optional<bool> taken;

        if (action == "Connect")
            testsupport::press(ui(w).pilConnect());
        else if (action == "change of kind")
            w->sListSelected("SQLite", "Database Overview", 1, [&taken](bool chosen) { taken = chosen; });
        else if (action == "Disconnect")
            testsupport::press(ui(w).pilDisconnect());
        else
            w->close();
        // The wait for a close holds for every action, and the session's work is then let end
        // before anything is checked.
        QVERIFY(testsupport::waitForClose());
        testsupport::waitForWork();
        if (action == "change of kind")
            QCOMPARE(taken, std::optional<bool>(answer != Cancel));

        QCOMPARE(questionsAsked(mFixture.sandbox.dialogs), answer == NoQuestion ? 0 : 1);
        QCOMPARE(mFixture.sandbox.dialogs.messages().join("|"), QString());
        // Only Cancel keeps the change; Commit and Roll Back settle it, and only after Commit does
        // the other session count the row of id 52.
        QCOMPARE(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges(), answer == Cancel);
        QCOMPARE(otherSees("SELECT COUNT(*) FROM emp WHERE id = 52"), QString(answer == Commit ? "1" : "0"));

        const bool kept = answer == Cancel;
        // The closed window is deleted later, so QTRY waits for the QPointer to go null; the
        // checks below use the window and are skipped.
        if (action == "closing the window") {
            if (kept)
                QVERIFY(w && w->isVisible());
            else
                QTRY_VERIFY(!w);
            return;
        }
        // The session stays connected when Cancel kept it, and after Connect whatever the answer;
        // the lamp is then green (#66ff66), otherwise red (#ff0000).
        const bool open = kept || action == "Connect";
        QCOMPARE(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1(), open);
        QCOMPARE(ui(w).dbStat1()->FillColor().name(), QString(open ? "#66ff66" : "#ff0000"));
        // A change of kind that Cancel stopped leaves the Oracle kind selected.
        if (action == "change of kind")
            QCOMPARE(w->GETpCurrentDBType(), QString(kept ? "Oracle 9i/10g/11g" : "SQLite"));
    }
};

VEMO_TEST_MAIN(TestOracleTransactions)
#include "tst_oracletransactions.moc"
