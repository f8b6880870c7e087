// The window's thread never waits, and a close is one request: a close asked for as a script's part
// ends is carried out as answered, with no warning over its question and no next part behind it; a
// script's next part and its warning wait for an unrelated dialog on screen; a second close during
// the first is the same request; input and dialogs during a stop reach their widgets at once; a
// script's lister rests while a dialog shows.
// The mouse goes through the window as the window system's does.
#define QTEST_QPA_MOUSE_HANDLING
#include "MainControls.h"
#include "ModalDialogs.h"
#include "SqliteSessionFixture.h"
#include "WorkWait.h"

#include "mainwindow/ExecuteFlow.h"
#include "mainwindow/SessionTask.h"
#include "platform/ActivityGuard.h"
#include "platform/Modals.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SessionRunner.h"
#include "sessions/SqliteSession.h"

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>

using namespace sqlitetest;

namespace {

enum Answer { Commit = 0, RollBack = 1, Cancel = 2 };
const QString kQuestion = QStringLiteral("Uncommitted Changes ...");

QStringList headings(const testsupport::DialogRecorder& dialogs) {
    QStringList seen;
    for (const auto& entry : dialogs.entries)
        seen << entry.heading;
    return seen;
}

void makeTable(const QString& file) {
    platform::SqliteDatabase db(file);
    QVERIFY2(db.connect(), qPrintable(db.errorMessage()));
    QVERIFY2(db.execute("CREATE TABLE w (a TEXT, b INTEGER)"), qPrintable(db.errorMessage()));
}

// Connected, on the query page, the script in the editor.
bool scriptInEditor(SqliteFixture& s, const QString& script) {
    makeTable(s.file);
    s.connect();
    if (!s.w->sListSelected("SQLite", "Query the Database", 1))
        return false;
    ui(s.w).edtQuery()->setPlainText(script);
    return true;
}

// `count` inserts numbered from `from`, a statement that fails, and as many inserts after it.
QString scriptWithAFailure(int count) {
    QStringList script;
    for (int i = 1; i <= count; ++i)
        script << QString("INSERT INTO w(a, b) VALUES ('row', %1)").arg(i);
    script << "INSERT INTO nowhere VALUES (1)";
    for (int i = count + 1; i <= 2 * count; ++i)
        script << QString("INSERT INTO w(a, b) VALUES ('row', %1)").arg(i);
    return script.join(";\n");
}

QString slowInsert(int count) {
    return QString("INSERT INTO w(a, b) WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE "
                   "i < %1) SELECT 'counted', count(*) FROM c")
        .arg(count);
}

void askToClose(SqliteFixture& s, const QString& how) {
    if (how == "close")
        s.w->close();
    else
        s.w->FileQuit()->trigger();
}

using testsupport::showModal;
using testsupport::TimerCount;

// A function the engine runs without hearing an interrupt: a write that a stop lets finish.
std::atomic<bool> gHeld{false};
void holdWhileHeld(sqlite3_context* context, int, sqlite3_value**) {
    while (gHeld.load())
        QThread::msleep(5);
    sqlite3_result_int(context, 1);
}

// The session's connection gets hold(), which returns only once gHeld is false.
bool holdWrites() {
    const auto db = SqliteSession::current().database();
    if (!db || sqlite3_create_function(db->handle(), "hold", 0, SQLITE_UTF8, nullptr, &holdWhileHeld, nullptr,
                                       nullptr) != SQLITE_OK)
        return false;
    gHeld = true;
    return true;
}

// Lets the held write go however the case ends, so that the next case starts clean.
struct LetGoOfHeldWrite {
    ~LetGoOfHeldWrite() { gHeld = false; }
};

// The hook between a script's parts is the case's own.
struct BetweenParts {
    ~BetweenParts() { ExecuteFlow::pBetweenParts = nullptr; }
};

// Connected, on the query page, a statement running that writes until gHeld is let go; the
// question will be answered as given.
void startHeldWrite(SqliteFixture& s, std::initializer_list<int> answers) {
    makeTable(s.file);
    s.connect();
    QVERIFY(s.w->sListSelected("SQLite", "Query the Database", 1));
    QVERIFY(holdWrites());
    s.box.dialogs.clear();
    s.box.dialogs.choices = answers;
    ui(s.w).edtQuery()->setPlainText("INSERT INTO w(a, b) SELECT 'held', hold()");
    testsupport::press(ui(s.w).pilExecute());
    QTRY_VERIFY(SqliteSession::current().writing());
}

} // namespace

class TestCloseRequest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void closeAsAScriptsPartEnds_data();
    void closeAsAScriptsPartEnds();
    void nextPartWaitsForAnUnrelatedDialog();
    void secondCloseIsTheSameRequest_data();
    void secondCloseIsTheSameRequest();
    void inputDuringAStopReachesItsWidget_data();
    void inputDuringAStopReachesItsWidget();
    void listerRestsWhileADialogShows();
};

void TestCloseRequest::closeAsAScriptsPartEnds_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    for (const char* how : {"close", "quit"}) {
        QTest::addRow("%s, Commit", how) << how << int(Commit);
        QTest::addRow("%s, Roll Back", how) << how << int(RollBack);
    }
}

// The close comes as the script's first part ends: it is asked from the session's thread as the
// failed statement starts, so it reaches the window before that part's end does. The failed
// statement's warning does not come over the question, no part runs after it, and the answer is
// carried out: the rows are the part before the failure, or none.
void TestCloseRequest::closeAsAScriptsPartEnds() {
    QFETCH(QString, how);
    QFETCH(int, answer);
    constexpr int kPart = 1500;
    SqliteFixture s;
    QVERIFY(scriptInEditor(s, scriptWithAFailure(kPart)));
    s.box.dialogs.clear();
    s.box.dialogs.choices = {answer};
    const BetweenParts between;
    std::atomic<int> partsStarted{0};
    bool asked = false;
    QObject context;
    ExecuteFlow::pBetweenParts = [&] {
        // On the session's thread: the close is queued for the window's before this part returns.
        if (++partsStarted == kPart + 1)
            QMetaObject::invokeMethod(&context, [&] {
                asked = true;
                askToClose(s, how);
            });
    };
    testsupport::press(ui(s.w).pilExecute());
    QTRY_VERIFY_WITH_TIMEOUT(asked, 120000);
    QVERIFY(testsupport::waitForClose(120000));

    QCOMPARE(headings(s.box.dialogs), QStringList{kQuestion});
    QTRY_VERIFY(!s.w);
    QCOMPARE(partsStarted.load(), kPart + 1);
    QStringList expected;
    if (answer == Commit)
        for (int i = 1; i <= kPart; ++i)
            expected << QString::number(i);
    QCOMPARE(firstColumnIn(s.file, "SELECT b FROM w ORDER BY rowid"), expected);
    QVERIFY(!platform::ActivityGuard::busy());
}

// An unrelated modal dialog is on screen (another window's message) as the script's first part
// ends with a failed statement: its warning waits, and no part starts, until the dialog has closed.
void TestCloseRequest::nextPartWaitsForAnUnrelatedDialog() {
    SqliteFixture s;
    QStringList script{slowInsert(300000), slowInsert(300000), "INSERT INTO nowhere VALUES (1)",
                       slowInsert(10), slowInsert(10)};
    QVERIFY(scriptInEditor(s, script.join(";\n")));
    s.box.dialogs.clear();
    std::atomic<int> parts{0};
    const BetweenParts between;
    ExecuteFlow::pBetweenParts = [&parts] { ++parts; };
    testsupport::press(ui(s.w).pilExecute());
    int toldWhileShown = -1;
    int partsWhileShown = -1;
    showModal([&](QDialog&) {
        // The first part (up to the failed statement) ends while the dialog shows.
        QVERIFY(QTest::qWaitFor([] { return SqliteSession::current().runner().workReturned(); }, 60000));
        QTest::qWait(300);
        toldWhileShown = int(s.box.dialogs.entries.size());
        partsWhileShown = parts.load();
    });
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(toldWhileShown, 0);
    QCOMPARE(partsWhileShown, 3);
    QCOMPARE(s.box.dialogs.entries.size(), 1);
    QCOMPARE(parts.load(), 5);
    QCOMPARE(ui(s.w).sttInfo()->text(), QString("4 / 5 Commands Executed Successfully ..."));
}

void TestCloseRequest::secondCloseIsTheSameRequest_data() {
    QTest::addColumn<QString>("second");
    QTest::newRow("close again") << "close";
    QTest::newRow("Quit") << "quit";
}

// A second close or Quit while the first stops the running write is that same request: after
// Cancel there is no second question (whose default button, Commit, Enter would press).
void TestCloseRequest::secondCloseIsTheSameRequest() {
    QFETCH(QString, second);
    const LetGoOfHeldWrite letGo;
    SqliteFixture s;
    startHeldWrite(s, {Cancel, Commit});
    if (QTest::currentTestFailed())
        return;
    s.w->close();
    QVERIFY(platform::fCloseUnderWay());
    askToClose(s, second);
    gHeld = false;
    QVERIFY(testsupport::waitForClose());
    QTest::qWait(300);

    QCOMPARE(headings(s.box.dialogs), QStringList{kQuestion});
    QVERIFY(s.w && s.w->isVisible());
    QVERIFY(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges());
}

void TestCloseRequest::inputDuringAStopReachesItsWidget_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("a click on a button") << "click";
    QTest::newRow("a dialog answered with a key") << "dialog";
}

// While the close lets a running write finish, the window's thread answers: a click reaches its
// button at once (press and release together), and a dialog shown meanwhile is answered and closes.
void TestCloseRequest::inputDuringAStopReachesItsWidget() {
    QFETCH(QString, input);
    const LetGoOfHeldWrite letGo;
    SqliteFixture s;
    startHeldWrite(s, {RollBack});
    if (QTest::currentTestFailed())
        return;
    s.w->close();
    QVERIFY(platform::fCloseUnderWay());

    bool answered = false;
    if (input == "click") {
        QWidget other;
        auto* button = new QPushButton(QStringLiteral("Press"), &other);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        other.resize(200, 100);
        button->setGeometry(20, 20, 100, 30);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other, 60000));
        QTest::mouseClick(button->windowHandle() ? button->windowHandle() : other.windowHandle(),
                          Qt::LeftButton, {}, button->geometry().center());
        QTRY_COMPARE(clicks, 1);
        answered = platform::fCloseUnderWay() && SqliteSession::current().writing();
    } else {
        showModal([&](QDialog& box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            answered = platform::fCloseUnderWay() && SqliteSession::current().writing();
        });
    }
    QVERIFY(answered);
    gHeld = false;
    QVERIFY(testsupport::waitForClose());
    QVERIFY2(
        headings(s.box.dialogs) == QStringList{kQuestion},
        qPrintable(headings(s.box.dialogs).join('|') + " / window: " +
                   (s.w ? (s.w->isVisible() ? "shown, " : "hidden, ") + ui(s.w).sttInfo()->text() : "gone")));
    QTRY_VERIFY(!s.w);
}

// A script runs while a dialog shows: its lister rests until the dialog has closed (no timer that
// fires again and again), then lists what ran meanwhile.
void TestCloseRequest::listerRestsWhileADialogShows() {
    SqliteFixture s;
    QStringList script;
    for (int i = 0; i < 30; ++i)
        script << slowInsert(100000);
    QVERIFY(scriptInEditor(s, script.join(";\n")));
    testsupport::press(ui(s.w).pilExecute());
    QTRY_VERIFY_WITH_TIMEOUT(ui(s.w).lstResults()->ListCount() >= 2, 30000);
    int timers = -1;
    showModal([&](QDialog&) {
        TimerCount count;
        QTest::qWait(500);
        timers = count.count;
    });
    // Nothing of the program's: a lister that looks again every 50 ms would fire 10 times.
    QVERIFY2(timers < 4, qPrintable(QString::number(timers)));
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(ui(s.w).lstResults()->ListCount(), 30);
}

VEMO_TEST_MAIN(TestCloseRequest)
#include "tst_closerequest.moc"
