// Closing the window or quitting while the SQLite session works stops the work without throwing
// away what it already changed: a script stops between its statements, a running write is let
// finish, a wait for another program's lock ends at once; then the question about the uncommitted
// changes is asked, once, and its answer holds. Work that does not stop is left behind without
// holding anything of the window's.
#include "MainControls.h"
#include "SqliteSessionFixture.h"
#include "WorkWait.h"

#include "SqliteBusyWaits.h"

#include "mainwindow/ExecuteFlow.h"
#include "mainwindow/SessionTask.h"
#include "platform/ActivityGuard.h"
#include "platform/Modals.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SessionRunner.h"
#include "sessions/SqliteSession.h"

#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>

using namespace sqlitetest;

namespace {

enum Answer { Commit = 0, RollBack = 1, Cancel = 2 };
const QString kQuestion = QStringLiteral("Uncommitted Changes ...");

// Rows of a close and a Quit, each answered as given.
void closeOrQuitAnswered(std::initializer_list<std::pair<const char*, Answer>> answers) {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    for (const char* how : {"close", "quit"})
        for (const auto& [name, answer] : answers)
            QTest::addRow("%s, %s", how, name) << how << int(answer);
}

// An insert that takes a while: the engine counts to this many first.
QString slowInsert(int count) {
    return QString("INSERT INTO w(a, b) WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE "
                   "i < %1) SELECT 'counted', count(*) FROM c")
        .arg(count);
}

void makeTable(const QString& file, const QString& sql) {
    platform::SqliteDatabase db(file);
    QVERIFY2(db.createDatabaseFile(), qPrintable(db.errorMessage()));
    QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
}

int countIn(const QString& file, const QString& sql) {
    return firstColumnIn(file, sql).value(0, "-1").toInt();
}

// Closes the window as the user asked: its close button, or Quit in the File menu; the close goes
// on from each step's end, and this returns once it has been carried out or called off.
void stopBy(SqliteFixture& s, const QString& how) {
    if (how == "close")
        s.w->close();
    else
        s.w->FileQuit()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!platform::fCloseUnderWay(), 120000);
}

// Connected to a file with an empty table w, on the query page, the script in the editor.
bool scriptOfWritesInEditor(SqliteFixture& s, const QString& script) {
    makeTable(s.file, "CREATE TABLE w (a TEXT, b INTEGER)");
    s.connect();
    if (!s.w->sListSelected("SQLite", "Query the Database", 1))
        return false;
    ui(s.w).edtQuery()->setPlainText(script);
    return true;
}

QStringList headings(const testsupport::DialogRecorder& dialogs) {
    QStringList seen;
    for (const auto& entry : dialogs.entries)
        seen << entry.heading;
    return seen;
}

// A window that will not close: the user kept it open (it stands for any reason a close is called off).
class KeptOpen : public QWidget {
  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// The dialogs, with the rows that the results grid listed when the question came.
class ListedAtQuestion : public testsupport::DialogRecorder {
  public:
    explicit ListedAtQuestion(QPointer<wMain> window) : mWindow(std::move(window)) {}
    int choose(QWidget* owner, platform::MessageIcon icon, const QString& heading, const QString& text,
               const QStringList& buttons) override {
        listed = mWindow ? ui(mWindow).lstResults()->ListCount() : -1;
        return DialogRecorder::choose(owner, icon, heading, text, buttons);
    }
    int listed = -1;

  private:
    QPointer<wMain> mWindow;
};

// The dialogs, each warning shown as a real modal dialog shows: the main window behind it blocked by
// the framework until it is answered. `beforeFirst` runs just before the first warning shows, `whileFirst`
// while it shows; then it is answered.
class ModalWarnings : public testsupport::DialogRecorder {
  public:
    std::function<void()> beforeFirst;
    std::function<void(QDialog&)> whileFirst;
    void message(platform::MessageIcon icon, const QString& heading, const QString& text) override {
        DialogRecorder::message(icon, heading, text);
        if (const std::function<void()> before = std::exchange(beforeFirst, nullptr))
            before();
        QDialog box;
        box.setWindowModality(Qt::ApplicationModal);
        const platform::ModalShown modal;
        QTimer::singleShot(0, &box, [this, &box] {
            if (const std::function<void(QDialog&)> during = std::exchange(whileFirst, nullptr))
                during(box);
            QTimer::singleShot(0, &box, &QDialog::accept);
        });
        box.exec();
    }
    // The status line when the question comes: how far the script went.
    int choose(QWidget* owner, platform::MessageIcon icon, const QString& heading, const QString& text,
               const QStringList& buttons) override {
        statusAtQuestion = window ? ui(window).sttInfo()->text() : QString();
        return DialogRecorder::choose(owner, icon, heading, text, buttons);
    }
    QPointer<wMain> window;
    QString statusAtQuestion;
};

// A function the engine runs without hearing an interrupt: work that cannot be stopped.
std::atomic<bool> gHeld{false};
void holdWhileHeld(sqlite3_context* context, int, sqlite3_value**) {
    while (gHeld.load())
        QThread::msleep(5);
    sqlite3_result_int(context, 1);
}

} // namespace

class TestStoppingWork : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init() { Session::pWriteWaitMs = 30000; }
    void cleanup() { ExecuteFlow::pBetweenParts = nullptr; }
    void scriptOfWritesKeepsWhatRan_data();
    void scriptOfWritesKeepsWhatRan();
    void runningWriteIsLetFinish_data();
    void runningWriteIsLetFinish();
    void quitDuringAFillAsksOnce_data();
    void quitDuringAFillAsksOnce();
    void lockWaitEndsWhenAsked_data();
    void lockWaitEndsWhenAsked();
    void closeCalledOffAfterWorkLeftBehind();
    void scriptStoppedListsEveryStatementThatRan_data();
    void scriptStoppedListsEveryStatementThatRan();
    void closeBehindAFailedStatementsWarning_data();
    void closeBehindAFailedStatementsWarning();
    void slowStepBetweenStatementsStillAsks_data();
    void slowStepBetweenStatementsStillAsks();
};

void TestStoppingWork::scriptOfWritesKeepsWhatRan_data() {
    closeOrQuitAnswered({{"Commit", Commit}, {"Roll Back", RollBack}});
}

// The script stops between its statements: what ran stays, and the question settles it.
void TestStoppingWork::scriptOfWritesKeepsWhatRan() {
    QFETCH(QString, how);
    QFETCH(int, answer);
    SqliteFixture s;
    QStringList script{"INSERT INTO w(a, b) VALUES ('first', 1)"};
    for (int i = 0; i < 40; ++i)
        script << slowInsert(100000);
    QVERIFY(scriptOfWritesInEditor(s, script.join(";\n") + ";"));
    s.box.dialogs.clear();
    s.box.dialogs.choices = {answer};
    testsupport::press(ui(s.w).pilExecute());
    // A few commands have run and been listed.
    QTRY_VERIFY_WITH_TIMEOUT(ui(s.w).lstResults()->ListCount() >= 3, 30000);
    QVERIFY(SqliteSession::current().working());
    stopBy(s, how);

    QCOMPARE(headings(s.box.dialogs), QStringList{kQuestion});
    QTRY_VERIFY(!s.w);
    const int rows = countIn(s.file, "SELECT count(*) FROM w");
    if (answer == Commit) {
        QCOMPARE(firstColumnIn(s.file, "SELECT a FROM w WHERE b = 1"), QStringList{"first"});
        // Stopped between statements: not every command ran.
        QVERIFY2(rows >= 3 && rows < 41, qPrintable(QString::number(rows)));
    } else {
        QCOMPARE(rows, 0);
    }
    QVERIFY(!platform::ActivityGuard::busy());
}

void TestStoppingWork::runningWriteIsLetFinish_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close") << "close";
    QTest::newRow("quit") << "quit";
}

// A write running when the window closes is not cut (the engine would roll back the whole
// transaction with it): it finishes, and then the question is about everything.
void TestStoppingWork::runningWriteIsLetFinish() {
    QFETCH(QString, how);
    SqliteFixture s;
    makeTable(s.file, "CREATE TABLE w (a TEXT, b INTEGER)");
    s.connect();
    s.runQuery("INSERT INTO w(a, b) VALUES ('first', 1)");
    s.box.dialogs.clear();
    s.box.dialogs.choices = {Commit};
    ui(s.w).edtQuery()->setPlainText(slowInsert(3000000));
    testsupport::press(ui(s.w).pilExecute());
    QTRY_VERIFY(SqliteSession::current().writing());
    stopBy(s, how);

    QCOMPARE(headings(s.box.dialogs), QStringList{kQuestion});
    QTRY_VERIFY(!s.w);
    QCOMPARE(firstColumnIn(s.file, "SELECT a || ' ' || b FROM w ORDER BY rowid"),
             (QStringList{"first 1", "counted 3000000"}));
}

void TestStoppingWork::quitDuringAFillAsksOnce_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("stored"); // the names of t's rows with id 4 once all is over
    QTest::newRow("Commit") << int(Commit) << QStringList{"d"};
    QTest::newRow("Roll Back") << int(RollBack) << QStringList{};
    QTest::newRow("Cancel") << int(Cancel) << QStringList{};
}

// Quit stops the fill first, then asks once; Cancel leaves the window and the change as they were,
// and says that the fill was stopped.
void TestStoppingWork::quitDuringAFillAsksOnce() {
    QFETCH(int, answer);
    QFETCH(QStringList, stored);
    SqliteFixture s;
    s.connect();
    s.runQuery("insert into t values (4, 'd', null)");
    s.box.dialogs.clear();
    s.box.dialogs.choices = {answer};
    ui(s.w).edtQuery()->setPlainText("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x "
                                     "< 80000000) SELECT count(*) FROM c");
    testsupport::press(ui(s.w).pilExecute());
    QVERIFY(SqliteSession::current().working());
    s.w->FileQuit()->trigger();
    QVERIFY(testsupport::waitForClose());

    // The texts shown say what went wrong when more than the question came.
    QVERIFY2(headings(s.box.dialogs) == QStringList{kQuestion},
             qPrintable(s.box.dialogs.messages().join(" | ")));
    if (answer == Cancel) {
        QVERIFY(s.w && s.w->isVisible());
        QCOMPARE(ui(s.w).sttInfo()->text(), SessionTask::kWorkStopped);
        QVERIFY(ui(s.w).proBar1()->isHidden());
        QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
        QVERIFY(!platform::ActivityGuard::busy());
        // The session goes on: the change is still there to commit.
        testsupport::press(ui(s.w).pilRollback());
        QVERIFY(testsupport::waitForWork());
        QVERIFY(!mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    } else {
        QTRY_VERIFY(!s.w);
    }
    QCOMPARE(firstColumnIn(s.file, "SELECT name FROM t WHERE id = 4"), stored);
}

void TestStoppingWork::lockWaitEndsWhenAsked_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("close") << "close";
    QTest::newRow("quit") << "quit";
}

// Another program holds a file the session waits for: the wait ends when the window closes, long
// before the busy timeout would end it, and the question about the change made before is asked.
void TestStoppingWork::lockWaitEndsWhenAsked() {
    QFETCH(QString, how);
    testsupport::SqliteBusyWaits busyWaits;
    SqliteFixture s;
    const QString second = s.box.dataFile("second.db");
    makeTable(second, "CREATE TABLE x (v INTEGER)");
    s.connect();
    s.runQuery("ATTACH DATABASE '" + second + "' AS second");
    s.runQuery("insert into t values (4, 'd', null)");
    QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
    platform::SqliteDatabase other(second);
    QVERIFY(other.connect());
    QVERIFY(other.execute("BEGIN EXCLUSIVE"));
    s.box.dialogs.clear();
    s.box.dialogs.choices = {Commit};
    ui(s.w).edtQuery()->setPlainText("insert into second.x values (1)");
    testsupport::press(ui(s.w).pilExecute());
    QTRY_VERIFY(busyWaits.count() > 0);
    QElapsedTimer stopping;
    stopping.start();
    stopBy(s, how);
    qInfo("the close took %lld ms", stopping.elapsed());

    // The other program still holds its lock: the stop ended the wait, not the time-out.
    QCOMPARE(headings(s.box.dialogs), QStringList{kQuestion});
    QTRY_VERIFY(!s.w);
    QCOMPARE(firstColumnIn(s.file, "SELECT name FROM t WHERE id = 4"), QStringList{"d"});
    QVERIFY(other.rollback());
}

// Work that does not stop is left behind; a close then called off leaves every action working.
void TestStoppingWork::closeCalledOffAfterWorkLeftBehind() {
    SqliteFixture s;
    // The work never ends: the program's own wait leaves it behind.
    Session::pStopWaitMs = Session::kStopWaitMs;
    s.connect();
    QVERIFY(s.w->sListSelected("SQLite", "Query the Database", 1));
    const auto db = mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
    QCOMPARE(sqlite3_create_function(db->handle(), "held", 0, SQLITE_UTF8, nullptr, holdWhileHeld, nullptr,
                                     nullptr),
             SQLITE_OK);
    // A short wait for the write: the test would otherwise wait the full time for it.
    Session::pWriteWaitMs = 200;
    gHeld = true;
    // A script, whose work once held the window's guard.
    ui(s.w).edtQuery()->setPlainText(
        "insert into t values (5, 'e', null); update t set note = held() where id = 5");
    testsupport::press(ui(s.w).pilExecute());
    QTRY_VERIFY(ui(s.w).lstResults()->ListCount() == 1);
    QPointer<SessionRunner> leftBehind = &SqliteSession::current().runner();
    KeptOpen kept;
    kept.show();
    s.box.dialogs.clear();
    s.w->close();
    QVERIFY(testsupport::waitForClose());

    QVERIFY(s.w && s.w->isVisible());
    QCOMPARE(s.box.dialogs.messages(), QStringList{SessionTask::kWorkLeftBehind});
    QCOMPARE(ui(s.w).sttInfo()->text(), SessionTask::kWorkStopped);
    QVERIFY(!platform::ActivityGuard::busy());
    QVERIFY(!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    // Every action works: a new connect, a query, a commit.
    s.box.dialogs.clear();
    s.connect();
    s.runQuery("select count(*) from t");
    QCOMPARE(rowsOf(ui(s.w).lstResults()), QStringList{"1|3"});
    gHeld = false;
    // The work left behind ends on its own thread, which then goes with its runner.
    QTRY_VERIFY(!leftBehind);
    kept.hide();
}

void TestStoppingWork::scriptStoppedListsEveryStatementThatRan_data() {
    closeOrQuitAnswered({{"Commit", Commit}, {"Cancel", Cancel}});
}

// A close during a script of writes lets the running write finish: it is listed with its outcome,
// and recorded in the SQL history, like every statement before it, by the time the question comes.
void TestStoppingWork::scriptStoppedListsEveryStatementThatRan() {
    QFETCH(QString, how);
    QFETCH(int, answer);
    SqliteFixture s;
    // The step outlasts the program's own wait.
    Session::pStopWaitMs = Session::kStopWaitMs;
    QStringList script;
    for (int i = 0; i < 40; ++i)
        script << slowInsert(300000);
    QVERIFY(scriptOfWritesInEditor(s, script.join(";\n")));
    const int historyBefore = s.history().size();
    ListedAtQuestion dialogs(s.w);
    dialogs.choices = {answer};
    testsupport::press(ui(s.w).pilExecute());
    // A write runs after others were listed.
    QTRY_VERIFY_WITH_TIMEOUT(ui(s.w).lstResults()->ListCount() >= 1 && SqliteSession::current().writing(),
                             30000);
    stopBy(s, how);

    QCOMPARE(headings(dialogs), QStringList{kQuestion});
    if (answer == Commit) {
        QTRY_VERIFY(!s.w);
    } else {
        QVERIFY(s.w && s.w->isVisible());
        // The write running at the close finished, and its rows wait for Commit: nothing was cut.
        QCOMPARE(ui(s.w).sttInfo()->text(), SessionTask::kStoppedAfterStatement);
        QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
        QCOMPARE(ui(s.w).lstResults()->ListCount(), dialogs.listed);
        for (int row = 0; row < dialogs.listed; ++row)
            QVERIFY(ui(s.w).lstResults()->Cell(row, 1).startsWith("Command Executed Successfully ..."));
        QCOMPARE(s.history().size() - historyBefore, dialogs.listed);
        testsupport::press(ui(s.w).pilCommit());
        QVERIFY(testsupport::waitForWork());
    }
    // Stopped between statements, each that ran listed: as many as the file holds.
    QVERIFY2(dialogs.listed >= 2 && dialogs.listed < 40, qPrintable(QString::number(dialogs.listed)));
    QCOMPARE(countIn(s.file, "SELECT count(*) FROM w"), dialogs.listed);
}

void TestStoppingWork::closeBehindAFailedStatementsWarning_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("justBefore");
    for (const char* how : {"close", "quit"}) {
        QTest::addRow("%s, while the warning shows", how) << how << false;
        QTest::addRow("%s, just before the warning", how) << how << true;
    }
}

// The user closes the window (its close button, or Ctrl+Q) while the warning of a script's failed
// statement shows, or just before it: once it is answered, the script stops before its next
// statement, the question is asked once, and the program ends as answered.
void TestStoppingWork::closeBehindAFailedStatementsWarning() {
    QFETCH(QString, how);
    QFETCH(bool, justBefore);
    SqliteFixture s;
    QStringList script;
    for (int i = 1; i <= 30; ++i)
        script << (i % 10 == 0 ? QString("INSERT INTO nowhere VALUES (%1)").arg(i)
                               : QString("INSERT INTO w(a, b) VALUES ('row', %1)").arg(i));
    QVERIFY(scriptOfWritesInEditor(s, script.join(";\n")));
    s.w->show();
    s.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.w));
    ModalWarnings dialogs;
    dialogs.choices = {Commit};
    dialogs.window = s.w;
    const QPointer<wMain> window = s.w;
    // As the user asks: during a wait the window's close (which the wait holds) or Ctrl+Q; behind
    // the warning the desktop's close request, which the framework drops for a blocked window, or
    // Ctrl+Q, which reaches the warning.
    const auto ask = [&](QWidget* focus) {
        if (how == "quit")
            QTest::keyClick(focus->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        else if (focus == window)
            window->close();
        else
            platform::sCloseAskedBehindModal(window);
    };
    if (justBefore)
        dialogs.beforeFirst = [&] { ask(window); };
    else
        dialogs.whileFirst = [&](QDialog& box) { ask(&box); };
    testsupport::press(ui(s.w).pilExecute());

    QTRY_VERIFY_WITH_TIMEOUT(!s.w, 30000);
    QCOMPARE(dialogs.entries.size(), 2);
    QCOMPARE(dialogs.entries[0].kind, QString("message"));
    QCOMPARE(dialogs.entries[1].heading, kQuestion);
    // The script had ended with the failed statement by the time the question came.
    QCOMPARE(dialogs.statusAtQuestion, QString("9 / 10 Commands Executed Successfully ..."));
    // The nine statements before the failed one, committed; none after it.
    QCOMPARE(firstColumnIn(s.file, "SELECT group_concat(b) FROM w"), QStringList{"1,2,3,4,5,6,7,8,9"});
}

void TestStoppingWork::slowStepBetweenStatementsStillAsks_data() {
    closeOrQuitAnswered({{"Commit", Commit}, {"Cancel", Cancel}});
}

// A loaded machine slows the script's own steps between its statements past the stop's deadline:
// the stop still waits for them, as they end when asked, and the question comes.
void TestStoppingWork::slowStepBetweenStatementsStillAsks() {
    QFETCH(QString, how);
    QFETCH(int, answer);
    SqliteFixture s;
    // The step outlasts the program's own wait.
    Session::pStopWaitMs = Session::kStopWaitMs;
    QStringList script;
    for (int i = 1; i <= 10; ++i)
        script << QString("INSERT INTO w(a, b) VALUES ('row', %1)").arg(i);
    QVERIFY(scriptOfWritesInEditor(s, script.join(";\n")));
    SessionRunner* const runner = &SqliteSession::current().runner();
    std::atomic<int> steps{0};
    // Before the fourth statement, the step lasts until the stop is asked, and longer than it waits.
    ExecuteFlow::pBetweenParts = [runner, &steps] {
        if (++steps < 4)
            return;
        while (!runner->stopping())
            QThread::msleep(1);
        QThread::msleep(Session::pStopWaitMs + 500);
    };
    s.box.dialogs.clear();
    s.box.dialogs.choices = {answer};
    testsupport::press(ui(s.w).pilExecute());
    QTRY_VERIFY(steps.load() >= 4);
    stopBy(s, how);

    QVERIFY2(headings(s.box.dialogs) == QStringList{kQuestion},
             qPrintable(s.box.dialogs.messages().join(" | ")));
    if (answer == Commit) {
        QTRY_VERIFY(!s.w);
        QCOMPARE(countIn(s.file, "SELECT count(*) FROM w"), 3);
    } else {
        QVERIFY(s.w && s.w->isVisible());
        QCOMPARE(ui(s.w).sttInfo()->text(), SessionTask::kStoppedAfterStatement);
        QCOMPARE(ui(s.w).lstResults()->ListCount(), 3);
        QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
        QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
        testsupport::press(ui(s.w).pilCommit());
        QVERIFY(testsupport::waitForWork());
        QCOMPARE(countIn(s.file, "SELECT count(*) FROM w"), 3);
    }
    QVERIFY(!platform::ActivityGuard::busy());
}

VEMO_TEST_MAIN(TestStoppingWork)
#include "tst_stoppingwork.moc"
