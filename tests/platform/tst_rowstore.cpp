#include "TestMain.h"

#include "platform/RowStore.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

using platform::RowStore;

namespace {

QList<QStringList> contentsOf(const RowStore& store) {
    QList<QStringList> rows;
    for (int row = 0; row < store.rowCount(); ++row)
        rows.append(store.row(row));
    return rows;
}

QString randomText(QRandomGenerator& random) {
    static const QString wide = QString::fromUtf8("é€日本\xF0\x9F\x98\x80");
    QString text;
    const int length = int(random.bounded(0, 14));
    const bool latin1 = random.bounded(4) != 0;
    for (int i = 0; i < length; ++i)
        text.append(latin1 ? QChar(char16_t(u'a' + random.bounded(26)))
                           : wide.at(random.bounded(wide.size())));
    return text;
}

} // namespace

class TestRowStore : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void matchesAPlainListUnderRandomChanges_data();
    void matchesAPlainListUnderRandomChanges();
    void rewrittenRowsDoNotPileUp();
    void copiesAreIndependent();
    void longCells();
};

void TestRowStore::matchesAPlainListUnderRandomChanges_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    for (quint32 seed : {1u, 2u, 3u, 42u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 20000;
}

// Every operation, in random order, against a QList<QStringList> that does the same.
void TestRowStore::matchesAPlainListUnderRandomChanges() {
    QFETCH(quint32, seed);
    QFETCH(int, steps);

    QRandomGenerator random(seed);
    RowStore store;
    QList<QStringList> expected;
    for (int step = 0; step < steps; ++step) {
        const int rows = int(expected.size());
        const auto choice = random.bounded(100);
        if (choice < 40 || rows == 0) {
            QStringList cells;
            for (int i = int(random.bounded(0, 5)); i > 0; --i)
                cells.append(randomText(random));
            store.appendRow(cells);
            expected.append(cells);
        } else if (choice < 50) {
            const int at = int(random.bounded(rows + 1));
            const QStringList cells{randomText(random)};
            store.insertRow(at, cells);
            expected.insert(at, cells);
        } else if (choice < 60) {
            const int row = int(random.bounded(rows));
            store.removeRow(row);
            expected.removeAt(row);
        } else if (choice < 98) {
            // Mostly the last row, as fills do; sometimes any row.
            const int row = random.bounded(2) ? rows - 1 : int(random.bounded(rows));
            const int column = int(random.bounded(6));
            const QString text = randomText(random);
            store.setCell(row, column, text);
            while (expected[row].size() <= column)
                expected[row].append(QString());
            expected[row][column] = text;
        } else {
            const int columns = int(random.bounded(1, 4));
            store.truncateColumns(columns);
            for (QStringList& cells : expected) {
                if (cells.size() > columns)
                    cells.resize(columns);
            }
        }
    }
    QCOMPARE(store.rowCount(), expected.size());
    QCOMPARE(contentsOf(store), expected);
    for (int row = 0; row < store.rowCount(); ++row) {
        QCOMPARE(store.cellCount(row), expected[row].size());
        QCOMPARE(store.cell(row, int(expected[row].size())), QString());
    }
}

void TestRowStore::rewrittenRowsDoNotPileUp() {
    RowStore store;
    const QString text(100, QLatin1Char('x'));
    for (int row = 0; row < 1000; ++row)
        store.appendRow({text, text});
    const qint64 before = store.chunkBytes();
    // Each change of an older row writes that row anew; old copies must be reclaimed.
    for (int round = 0; round < 200; ++round) {
        for (int row = 0; row < 1000; row += 2)
            store.setCell(row, 1, text);
        store.setCell(999, 0, text);
    }
    QVERIFY2(store.chunkBytes() <= 4 * std::max<qint64>(before, 1 << 20),
             qPrintable(QString::number(store.chunkBytes())));
    QCOMPARE(store.cell(500, 1), text);
}

void TestRowStore::copiesAreIndependent() {
    RowStore store;
    store.appendRow({"a", "b"});
    store.appendRow({"c"});
    store.setCell(1, 1, QStringLiteral("d")); // still the open row when copied
    const RowStore copy = store;

    store.setCell(0, 0, QStringLiteral("A"));
    store.setCell(1, 1, QStringLiteral("D"));
    store.appendRow({"e"});
    store.removeRow(0);

    QCOMPARE(contentsOf(copy), (QList<QStringList>{{"a", "b"}, {"c", "d"}}));
    QCOMPARE(contentsOf(store), (QList<QStringList>{{"c", "D"}, {"e"}}));

    RowStore grown = copy;
    grown.appendRow({"f"});
    QCOMPARE(grown.rowCount(), 3);
    QCOMPARE(copy.rowCount(), 2);
    store.clear();
    QCOMPARE(store.rowCount(), 0);
    QCOMPARE(copy.cell(1, 1), QStringLiteral("d"));

    // Every kind of change to a copy leaves the store it came from alone.
    RowStore changed = copy;
    changed.insertRow(0, {"g"});
    changed.truncateColumns(1);
    changed.removeRow(2);
    QCOMPARE(contentsOf(changed), (QList<QStringList>{{"g"}, {"a"}}));
    QCOMPARE(contentsOf(copy), (QList<QStringList>{{"a", "b"}, {"c", "d"}}));
}

void TestRowStore::longCells() {
    RowStore store;
    const QString huge(3 << 20, QChar(0x263A)); // larger than a chunk
    const QString big(70000, QLatin1Char('y')); // a length that needs a three-byte varint
    store.appendRow({QStringLiteral("before")});
    store.appendRow({huge, big});
    store.appendRow({QStringLiteral("after")});
    QCOMPARE(store.cell(1, 0), huge);
    QCOMPARE(store.cell(1, 1), big);
    QCOMPARE(store.cell(0, 0), QStringLiteral("before"));
    QCOMPARE(store.cell(2, 0), QStringLiteral("after"));
}

VEMO_QT_TEST_MAIN(TestRowStore)
#include "tst_rowstore.moc"
