// The sink a query's rows go to on the session's thread: it counts the bytes of the rows it keeps,
// handed over or not, and is full once they reach the bound, so that a query without end stops there.
#include "TestSupport.h"

#include "platform/RowStore.h"
#include "platform/SqliteDatabase.h"
#include "sessions/BlockSink.h"
#include "sessions/SQLiteWork.h"

#include <QFile>

#include <vector>

namespace {

// Lowers the bound for one case.
struct Bound {
    explicit Bound(qint64 bytes) : mOld(BlockSink::pBound) { BlockSink::pBound = bytes; }
    ~Bound() { BlockSink::pBound = mOld; }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;

  private:
    qint64 mOld;
};

// What a sink handed over.
struct Handed {
    qint64 bytes = 0;
    int rows = 0;
    QString lastNumber; // the first cell of the last row
    void take(platform::RowStore&& block) {
        bytes += block.rowBytes();
        rows += block.rowCount();
        if (block.rowCount() > 0)
            lastNumber = block.cell(block.rowCount() - 1, 0);
    }
};

enum class Form { Utf8, Utf16, List };

// Hands the sink one row of the given cells in the given form.
void addRow(BlockSink& sink, Form form, const QStringList& cells) {
    switch (form) {
    case Form::Utf8: {
        std::vector<QByteArray> bytes;
        for (const QString& cell : cells)
            bytes.push_back(cell.toUtf8());
        const std::vector<QByteArrayView> views(bytes.begin(), bytes.end());
        sink.row(views.data(), int(views.size()), nullptr);
        break;
    }
    case Form::Utf16: {
        const std::vector<QStringView> views(cells.begin(), cells.end());
        sink.row(views.data(), int(views.size()));
        break;
    }
    case Form::List:
        sink.row(cells);
        break;
    }
}

QStringList cellsOf(int row) {
    return {QString("name %1").arg(row), QString(row % 50, QChar(u'é')), QString::number(row * 7)};
}

// The bytes of the cells' texts: what the rows take at the least.
qint64 textBytes(const QStringList& cells) {
    qint64 bytes = 0;
    for (const QString& cell : cells)
        bytes += cell.size();
    return bytes;
}

qint64 memTotal() {
    QFile meminfo("/proc/meminfo");
    if (!meminfo.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : meminfo.readAll().split('\n'))
        if (line.startsWith("MemTotal:"))
            return line.mid(9).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

const QString kEndless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ";

} // namespace

class TestBlockSink : public QObject {
    Q_OBJECT

    testsupport::Sandbox mBox;

  private Q_SLOTS:
    void countsTheBytesOfTheRowsItKeeps_data() {
        QTest::addColumn<Form>("form");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<bool>("handsOver");
        for (const auto& [form, name] : {std::pair{Form::Utf8, "UTF-8"}, std::pair{Form::Utf16, "UTF-16"},
                                         std::pair{Form::List, "list"}})
            for (bool numbered : {false, true})
                for (bool handsOver : {false, true})
                    QTest::addRow("%s%s%s", name, numbered ? ", numbered" : "",
                                  handsOver ? ", handed over" : "")
                        << form << numbered << handsOver;
    }
    void countsTheBytesOfTheRowsItKeeps() {
        QFETCH(Form, form);
        QFETCH(bool, numbered);
        QFETCH(bool, handsOver);
        Handed handed;
        BlockSink sink(numbered, {},
                       [&handed](platform::RowStore&& block) { handed.take(std::move(block)); });
        constexpr int kRows = 300;
        qint64 text = 0;
        for (int row = 1; row <= kRows; ++row) {
            addRow(sink, form, cellsOf(row));
            text += textBytes(cellsOf(row));
            if (handsOver && row % 7 == 0)
                sink.flush();
        }
        QVERIFY2(sink.bytes() >= text, qPrintable(QString::number(sink.bytes())));
        const qint64 counted = sink.bytes();
        sink.flush();
        QCOMPARE(handed.rows, kRows);
        // Every byte kept is counted once, whether its row went over early or at the end, with what
        // the list that shows a row keeps of it.
        QCOMPARE(handed.bytes + kRows * BlockSink::kListBytesPerRow, counted);
        QCOMPARE(sink.bytes(), counted);
        QVERIFY(!sink.full());
    }

    // The row that reaches the bound is the last one kept: the sink is full after it, not before.
    void fullFromTheRowThatReachesTheBound_data() {
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<int>("cellSize");
        QTest::newRow("small rows") << qint64(64 * 1024) << 10;
        QTest::newRow("rows larger than the bound") << qint64(1000) << 5000;
        QTest::newRow("one row reaches it") << qint64(1) << 1;
    }
    void fullFromTheRowThatReachesTheBound() {
        QFETCH(qint64, bound);
        QFETCH(int, cellSize);
        const Bound lowered(bound);
        Handed handed;
        BlockSink sink(true, {}, [&handed](platform::RowStore&& block) { handed.take(std::move(block)); });
        qint64 before = 0;
        for (int row = 1; row <= 100000 && !sink.full(); ++row) {
            before = sink.bytes();
            addRow(sink, Form::Utf8, {QString(cellSize, 'x')});
            if (row % 100 == 0)
                sink.flush();
        }
        QVERIFY(sink.full());
        QVERIFY2(before < bound && sink.bytes() >= bound,
                 qPrintable(QString("%1 then %2").arg(before).arg(sink.bytes())));
        sink.flush();
        QCOMPARE(handed.rows, sink.rows());
    }

    // A query without end stops at the bound by itself, no yield asked: the rows read are kept, in
    // order, and the read counts as done, marked full. A query that ends below the bound is not.
    void endlessQueryEndsAtTheBound_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<bool>("full");
        QTest::addColumn<int>("rows"); // when not full
        QTest::newRow("small rows") << kEndless + "SELECT x FROM c" << qint64(1 << 20) << true << 0;
        QTest::newRow("large rows") << kEndless + "SELECT x, randomblob(200000) FROM c" << qint64(4 << 20)
                                    << true << 0;
        QTest::newRow("ends below the bound")
            << kEndless + "SELECT x FROM c LIMIT 5000" << qint64(1 << 20) << false << 5000;
    }
    void endlessQueryEndsAtTheBound() {
        QFETCH(QString, sql);
        QFETCH(qint64, bound);
        QFETCH(bool, full);
        QFETCH(int, rows);
        const Bound lowered(bound);
        platform::SqliteDatabase db(mBox.dataFile("endless.db"));
        QVERIFY(db.createDatabaseFile());
        Handed handed;
        BlockSink sink(true, {}, [&handed](platform::RowStore&& block) { handed.take(std::move(block)); });
        const SessionWork::Result read = SQLiteWork::runQuery(db, sql, sink, [&sink] {
            sink.handOverIfDue();
            return true;
        });
        sink.flush();
        QVERIFY(read.ok());
        QCOMPARE(read.full, full);
        QCOMPARE(read.rows, sink.rows());
        QCOMPARE(handed.rows, read.rows);
        QCOMPARE(handed.lastNumber, QString::number(read.rows));
        if (full)
            QVERIFY2(handed.bytes + read.rows * BlockSink::kListBytesPerRow >= bound && read.rows > 1,
                     qPrintable(QString::number(handed.bytes)));
        else
            QCOMPARE(read.rows, rows);
    }

    void machineBoundIsAQuarterOfTheMemoryAtMost() {
        const qint64 memory = memTotal();
        QVERIFY(memory > 0);
        const qint64 bound = BlockSink::fMachineBound();
        QVERIFY2(bound > 0 && bound <= memory / 4 + 4096 && bound <= qint64(2) << 30,
                 qPrintable(QString::number(bound)));
        // Nothing smaller than it must be: the quarter, or the cap.
        QVERIFY(bound >= std::min(memory / 4 * 99 / 100, qint64(2) << 30));
        QCOMPARE(BlockSink::pBound, bound);
    }
};

VEMO_TEST_MAIN(TestBlockSink)
#include "tst_blocksink.moc"
