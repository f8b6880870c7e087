// Execute filling the results grid from an Oracle query: the same grid whether rows cross from
// Java in blocks (the program's helper jar) or cell by cell (no jar), a window that keeps answering
// while the server works on the query, and a query without end shown as it comes and bounded.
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
// The test's Java heap: results without end pass through it when the driver keeps none.
constexpr int kHeapMegabytes = 96;
// Rows without end: the server makes them as they are read.
const QString kEndless = QStringLiteral("SELECT X FROM SYSTEM_RANGE(1, 10000000000)");
const QString kEndlessLarge =
    QStringLiteral("SELECT X, RPAD('x', 300000, 'y') FROM SYSTEM_RANGE(1, 10000000000)");

// The grid's bound lowered for a test, and set back when the guard goes.
auto lowerBound(qint64 bytes) {
    const qint64 machineBound = BlockSink::pBound;
    BlockSink::pBound = bytes;
    return qScopeGuard([machineBound] { BlockSink::pBound = machineBound; });
}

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
        testsupport::OracleStandIn::capProgramHeap(kHeapMegabytes);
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

    // A query without end fills the grid as its rows come, up to the bound, and stops by itself,
    // read either way: the rows read stay, the status says why the rest is missing, and a Disconnect
    // then goes through. The rows pass through a Java heap far smaller than themselves.
    void endlessQueryStopsAtTheBound_data() {
        QTest::addColumn<bool>("withHelper");
        QTest::addColumn<QString>("select");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("boundShown");
        QTest::newRow("in blocks") << true << kEndless << qint64(16) << "16 MB";
        QTest::newRow("cell by cell") << false << kEndless << qint64(16) << "16 MB";
        QTest::newRow("large rows in blocks")
            << true << kEndlessLarge << qint64(2 * kHeapMegabytes) << "192 MB";
    }
    void endlessQueryStopsAtTheBound() {
        QFETCH(bool, withHelper);
        QFETCH(QString, select);
        QFETCH(qint64, bound);
        QFETCH(QString, boundShown);
        const auto restore = lowerBound(bound << 20);
        connectWithHelper(withHelper);
        wMain* w = wMain::instance();
        const platform::ListBox* grid = ui(w).lstResults();
        ui(w).edtQuery()->setPlainText(select);
        // The rows the grid first showed while the fill went on.
        int firstShown = 0;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&] {
            if (firstShown == 0 && OracleSession::current().working())
                firstShown = grid->ListCount();
        });
        watch.start();
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        // The server makes its rows at its own pace, which a loaded machine slows far down.
        QVERIFY(testsupport::waitForWork(600000));
        watch.stop();

        const int count = grid->ListCount();
        QVERIFY2(count > 1, qPrintable(mFixture.sandbox.dialogs.messages().join('\n')));
        QVERIFY2(firstShown > 0 && firstShown < count, qPrintable(QString::number(firstShown)));
        QCOMPARE(grid->Cell(0, 1), QString("1"));
        QCOMPARE(grid->Cell(count - 1, 0), QString::number(count));
        QCOMPARE(grid->Cell(count - 1, 1), QString::number(count));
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

    // Disconnect while the grid fills from a query without end: the fill stops there, the rows shown
    // stay, and the session closes.
    void disconnectStopsAnEndlessFill_data() { sameGridWithAndWithoutTheHelper_data(); }
    void disconnectStopsAnEndlessFill() {
        QFETCH(bool, withHelper);
        // Far beyond what the fill reaches before the Disconnect, should the Disconnect not stop it.
        const auto restore = lowerBound(qint64(512) << 20);
        connectWithHelper(withHelper);
        wMain* w = wMain::instance();
        const platform::ListBox* grid = ui(w).lstResults();
        ui(w).edtQuery()->setPlainText(kEndless);
        mCodeBaseStd_Oracle::sExecute0Controller(false);
        QTRY_VERIFY_WITH_TIMEOUT(grid->ListCount() > 0 || !OracleSession::current().working(), 600000);
        QVERIFY2(OracleSession::current().working(), qPrintable(ui(w).sttInfo()->text()));
        testsupport::press(ui(w).pilDisconnect());
        QVERIFY(testsupport::waitForWork(600000));

        QVERIFY(!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1());
        QCOMPARE(ui(w).sttInfo()->text(), QString("Database Disconnected ..."));
        QCOMPARE(mFixture.sandbox.dialogs.messages(), QStringList());
        const int count = grid->ListCount();
        QVERIFY(count > 0);
        QCOMPARE(grid->Cell(count - 1, 1), QString::number(count));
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
