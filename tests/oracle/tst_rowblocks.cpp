// Reading Oracle rows through the program's Java helper (Vemo_RowBlocks.jar in the program folder)
// and, without it, cell by cell: both give the same rows, NULLs, texts and errors, block by block.
// A result without end streams through a small Java heap. And a query that the server takes long
// to answer, run while the caller goes on waiting.
#include "OracleStandIn.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "platform/AppFolders.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "platform/JdbcRowBlocks.h"
#include "platform/RowStore.h"
#include "sessions/OracleWork.h"

#include <QFile>

#include <thread>

using platform::JdbcResultSet;
using platform::JdbcRowBlocks;

namespace {

const char* const kDriverClass = "oracle.jdbc.driver.OracleDriver";
constexpr int kRows = 2500;
// The test's Java heap: rows many times its size pass through it when the driver keeps none.
constexpr int kHeapMegabytes = 64;
// Rows without end (the server makes them as they are read), 4 KB of text each.
const QString kEndless = QStringLiteral("SELECT X, RPAD('x', 2000, 'y') FROM SYSTEM_RANGE(1, 10000000000)");

// Rows of every kind of text: NULLs, quotes, other scripts, a character outside the BMP, and texts
// long enough to outgrow the helper's first buffer and to end blocks early (over 2^20 characters).
QString seed() {
    return QString("CREATE TABLE APPUSER.T(ID INT PRIMARY KEY, NAME VARCHAR2(40), NOTE VARCHAR2(100000));\n"
                   "INSERT INTO APPUSER.T SELECT X, CASE MOD(X, 4) WHEN 0 THEN NULL WHEN 1 THEN 'O''Brien, "
                   "\"Z\" ' || X WHEN 2 THEN 'Zoë 東京 😀 ' || X ELSE 'row ' || X END, CASE WHEN X = 7 OR X "
                   "BETWEEN 1100 AND 1130 THEN REPEAT('long ', 20000) WHEN MOD(X, 3) = 0 THEN NULL ELSE "
                   "'note ' || X END FROM "
                   "SYSTEM_RANGE(1, %1);\n"
                   "CREATE ALIAS APPUSER.PAUSE FOR \"java.lang.Thread.sleep\";\n"
                   "CREATE TABLE APPUSER.BIN(ID INT, R RAW(10), BL BLOB, T VARCHAR2(10));\n"
                   "INSERT INTO APPUSER.BIN VALUES (1, X'00FF41', X'DEADBEEF', 'X''00'''), "
                   "(2, NULL, NULL, NULL), (3, X'41', X'', '');\n")
        .arg(kRows);
}

// A row's cells joined, NULL written as <null>.
QString joined(const QStringView* cells, int count) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << (cells[i].isNull() ? QStringLiteral("<null>") : cells[i].toString());
    return texts.join('|');
}

// The rows as the plain JDBC loop reads them, one getString at a time.
QStringList plainRows(platform::JdbcConnection& connection, const QString& sql) {
    QStringList rows;
    auto result = connection.query(sql);
    while (result && result->next()) {
        QStringList texts;
        for (int i = 1; i <= result->columnCount(); ++i) {
            const QString value = result->getString(i);
            texts << (value.isNull() ? QStringLiteral("<null>") : value);
        }
        rows << texts.join('|');
    }
    return rows;
}

} // namespace

class TestRowBlocks : public QObject {
    Q_OBJECT

    testsupport::Sandbox mSandbox;
    testsupport::OracleStandIn mServer;
    QString mHelperJar;

    // Loads the driver with or without the helper jar in the program folder, and connects.
    std::shared_ptr<platform::JdbcConnection> connect(bool withHelper) {
        const QString jar = platform::programFile(JdbcRowBlocks::kJarName);
        QFile::remove(jar);
        if (withHelper && !QFile::copy(mHelperJar, jar))
            return nullptr;
        platform::JavaError error;
        auto driver =
            platform::JdbcDriver::load(platform::JdbcDriver::findJar("ojdbc5.jar"), kDriverClass, error);
        if (!driver)
            return nullptr;
        auto connection = driver->connect(mServer.url(), testsupport::OracleStandIn::kUser,
                                          testsupport::OracleStandIn::kPassword);
        if (connection)
            connection->setAutoCommit(false);
        return connection;
    }

    static void addPaths() {
        QTest::addColumn<bool>("withHelper");
        QTest::newRow("in blocks") << true;
        QTest::newRow("cell by cell") << false;
    }

  private Q_SLOTS:
    void initTestCase() {
        testsupport::OracleStandIn::capProgramHeap(kHeapMegabytes);
        QVERIFY2(mServer.start(seed()), qPrintable(mServer.errorText()));
        QVERIFY(testsupport::OracleStandIn::installDriverJar(mSandbox.programFolder()));
        // The sandbox's program folder holds the helper as the program folder does.
        mHelperJar = QDir(mSandbox.dataFolder()).filePath("helper.jar");
        QVERIFY(QFile::copy(platform::programFile(JdbcRowBlocks::kJarName), mHelperJar));
    }

    void helperLoadsWithTheDriver_data() { addPaths(); }
    void helperLoadsWithTheDriver() {
        QFETCH(bool, withHelper);
        QVERIFY(connect(withHelper));
        QCOMPARE(JdbcRowBlocks::current() != nullptr, withHelper);
    }

    // A damaged jar leaves the rows to the cell-by-cell reading.
    void damagedHelperIsLeftAside() {
        const QString jar = platform::programFile(JdbcRowBlocks::kJarName);
        QFile::remove(jar);
        QFile damaged(jar);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a jar");
        damaged.close();
        platform::JavaError error;
        QVERIFY(platform::JdbcDriver::load(platform::JdbcDriver::findJar("ojdbc5.jar"), kDriverClass, error));
        QVERIFY(!JdbcRowBlocks::current());
    }

    void sameRowsBlockByBlock_data() { addPaths(); }
    void sameRowsBlockByBlock() {
        QFETCH(bool, withHelper);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        const QString sql = "SELECT id, name, note FROM t ORDER BY id";
        const QStringList expected = plainRows(*connection, sql);
        QCOMPARE(expected.size(), kRows);

        auto rows = connection->query(sql);
        QVERIFY(rows);
        QStringList read;
        QList<int> blocks;
        const auto keep = [&](const QStringView* cells, int count) { read << joined(cells, count); };
        int count;
        while ((count = rows->readRows({1, 2, 3}, 1024, keep)) > 0) {
            blocks << count;
            if (count < 1024)
                break;
        }
        QVERIFY2(!rows->error(), qPrintable(rows->error().message));
        QCOMPARE(blocks, (QList<int>{1024, 1024, 452}));
        QCOMPARE(read, expected);
    }

    // A binary value (RAW, BLOB) reads as its hexadecimal literal either way; texts stay as they are.
    void binaryValues_data() { addPaths(); }
    void binaryValues() {
        QFETCH(bool, withHelper);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        auto rows = connection->query("SELECT id, r, bl, t FROM bin ORDER BY id");
        QVERIFY(rows);
        QStringList read;
        QCOMPARE(rows->readRows({1, 2, 3, 4}, 10,
                                [&](const QStringView* cells, int count) { read << joined(cells, count); }),
                 3);
        QVERIFY2(!rows->error(), qPrintable(rows->error().message));
        QCOMPARE(read, (QStringList{"1|X'00FF41'|X'DEADBEEF'|X'00'", "2|<null>|<null>|<null>",
                                    "3|X'41'|X''|<null>"}));
    }

    // A binary value longer than the literal limit is not read into a literal: its cell says so, on
    // either path; values within the limit read as before.
    void binaryValueTooLargeToShow_data() {
        QTest::addColumn<bool>("withHelper");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("first");
        const QString tooLarge = JdbcResultSet::kTooLargeToShow;
        for (const bool withHelper : {true, false}) {
            const char* path = withHelper ? "in blocks" : "cell by cell";
            QTest::addRow("%s, BLOB past the limit", path)
                << withHelper << 3 << "1|X'00FF41'|" + tooLarge + "|X'00'";
            QTest::addRow("%s, RAW and BLOB past the limit", path)
                << withHelper << 2 << "1|" + tooLarge + "|" + tooLarge + "|X'00'";
        }
    }
    void binaryValueTooLargeToShow() {
        QFETCH(bool, withHelper);
        QFETCH(int, limit);
        QFETCH(QString, first);
        QCOMPARE(JdbcResultSet::kTooLargeToShow, QString("Value Too Large to Show ..."));
        auto connection = connect(withHelper);
        QVERIFY(connection);
        JdbcResultSet::setMaxLiteralBytes(limit);
        auto rows = connection->query("SELECT id, r, bl, t FROM bin ORDER BY id");
        QVERIFY(rows);
        QStringList read;
        const int count = rows->readRows({1, 2, 3, 4}, 10,
                                         [&](const QStringView* cells, int n) { read << joined(cells, n); });
        JdbcResultSet::setMaxLiteralBytes(0);
        QCOMPARE(count, 3);
        QVERIFY2(!rows->error(), qPrintable(rows->error().message));
        QCOMPARE(read, (QStringList{first, "2|<null>|<null>|<null>", "3|X'41'|X''|<null>"}));
    }

    // Columns in another order, or one twice, as the catalogue lists ask for them by label.
    void chosenColumns_data() { addPaths(); }
    void chosenColumns() {
        QFETCH(bool, withHelper);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        auto rows = connection->query("SELECT id, name FROM t WHERE id IN (1, 4) ORDER BY id");
        QVERIFY(rows);
        QStringList read;
        QCOMPARE(rows->readRows({2, 1, 1}, 10,
                                [&](const QStringView* cells, int count) { read << joined(cells, count); }),
                 2);
        QCOMPARE(read, (QStringList{"O'Brien, \"Z\" 1|1|1", "<null>|4|4"}));
    }

    // A column that is not there fails at the first row, with the driver's own error.
    void failingReadCarriesTheDriversError_data() { addPaths(); }
    void failingReadCarriesTheDriversError() {
        QFETCH(bool, withHelper);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        auto plain = connection->query("SELECT id FROM t");
        QVERIFY(plain && plain->next());
        plain->getString(9);
        QVERIFY(plain->error());

        auto rows = connection->query("SELECT id FROM t");
        QVERIFY(rows);
        int handed = 0;
        QCOMPARE(rows->readRows({1, 9}, 100, [&](const QStringView*, int) { ++handed; }), 0);
        QCOMPARE(handed, 0);
        QCOMPARE(rows->error().kind, plain->error().kind);
        QCOMPARE(rows->error().code, plain->error().code);
        QCOMPARE(rows->error().message, plain->error().message);
    }

    // After a full block the result set goes away: the next block stops with the driver's error.
    void stopAfterAFullBlock_data() { addPaths(); }
    void stopAfterAFullBlock() {
        QFETCH(bool, withHelper);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        auto rows = connection->query("SELECT id FROM t ORDER BY id");
        QVERIFY(rows);
        const auto ignore = [](const QStringView*, int) {};
        QCOMPARE(rows->readRows({1}, 1000, ignore), 1000);
        QVERIFY(rows->close());
        QCOMPARE(rows->readRows({1}, 1000, ignore), 0);
        QVERIFY(rows->error());
        QVERIFY(!rows->error().message.isEmpty());
    }

    // A result without end is read as it comes, block by block and in order: twice the Java
    // heap's size in rows passes through it. Once the result set goes, the connection answers again.
    void endlessResultStreams_data() { addPaths(); }
    void endlessResultStreams() {
        QFETCH(bool, withHelper);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        auto rows = connection->query(kEndless);
        QVERIFY2(rows, qPrintable(connection->error().message));
        qint64 read = 0;
        qint64 bytes = 0;
        bool inOrder = true;
        const auto check = [&](const QStringView* cells, int) {
            inOrder = inOrder && cells[0] == QString::number(++read);
            bytes += cells[1].size() * qint64(sizeof(QChar));
        };
        while (bytes < 2 * (qint64(kHeapMegabytes) << 20) && rows->readRows({1, 2}, 1024, check) == 1024) {
        }
        QVERIFY2(!rows->error(), qPrintable(rows->error().message));
        QVERIFY2(bytes >= 2 * (qint64(kHeapMegabytes) << 20), qPrintable(QString::number(read)));
        QVERIFY(inOrder);
        rows.reset();
        QCOMPARE(plainRows(*connection, "SELECT COUNT(*) FROM t"), QStringList{QString::number(kRows)});
    }

    // The session's work reads the same rows into a row store on both paths.
    void sessionWorkReadsEveryRow_data() { addPaths(); }
    void sessionWorkReadsEveryRow() {
        QFETCH(bool, withHelper);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        int yields = 0;
        const SessionWork::Result result =
            OracleWork::runQuery(connection, "SELECT id, name, note FROM t ORDER BY id", sink, [&] {
                ++yields;
                return true;
            });
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.rows, kRows);
        // Every 1024 rows, and twice more within the 3.1 million characters of rows 1100 to 1130.
        QCOMPARE(yields, kRows / SessionWork::kRowsPerYield + 2);
        QCOMPARE(store.row(1), (QStringList{"2", QString::fromUtf8("Zoë 東京 😀 2"), "note 2"}));
        QCOMPARE(store.row(6), (QStringList{"7", "row 7", QString("long ").repeated(20000)}));
        QCOMPARE(store.row(kRows - 1), (QStringList{QString::number(kRows), "", "note 2500"}));
    }

    // A stop asked for at the first yield ends a read without end there: after a block of small
    // rows, or after the first few large ones (a block's worth of their text), on either path.
    void stopAskedAtTheFirstYield_data() {
        QTest::addColumn<bool>("withHelper");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("mostRows");
        for (const bool withHelper : {true, false}) {
            const char* path = withHelper ? "in blocks" : "cell by cell";
            QTest::addRow("%s, small rows", path)
                << withHelper << "SELECT X FROM SYSTEM_RANGE(1, 10000000000)" << SessionWork::kRowsPerYield;
            QTest::addRow("%s, rows of 300,000 characters", path)
                << withHelper << "SELECT X, RPAD('x', 300000, 'y') FROM SYSTEM_RANGE(1, 10000000000)" << 5;
        }
    }
    void stopAskedAtTheFirstYield() {
        QFETCH(bool, withHelper);
        QFETCH(QString, sql);
        QFETCH(int, mostRows);
        auto connection = connect(withHelper);
        QVERIFY(connection);
        platform::RowStore store;
        SessionWork::RowStoreSink sink(store);
        const SessionWork::Result result = OracleWork::runQuery(connection, sql, sink, [] { return false; });
        QCOMPARE(result.end, SessionWork::End::Abandoned);
        QVERIFY2(result.rows > 0 && result.rows <= mostRows, qPrintable(QString::number(result.rows)));
        QCOMPARE(store.rowCount(), result.rows);
    }

    // The server's work runs aside; the caller's waiting goes on on its own thread meanwhile, and
    // the rows, or the server's error, come back as from the same query run in place.
    void queryRunsAsideWhileTheCallerWaits_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("binds");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain") << "SELECT id FROM t WHERE id = 3 AND PAUSE(300) IS NULL" << QStringList()
                               << false;
        QTest::newRow("bound") << "SELECT id FROM t WHERE id = ? AND PAUSE(300) IS NULL" << QStringList{"3"}
                               << false;
        QTest::newRow("refused") << "SELECT 1 / (id - 3) FROM t WHERE id = 3 AND PAUSE(300) IS NULL"
                                 << QStringList() << true;
    }
    void queryRunsAsideWhileTheCallerWaits() {
        QFETCH(QString, sql);
        QFETCH(QStringList, binds);
        QFETCH(bool, refused);
        auto connection = connect(true);
        QVERIFY(connection);
        auto inPlace = connection->query(sql, binds);
        const platform::JavaError inPlaceError = connection->error();
        QCOMPARE(!inPlace, refused);

        const auto caller = std::this_thread::get_id();
        int waits = 0;
        bool waitedElsewhere = false;
        auto rows = connection->query(sql, binds, [&] {
            ++waits;
            waitedElsewhere = waitedElsewhere || std::this_thread::get_id() != caller;
        });
        QVERIFY(waits > 0);
        QVERIFY(!waitedElsewhere);
        QCOMPARE(bool(rows), bool(inPlace));
        QCOMPARE(connection->error().code, inPlaceError.code);
        QCOMPARE(connection->error().message, inPlaceError.message);
        if (!rows)
            return;
        QVERIFY(rows->next());
        QCOMPARE(rows->getString(1), QString("3"));
        QVERIFY(!rows->next());
    }
};

VEMO_TEST_MAIN(TestRowBlocks)
#include "tst_rowblocks.moc"
