// Execute filling the results grid from an Oracle query: the same grid whether rows cross from
// Java in blocks (the program's helper jar) or cell by cell (no jar), and a window that keeps
// answering while the server works on the query.
#include "MainControls.h"
#include "OracleSessionFixture.h"

#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "platform/AppFolders.h"
#include "platform/JdbcRowBlocks.h"
#include "sessions/BlockSink.h"
#include "sessions/JavaUtil.h"
#include "sessions/OracleSession.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTimer>

using namespace oracletest;

namespace {

constexpr int kRows = 2500;

// NULLs, quotes, other scripts and a character outside the BMP, over more rows than one block.
QString extraSeed() {
    return QString(
               "CREATE TABLE APPUSER.T(ID INT PRIMARY KEY, NAME VARCHAR2(40), NOTE VARCHAR2(40));\n"
               "INSERT INTO APPUSER.T SELECT X, CASE MOD(X, 4) WHEN 0 THEN NULL WHEN 1 THEN 'O''Brien, "
               "\"Z\" ' || X WHEN 2 THEN 'Zoë 東京 😀 ' || X ELSE 'row ' || X END, CASE WHEN MOD(X, 3) = 0 "
               "THEN NULL ELSE 'note ' || X END FROM SYSTEM_RANGE(1, %1);\n"
               "CREATE ALIAS APPUSER.PAUSE FOR \"java.lang.Thread.sleep\";\n"
               "CREATE TABLE APPUSER.BIN(ID INT, R RAW(10), BL BLOB);\n"
               "INSERT INTO APPUSER.BIN VALUES (1, X'00FF41', X'DEADBEEF'), (2, NULL, NULL);\n")
        .arg(kRows);
}

// The grid Execute must show for the rows of `sql`: "Row", then each value (NULL as empty).
QStringList expectedGrid(const QString& sql) {
    platform::RowStore store;
    SessionWork::RowStoreSink sink(store);
    OracleWork::runQuery(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(), sql, sink);
    QStringList rows;
    for (int row = 0; row < store.rowCount(); ++row)
        rows << (QStringList{QString::number(row + 1)} + store.row(row)).join('|');
    return rows;
}

} // namespace

class TestOracleGridFill : public QObject {
    Q_OBJECT

    Fixture mFixture;
    QString mHelperJar;

    // Puts the helper jar into the program folder or takes it away; the connect loads the driver,
    // and with it the helper, again.
    void connectWithHelper(bool withHelper) {
        const QString jar = platform::programFile(platform::JdbcRowBlocks::kJarName);
        QFile::remove(jar);
        if (withHelper)
            QFile::copy(mHelperJar, jar);
        mFixture.reset();
        mFixture.setGoodLogon();
        mCodeBaseStd_Oracle::sConnect();
        testsupport::waitForWork();
        startHistoryHere();
    }

  private Q_SLOTS:
    void initTestCase() {
        QString error;
        QVERIFY2(mFixture.start(error), qPrintable(error));
        QVERIFY2(mFixture.server.runSql(extraSeed()), qPrintable(mFixture.server.errorText()));
        mHelperJar = mFixture.sandbox.dataFile("helper.jar");
        QVERIFY(QFile::copy(platform::programFile(platform::JdbcRowBlocks::kJarName), mHelperJar));
    }

    void sameGridWithAndWithoutTheHelper_data() {
        QTest::addColumn<bool>("withHelper");
        QTest::newRow("in blocks") << true;
        QTest::newRow("cell by cell") << false;
    }
    void sameGridWithAndWithoutTheHelper() {
        QFETCH(bool, withHelper);
        connectWithHelper(withHelper);
        QCOMPARE(platform::JdbcRowBlocks::current() != nullptr, withHelper);
        const QString sql = "SELECT id, name, note FROM t ORDER BY id";
        wMain* w = wMain::instance();
        ui(w).edtQuery()->setPlainText(sql);
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        testsupport::waitForWork();

        QCOMPARE(ui(w).lstResults()->Heading(-1), QString("Row\tID\tNAME\tNOTE"));
        const QStringList grid = rows(ui(w).lstResults());
        QCOMPARE(grid.size(), kRows);
        QCOMPARE(grid, expectedGrid(sql));
        QCOMPARE(grid[1], QString::fromUtf8("2|2|Zoë 東京 😀 2|note 2"));
        QCOMPARE(grid[2], QString("3|3|row 3|"));
        QCOMPARE(grid[3], QString("4|4||note 4"));
        QVERIFY2(ui(w).sttInfo()->text().startsWith("Query Complete ...  Rows:  2500"),
                 qPrintable(ui(w).sttInfo()->text()));
        QCOMPARE(history(), QStringList{sql});
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
    }

    // RAW and BLOB values show as their hexadecimal literal, read either way.
    void binaryValues_data() { sameGridWithAndWithoutTheHelper_data(); }
    void binaryValues() {
        QFETCH(bool, withHelper);
        connectWithHelper(withHelper);
        wMain* w = wMain::instance();
        ui(w).edtQuery()->setPlainText("SELECT id, r, bl FROM bin ORDER BY id");
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        testsupport::waitForWork();
        QCOMPARE(rows(ui(w).lstResults()), (QStringList{"1|1|X'00FF41'|X'DEADBEEF'", "2|2||"}));
    }

    // Before any row comes, the server pauses; the window's event loop goes on turning meanwhile.
    // Only the turns while the session works count: the test's own wait turns the loop afterwards.
    void windowAnswersWhileTheServerWorks() {
        connectWithHelper(true);
        wMain* w = wMain::instance();
        ui(w).edtQuery()->setPlainText("SELECT id FROM t WHERE id = 3 AND PAUSE(400) IS NULL");
        int turns = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&] {
            if (OracleSession::current().working())
                ++turns;
        });
        ticker.start();
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        testsupport::waitForWork();
        ticker.stop();
        QVERIFY(turns > 0);
        QCOMPARE(rows(ui(w).lstResults()), QStringList{"1|3"});
        QVERIFY2(ui(w).sttInfo()->text().startsWith("Query Complete ...  Rows:  1"),
                 qPrintable(ui(w).sttInfo()->text()));
    }

    // A query of endless rows fills the grid up to the bound and stops by itself, read either way:
    // the rows read stay, the status says why the rest is missing, and a Disconnect then goes through.
    void endlessQueryStopsAtTheBound_data() {
        QTest::addColumn<bool>("withHelper");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("boundShown");
        // Rows far beyond the bound stand for endless ones: the server gives them out as they are read.
        QTest::newRow("in blocks") << true << "SELECT X FROM SYSTEM_RANGE(1, 1000000)"
                                   << "1 MB";
        QTest::newRow("cell by cell") << false << "SELECT X FROM SYSTEM_RANGE(1, 1000000)"
                                      << "1 MB";
        QTest::newRow("large rows in blocks")
            << true << "SELECT X, RPAD('x', 300000, 'y') FROM SYSTEM_RANGE(1, 50)"
            << "1 MB";
    }
    void endlessQueryStopsAtTheBound() {
        QFETCH(bool, withHelper);
        QFETCH(QString, select);
        QFETCH(QString, boundShown);
        const qint64 machineBound = BlockSink::pBound;
        BlockSink::pBound = 1 << 20;
        const auto restore = qScopeGuard([machineBound] { BlockSink::pBound = machineBound; });
        connectWithHelper(withHelper);
        wMain* w = wMain::instance();
        ui(w).edtQuery()->setPlainText(select);
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        // The server makes its rows at its own pace, which a loaded machine slows far down.
        QVERIFY(testsupport::waitForWork(600000));

        const platform::ListBox* grid = ui(w).lstResults();
        const int count = grid->ListCount();
        QVERIFY2(count > 1, qPrintable(ui(w).sttInfo()->text()));
        QCOMPARE(grid->Cell(0, 1), QString("1"));
        QCOMPARE(grid->Cell(count - 1, 0), QString::number(count));
        QCOMPARE(ui(w).sttInfo()->text(),
                 QString("Query Stopped ...  Rows Shown:  %1: the Result Is Larger Than %2 ...")
                     .arg(count)
                     .arg(boundShown));
        QCOMPARE(history(), QStringList{select});
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());

        testsupport::press(ui(w).pilDisconnect());
        QVERIFY(testsupport::waitForWork());
        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QCOMPARE(ui(w).sttInfo()->text(), QString("Database Disconnected ..."));
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
    }

    // A query the server refuses after working on it is reported as one refused in place.
    void refusalAfterTheServerWorked() {
        connectWithHelper(true);
        wMain* w = wMain::instance();
        ui(w).edtQuery()->setPlainText("SELECT 1 / (id - 3) FROM t WHERE id = 3 AND PAUSE(200) IS NULL");
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        testsupport::waitForWork();
        const QStringList shown = mFixture.sandbox.dialogs.messages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].startsWith(JavaUtil::kSelectErrorPrefix), qPrintable(shown[0]));
        QCOMPARE(ui(w).lstResults()->ListCount(), 0);
    }
};

VEMO_TEST_MAIN(TestOracleGridFill)
#include "tst_oraclegridfill.moc"
