// The server box's Connect and Disconnect buttons: which connect flow Connect starts on each page,
// also before anything was chosen in the sidebar.
#include "FakeKeyrings.h"
#include "MainControls.h"
#include "TestSupport.h"

#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/wMain.h"
#include "platform/Shapes.h"
#include "sessions/SessionMessages.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

namespace {

const QString kOracle = QStringLiteral("Oracle 9i/10g/11g");
const QString kSQLite = QStringLiteral("SQLite");

struct Panel {
    testsupport::Sandbox box;
    wMain* w;
    Panel() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        QCoreApplication::processEvents();
        // Only the SQLite flow can succeed with these fields: it needs the file alone, while the
        // Oracle flow asks for all five fields first.
        const QString file = box.dataFile("routing.db");
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        ui(w).edtIPAddress()->setText(file);
        box.dialogs.clear();
    }
    ~Panel() {
        mCodeBaseRdb_Oracle::SETpDBOracleConnectStatus_1(false);
        mCodeBaseRdb_SQLite::SETpDBSQLiteConnectStatus(false);
        delete w;
    }
    void showPage(int page, const QString& kind) {
        ui(w).pagPanel1()->setCurrentIndex(page);
        ui(w).pagPanel1()->show();
        w->SETpCurrentDBType(kind);
    }
    void pressConnect() {
        QTest::mouseClick(ui(w).pilConnect(), Qt::LeftButton, {}, QPoint(50, 9));
        testsupport::waitForWork();
        QCoreApplication::processEvents();
    }
    // Which flow ran, told by its visible outcome.
    QString flowSeen() const {
        if (!w->lampIsRed())
            return kSQLite;
        for (const QString& text : box.dialogs.messages())
            if (text.startsWith("Insufficient Information to Logon ..."))
                return kOracle;
        return box.dialogs.entries.isEmpty() ? QStringLiteral("none") : QStringLiteral("other");
    }
};

} // namespace

class TestConnectionPanel : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void connectRouting_data();
    void connectRouting();
    void connectWhileConnectedClosesFirst();
    void everyConnectSaysWhyThePasswordIsMissing_data();
    void everyConnectSaysWhyThePasswordIsMissing();
    void connectDuringTheKeyringReadJoinsIt_data();
    void connectDuringTheKeyringReadJoinsIt();
    void connectGoesOnOnceThePasswordIsIn();
    void disconnectTurnsTheLampRed();
    void closeDuringAKeyringWait_data();
    void closeDuringAKeyringWait();
};

void TestConnectionPanel::connectRouting_data() {
    QTest::addColumn<bool>("pageShown");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("flow");
    QTest::newRow("nothing chosen yet") << false << 0 << QString() << kOracle;
    QTest::newRow("Oracle overview") << true << 0 << kOracle << kOracle;
    QTest::newRow("overview page decides") << true << 0 << kSQLite << kOracle;
    QTest::newRow("query page, Oracle") << true << 1 << kOracle << kOracle;
    QTest::newRow("query page, SQLite") << true << 1 << kSQLite << kSQLite;
    QTest::newRow("query page, no kind") << true << 1 << QString() << "none";
    QTest::newRow("empty page") << true << 2 << kOracle << "none";
    QTest::newRow("SQLite overview") << true << 3 << kSQLite << kSQLite;
    QTest::newRow("SQLite page decides") << true << 3 << kOracle << kSQLite;
}

void TestConnectionPanel::connectRouting() {
    QFETCH(bool, pageShown);
    QFETCH(int, page);
    QFETCH(QString, kind);
    QFETCH(QString, flow);
    Panel p;
    if (pageShown) // else nothing was chosen yet: the window opened with its pages hidden
        p.showPage(page, kind);
    QCOMPARE(ui(p.w).pagPanel1()->isVisible(), pageShown);
    p.pressConnect();
    testsupport::waitForWork();
    QCOMPARE(p.flowSeen(), flow);
}

void TestConnectionPanel::connectWhileConnectedClosesFirst() {
    Panel p;
    p.showPage(3, kSQLite);
    p.pressConnect();
    testsupport::waitForWork();
    QVERIFY(!p.w->lampIsRed());
    // Connecting again to a file that is gone: the open session is closed first, then the connect
    // fails, so the lamp ends red.
    QFile::remove(ui(p.w).edtIPAddress()->text());
    p.pressConnect();
    testsupport::waitForWork();
    QVERIFY(p.w->lampIsRed());
    QVERIFY(!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
}

void TestConnectionPanel::disconnectTurnsTheLampRed() {
    Panel p;
    p.showPage(3, kSQLite);
    p.pressConnect();
    testsupport::waitForWork();
    QVERIFY(!p.w->lampIsRed());
    QTest::mouseClick(ui(p.w).pilDisconnect(), Qt::LeftButton, {}, QPoint(50, 9));
    testsupport::waitForWork();
    QVERIFY(p.w->lampIsRed());
    QCOMPARE(ui(p.w).sttInfo()->text(), QString("Database Disconnected ..."));
    // With no session open, Disconnect only keeps the lamp red.
    p.box.dialogs.clear();
    QTest::mouseClick(ui(p.w).pilDisconnect(), Qt::LeftButton, {}, QPoint(50, 9));
    testsupport::waitForWork();
    QVERIFY(p.w->lampIsRed());
    QVERIFY(p.box.dialogs.entries.isEmpty());
}

namespace {
// A keyring's failures: it never answers (each read given up on), cannot be reached, or refuses.
const QList<std::pair<const char*, platform::KeyringAnswer>> kKeyringFailures{
    {"never answers", platform::KeyringAnswer::NoAnswer},
    {"unreachable", platform::KeyringAnswer::Unreachable},
    {"refused", platform::KeyringAnswer::Refused}};

// The stored Oracle server "prod" on the Oracle page, its password in the keyring.
void showStoredServer(Panel& p) {
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"prod", kOracle, {"db", "1521", "orcl", "scott", "tiger"}});
    p.showPage(0, kOracle);
    p.w->sPopulateServersPopup();
    p.box.dialogs.clear();
}

void chooseQuietly(Panel& p, const QString& server) {
    const QSignalBlocker quiet(ui(p.w).popupSERVER());
    ui(p.w).popupSERVER()->setCurrentIndex(ui(p.w).popupSERVER()->findText(server));
}

// No session: the lamp red, and the status line says so rather than that a connect is under way.
bool notConnectedShown(Panel& p) {
    return p.w->lampIsRed() && ui(p.w).sttInfo()->text() == SessionMessages::kNotConnected &&
           !mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1();
}

constexpr int kAnswerWaitMs = 60000;
} // namespace

void TestConnectionPanel::everyConnectSaysWhyThePasswordIsMissing_data() {
    QTest::addColumn<platform::KeyringAnswer>("answer");
    QTest::addColumn<bool>("chosen");
    for (const auto& [name, answer] : kKeyringFailures) {
        QTest::addRow("%s, Connect alone", name) << answer << false;
        QTest::addRow("%s, server chosen first", name) << answer << true;
    }
}

// A stored Oracle server whose password the keyring does not give: each Connect says why, however
// often it is pressed, and never that the server's settings are insufficient; nothing connects.
// Choosing the server says it too, once.
void TestConnectionPanel::everyConnectSaysWhyThePasswordIsMissing() {
    QFETCH(platform::KeyringAnswer, answer);
    QFETCH(bool, chosen);
    Panel p;
    testsupport::LateKeyring keyring(200, answer);
    showStoredServer(p);
    const QString notRead = mStoredPasswords::fNotReadMessage("prod", answer);
    QStringList told;
    if (chosen) {
        ui(p.w).popupSERVER()->setCurrentIndex(ui(p.w).popupSERVER()->findText("prod"));
        told << notRead;
        QTRY_COMPARE_WITH_TIMEOUT(p.box.dialogs.messages(), told, kAnswerWaitMs);
    } else {
        chooseQuietly(p, "prod");
    }
    for (int connect = 1; connect <= 3; ++connect) {
        p.pressConnect();
        told << notRead;
        QTRY_COMPARE_WITH_TIMEOUT(p.box.dialogs.messages(), told, kAnswerWaitMs);
        QVERIFY(!keyring.waiting);
        QVERIFY2(notConnectedShown(p), qPrintable(ui(p.w).sttInfo()->text()));
    }
}

void TestConnectionPanel::connectDuringTheKeyringReadJoinsIt_data() {
    QTest::addColumn<platform::KeyringAnswer>("answer");
    for (const auto& [name, answer] : kKeyringFailures)
        QTest::addRow("%s", name) << answer;
}

// Connect pressed again while the keyring has not yet answered the first: the second joins the first's
// read, and what its answer brings is said once, when it comes.
void TestConnectionPanel::connectDuringTheKeyringReadJoinsIt() {
    QFETCH(platform::KeyringAnswer, answer);
    Panel p;
    // Long enough that the second press comes while the read waits, also on a loaded machine.
    testsupport::LateKeyring keyring(2000, answer);
    showStoredServer(p);
    chooseQuietly(p, "prod");
    QTest::mouseClick(ui(p.w).pilConnect(), Qt::LeftButton, {}, QPoint(50, 9));
    QVERIFY(keyring.waiting);
    QTest::mouseClick(ui(p.w).pilConnect(), Qt::LeftButton, {}, QPoint(50, 9));
    QCOMPARE(keyring.reads, 1);
    const QStringList told{mStoredPasswords::fNotReadMessage("prod", answer)};
    QTRY_COMPARE_WITH_TIMEOUT(p.box.dialogs.messages(), told, kAnswerWaitMs);
    QVERIFY(testsupport::waitForWork());
    QCoreApplication::processEvents();
    QCOMPARE(keyring.reads, 1);
    QCOMPARE(p.box.dialogs.messages(), told);
    QVERIFY2(notConnectedShown(p), qPrintable(ui(p.w).sttInfo()->text()));
}

// Connect pressed while the keyring is slow: the password field takes no typing, and the connect
// starts once the password is in, with it.
void TestConnectionPanel::connectGoesOnOnceThePasswordIsIn() {
    Panel p;
    testsupport::LateKeyring late(300);
    // No driver jar in the sandbox: the connect, once it starts, fails without reaching a server.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"prod", kOracle, {"127.0.0.1", "1", "orcl", "scott", "tiger"}});
    p.showPage(0, kOracle);
    p.w->sPopulateServersPopup();
    {
        const QSignalBlocker quiet(ui(p.w).popupSERVER());
        ui(p.w).popupSERVER()->setCurrentIndex(ui(p.w).popupSERVER()->findText("prod"));
    }
    p.box.dialogs.clear();
    QTest::mouseClick(ui(p.w).pilConnect(), Qt::LeftButton, {}, QPoint(50, 9));
    QVERIFY(late.waiting);
    QVERIFY(ui(p.w).edtPassword()->isReadOnly());
    QVERIFY(ui(p.w).sttInfo()->text() != "Connecting to Database ...");
    QTRY_VERIFY(!late.waiting);
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(ui(p.w).edtPassword()->text(), QString("tiger"));
    QVERIFY(!ui(p.w).edtPassword()->isReadOnly());
    // The connect ran, and failed for want of a driver, not of a password.
    QVERIFY(!p.box.dialogs.entries.isEmpty());
    for (const QString& text : p.box.dialogs.messages())
        QVERIFY2(!text.startsWith("Insufficient Information to Logon ..."), qPrintable(text));
    QVERIFY(p.w->lampIsRed());
}

void TestConnectionPanel::closeDuringAKeyringWait_data() {
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("how");
    for (const char* during : {"choosing the server", "Connect"})
        for (const char* how : {"close", "Ctrl+Q"})
            QTest::addRow("%s, %s", during, how) << during << how;
}

// The keyring answers a second late, and the user closes the window or quits meanwhile: the close
// is carried out, and the read's end, after the window has gone, uses nothing of it and connects
// nothing.
void TestConnectionPanel::closeDuringAKeyringWait() {
    QFETCH(QString, during);
    QFETCH(QString, how);
    testsupport::Sandbox box;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    testsupport::LateKeyring late(1000);
    // No driver jar in the sandbox: the connect, once it starts, fails without reaching a server.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"prod", kOracle, {"127.0.0.1", "1", "orcl", "scott", "tiger"}});
    QPointer<wMain> w = wMain::instance();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    ui(w).pagPanel1()->setCurrentIndex(0);
    ui(w).pagPanel1()->show();
    w->SETpCurrentDBType(kOracle);
    w->sPopulateServersPopup();
    const int prod = ui(w).popupSERVER()->findText("prod");
    if (during == "Connect") {
        ui(w).popupSERVER()->setCurrentIndex(prod);
        // Else the Connect joins the choice's read.
        QTRY_VERIFY(!late.waiting);
    }
    const int readsBefore = late.reads;
    QTimer closing;
    closing.setSingleShot(true);
    connect(&closing, &QTimer::timeout, this, [&] {
        QVERIFY(late.waiting);
        if (how == "close")
            w->close();
        else
            QTest::keyClick(w, Qt::Key_Q, Qt::ControlModifier);
    });
    closing.start(400);

    if (during == "Connect")
        QTest::mouseClick(ui(w).pilConnect(), Qt::LeftButton, {}, QPoint(50, 9));
    else
        ui(w).popupSERVER()->setCurrentIndex(prod);

    QCOMPARE(late.reads, readsBefore + 1);
    QTRY_VERIFY(!w);
    QTRY_VERIFY(!late.waiting);
    QVERIFY(testsupport::waitForWork());
    QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
    mCodeBaseRdb_Oracle::SETpDBOracleConnectStatus_1(false);
}

VEMO_TEST_MAIN(TestConnectionPanel)
#include "tst_connectionpanel.moc"
