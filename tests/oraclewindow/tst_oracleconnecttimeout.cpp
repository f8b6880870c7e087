// The connect's time limit against a server that accepts the connection and never answers: the
// connect gives up and says so while the window goes on answering, the session goes on with a new
// thread, and closing the window does not wait for the server. A connect that has ended is past its
// limit: its failure dialogs may stay open as long as the user likes.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "platform/ActivityGuard.h"
#include "platform/Modals.h"
#include "platform/Shapes.h"
#include "sessions/OracleSession.h"
#include "sessions/SessionRunner.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTcpServer>
#include <QTimer>

#include <optional>

using namespace oracletest;

namespace {

// The limit in whole seconds, as the reason line gives it.
const QString kGaveUp = "Could Not Connect to the Database ...\nThe Server Did Not Answer in 1 Seconds ...";
constexpr int kShortLimitMs = 1500;
constexpr int kUsualLimitMs = 120000;

SessionRunner& runner() {
    return OracleSession::current().runner();
}

// Keeps every message box open for a while, the event loop turning meanwhile as under a modal
// dialog, and notes those that opened on top of another; the recorder installed before records
// them all.
class HeldOpenDialogs : public platform::DialogHandler {
  public:
    explicit HeldOpenDialogs(int holdMs) : mHoldMs(holdMs), mRecorder(platform::setDialogHandler(this)) {}
    ~HeldOpenDialogs() override { platform::setDialogHandler(mRecorder); }
    HeldOpenDialogs(const HeldOpenDialogs&) = delete;
    HeldOpenDialogs& operator=(const HeldOpenDialogs&) = delete;

    void message(platform::MessageIcon icon, const QString& heading, const QString& text) override {
        if (mOpen > 0)
            openedOnTop << text;
        mRecorder->message(icon, heading, text);
        ++mOpen;
        QTest::qWait(mHoldMs);
        --mOpen;
    }
    int choose(QWidget* owner, platform::MessageIcon icon, const QString& heading, const QString& text,
               const QStringList& buttons) override {
        return mRecorder->choose(owner, icon, heading, text, buttons);
    }
    QString openFile(QWidget* owner, const QString& caption, const QString& filter) override {
        return mRecorder->openFile(owner, caption, filter);
    }
    QString saveFile(QWidget* owner, const QString& caption, const QString& suggestedName) override {
        return mRecorder->saveFile(owner, caption, suggestedName);
    }
    bool openUrl(const QUrl& url) override { return mRecorder->openUrl(url); }
    bool print(QWidget* owner, QPrinter* printer) override { return mRecorder->print(owner, printer); }

    QStringList openedOnTop;

  private:
    int mHoldMs;
    platform::DialogHandler* mRecorder;
    int mOpen = 0;
};

} // namespace

class TestOracleConnectTimeout : public QObject {
    Q_OBJECT

    Fixture mFixture;
    // Takes connections on loopback and never says a word: the driver waits for the server's
    // greeting.
    QTcpServer mSilent;

    void setSilentLogon() {
        setLogon(mSilent.serverAddress().toString(), QString::number(mSilent.serverPort()),
                 testsupport::OracleStandIn::kDatabase, testsupport::OracleStandIn::kUser,
                 testsupport::OracleStandIn::kPassword);
    }

    // A connect to the stand-in, with the usual time limit, fills the lists.
    void connectsToTheStandIn() {
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(kUsualLimitMs);
        mFixture.reset();
        mFixture.setGoodLogon();
        wMain* w = wMain::instance();
        testsupport::press(ui(w).pilConnect());
        QVERIFY(testsupport::waitForWork());
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
        QVERIFY(mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(!w->lampIsRed());
        QCOMPARE(ui(w).sttInfo()->text(), QString("Database Schemas Retrieved Successfully ..."));
        QCOMPARE(rows(ui(w).lstTables()), (QStringList{"EMP", "O'NEIL TAB", "ZOË"}));
    }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(mFixture.start(error), qPrintable(error));
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        QVERIFY(mSilent.listen(QHostAddress::LocalHost));
    }
    void init() {
        mFixture.reset();
        testsupport::radio(wMain::instance(), "rbFetch", 0)->setChecked(true);
    }
    void cleanup() {
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(kUsualLimitMs);
        QVERIFY(testsupport::OracleStandIn::installDriverJar(mFixture.sandbox.programFolder()));
    }

    // The connect gives up after the limit with the reason; the window's event loop turns
    // meanwhile; the session's work is left to its thread, and the next connect runs on a new one.
    void connectGivesUpOnASilentServer() {
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(kShortLimitMs);
        setSilentLogon();
        wMain* w = wMain::instance();
        SessionRunner* const first = &runner();
        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] { ++turns; });
        ticker.start();

        testsupport::press(ui(w).pilConnect());
        QVERIFY(first->busy());
        QVERIFY(testsupport::waitForWork());
        ticker.stop();

        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList{kGaveUp});
        QCOMPARE(mFixture.sandbox.dialogs.entries[0].icon, platform::MessageIcon::Note);
        QVERIFY(turns > 0);
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(w->lampIsRed());
        QCOMPARE(ui(w).dbStat1()->FillColor(), QColor(0xFF0000));
        QCOMPARE(ui(w).sttInfo()->text(), QString("You are Not Connected to the Database ..."));
        QVERIFY(ui(w).proBar1()->isHidden());
        QVERIFY(&runner() != first);

        connectsToTheStandIn();
        QVERIFY(&runner() != first);
    }

    // A connect that fails at once (no driver jar) says why in dialogs that the user may keep open
    // far beyond the time limit: the limit ended with the attempt, and nothing opens on top of them.
    void failureDialogsHeldOpenPastTheLimit() {
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(kShortLimitMs);
        QVERIFY(QFile::remove(mFixture.sandbox.programFolder() + "/ojdbc5.jar"));
        mFixture.setGoodLogon();
        wMain* w = wMain::instance();
        SessionRunner* const first = &runner();
        {
            HeldOpenDialogs held(3 * kShortLimitMs);
            testsupport::press(ui(w).pilConnect());
            QVERIFY(testsupport::waitForWork());
            QCOMPARE(held.openedOnTop, QStringList());
        }
        const QStringList shown = mFixture.sandbox.dialogs.messages();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith("Connector File Not Found"), qPrintable(shown[0]));
        QCOMPARE(shown[1], QString("Could Not Connect to the Database ..."));
        QCOMPARE(&runner(), first);
        QVERIFY(w->lampIsRed());
        QVERIFY(ui(w).proBar1()->isHidden());

        QVERIFY(testsupport::OracleStandIn::installDriverJar(mFixture.sandbox.programFolder()));
        connectsToTheStandIn();
        QCOMPARE(&runner(), first);
    }

    void reportAfterADialog_data() {
        QTest::addColumn<bool>("opensAfterTheLimit");
        QTest::newRow("opened just after the limit") << true;
        QTest::newRow("opened before the limit") << false;
    }

    // A modal dialog shows as the connect's limit comes, or opens just after it while the connect's
    // stop is under way: the connect is given up meanwhile (its work left behind), but the report
    // waits for the dialog's end, not over it.
    void reportAfterADialog() {
        QFETCH(bool, opensAfterTheLimit);
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(kShortLimitMs);
        setSilentLogon();
        wMain* w = wMain::instance();
        SessionRunner* const first = &runner();
        std::optional<platform::ModalShown> dialog;
        // Looks at each turn of the event loop: the dialog opens at the first after the stop began,
        // long before the stop's next look leaves the work behind.
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            if (!dialog && OracleSession::current().stopping())
                dialog.emplace();
        });
        if (opensAfterTheLimit)
            watch.start();

        testsupport::press(ui(w).pilConnect());
        QVERIFY(first->busy());
        if (!opensAfterTheLimit)
            dialog.emplace();
        QVERIFY(QTest::qWaitFor(
            [&] { return dialog && &runner() != first && !OracleSession::current().stopping(); }, 60000));
        watch.stop();
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());

        dialog.reset();
        QTRY_COMPARE_WITH_TIMEOUT(mFixture.sandbox.dialogs.messages(), QStringList{kGaveUp}, 60000);
        QVERIFY(testsupport::waitForWork());
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QVERIFY(w->lampIsRed());
        QVERIFY(ui(w).proBar1()->isHidden());

        connectsToTheStandIn();
    }

    void quitAsTheLimitComes_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("close") << "close";
        QTest::newRow("Ctrl+Q") << "Ctrl+Q";
    }

    // The user quits just before the connect's limit: the limit comes during the close's own stop,
    // which leaves the work behind. The limit then finds the attempt ended: no dialog, no second
    // stop, and the window goes.
    void quitAsTheLimitComes() {
        QFETCH(QString, how);
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(kShortLimitMs);
        setSilentLogon();
        QPointer<wMain> w = wMain::instance();
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        SessionRunner* const first = &runner();
        testsupport::press(ui(w).pilConnect());
        QVERIFY(first->busy());
        QVERIFY2(kShortLimitMs < Session::pStopWaitMs, "the limit comes during the stop");

        if (how == "close")
            w->close();
        else
            QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);

        QTRY_VERIFY_WITH_TIMEOUT(!w, 30000);
        QVERIFY(&runner() != first);
        QVERIFY(!platform::ActivityGuard::busy());
        // The limit has passed, and what it held has run.
        QTest::qWait(kShortLimitMs);
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
        connectsToTheStandIn();
    }

    // The limit comes during a wait of the window's, and the server answers in the same wait: the
    // connect has one outcome, which the window shows as the session has it (connected, or not and
    // without a connection left open).
    void limitAndAnswerInTheSameWait() {
        mCodeBaseStd_Oracle::SETpConnectTimeoutMs(1);
        mFixture.setGoodLogon();
        wMain* w = wMain::instance();
        testsupport::press(ui(w).pilConnect());
        QVERIFY(runner().busy());
        // The window's thread is busy until the answer has come: the limit's timer and the answer are
        // both there when it turns again.
        const QDeadlineTimer answered(30000);
        while (!runner().workReturned() && !answered.hasExpired())
            QThread::msleep(1);
        QVERIFY(runner().workReturned());
        QVERIFY(testsupport::waitForWork());

        const bool connected = mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1();
        QCOMPARE(OracleSession::current().isOpen(), connected);
        QCOMPARE(w->lampIsRed(), !connected);
        QCOMPARE(mFixture.sandbox.dialogs.messages(),
                 connected ? QStringList()
                           : QStringList{"Could Not Connect to the Database ...\nThe "
                                         "Server Did Not Answer in 0 Seconds ..."});
        connectsToTheStandIn();
    }

    // Closing the window while the connect waits on the server: the work is left behind once the
    // stop's wait is over, and the window closes; a new window connects as usual.
    void closingTheWindowDuringASilentConnect() {
        setSilentLogon();
        QPointer<wMain> w = wMain::instance();
        SessionRunner* const first = &runner();
        testsupport::press(ui(w).pilConnect());
        QVERIFY(first->busy());

        w->close();

        QTRY_VERIFY_WITH_TIMEOUT(!w, 30000);
        QVERIFY(&runner() != first);
        // The work left behind holds nothing of the closed window's.
        QVERIFY(!platform::ActivityGuard::busy());
        QCOMPARE(mFixture.sandbox.dialogs.entries.size(), 0);
        connectsToTheStandIn();
    }
};

VEMO_TEST_MAIN(TestOracleConnectTimeout)
#include "tst_oracleconnecttimeout.moc"
