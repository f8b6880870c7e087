#include "TestMain.h"

#include "platform/RowStore.h"

#include <QList>
#include <QRandomGenerator>
#include <QStringList>

#include <utility>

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
    if (random.bounded(4) == 0) {
        // Digits, some of them a plain number, some with leading zeros or too long to be one.
        QString digits;
        for (int i = int(random.bounded(1, 21)); i > 0; --i)
            digits.append(QChar(char16_t(u'0' + random.bounded(10))));
        return digits;
    }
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
    void utf8RowsReadAsTheirText_data();
    void utf8RowsReadAsTheirText();
    void cellsThatAreNoText_data();
    void cellsThatAreNoText();
    void valuesTooLargeKeepTheirMark_data();
    void valuesTooLargeKeepTheirMark();
    void prefixes_data();
    void prefixes();
    void prefixesConvertOnlyTheirStart_data();
    void prefixesConvertOnlyTheirStart();
    void rewrittenRowsDoNotPileUp();
    void copiesAreIndependent();
    void longCells();
    void bigStoresKeepEveryRow();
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
            if (random.bounded(2)) {
                store.appendRow(cells);
            } else {
                // As a database hands rows out (a lone surrogate does not survive UTF-8).
                QList<QByteArray> bytes;
                for (QString& text : cells) {
                    bytes.append(text.toUtf8());
                    text = QString::fromUtf8(bytes.last());
                }
                const QList<QByteArrayView> views(bytes.begin(), bytes.end());
                store.appendRowUtf8(views.data(), int(views.size()));
            }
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

void TestRowStore::utf8RowsReadAsTheirText_data() {
    QTest::addColumn<QByteArrayList>("cells");
    QTest::newRow("ASCII") << QByteArrayList{"1", "name, \"quoted\"", ""};
    QTest::newRow("other letters") << QByteArrayList{"Zo\xC3\xAB", "\xE6\x9D\xB1\xE4\xBA\xAC",
                                                     "\xF0\x9F\x98\x80"};
    QTest::newRow("odd lengths before wide text") << QByteArrayList{"abc", "\xE2\x82\xAC", "de"};
    QTest::newRow("no cells") << QByteArrayList{};
    QTest::newRow("numbers") << QByteArrayList{"0", "7", "1000000", "123456789012345678",
                                               "18446744073709551615"};
    QTest::newRow("almost numbers") << QByteArrayList{"007", "-5", "1.5", "+1", " 1", "1 ", "00", "1e3"};
}

// Each cell reads back as QString::fromUtf8 of its bytes, beside rows of other forms, and the row
// survives being changed.
void TestRowStore::utf8RowsReadAsTheirText() {
    QFETCH(QByteArrayList, cells);
    QStringList expected;
    for (const QByteArray& bytes : cells)
        expected.append(QString::fromUtf8(bytes));
    const QList<QByteArrayView> views(cells.begin(), cells.end());

    RowStore store;
    store.appendRow({QString::fromUtf8("\xE2\x98\xBA wide")});
    store.appendRowUtf8(views.data(), int(views.size()));
    store.appendRow({QStringLiteral("narrow")});
    QCOMPARE(store.cellCount(1), expected.size());
    QCOMPARE(store.row(1), expected);
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(store.cell(1, column), expected[column]);
    QCOMPARE(store.cell(0, 0), QString::fromUtf8("\xE2\x98\xBA wide"));
    QCOMPARE(store.cell(2, 0), QStringLiteral("narrow"));

    store.setCell(1, int(expected.size()), QStringLiteral("more"));
    expected.append(QStringLiteral("more"));
    store.appendRow({});
    QCOMPARE(store.row(1), expected);

    // The same texts as UTF-16, as a Java driver hands them out.
    const QList<QStringView> texts(expected.begin(), expected.end());
    store.appendRowUtf16(texts.data(), int(texts.size()));
    QCOMPARE(store.row(store.rowCount() - 1), expected);
}

void TestRowStore::cellsThatAreNoText_data() {
    QTest::addColumn<QByteArrayList>("cells");
    QTest::addColumn<QList<bool>>("blobs");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("blob") << QByteArrayList{"1", QByteArray("\x00\xFF\x41", 3)} << QList<bool>{false, true}
                          << QStringList{"1", "X'00FF41'"};
    QTest::newRow("blob of letters") << QByteArrayList{"ABC", "ABC"} << QList<bool>{false, true}
                                     << QStringList{"ABC", "X'414243'"};
    // Taken for a number, it would read back as the digits.
    QTest::newRow("blob of digits") << QByteArrayList{"12", "12"} << QList<bool>{false, true}
                                    << QStringList{"12", "X'3132'"};
    QTest::newRow("empty blob beside NULL")
        << QByteArrayList{"", ""} << QList<bool>{true, false} << QStringList{"X''", ""};
    QTest::newRow("DEADBEEF") << QByteArrayList{"\xDE\xAD\xBE\xEF"} << QList<bool>{true}
                              << QStringList{"X'DEADBEEF'"};
    // What a database may hold in a text column: bytes that are no UTF-8.
    QTest::newRow("text that is not UTF-8")
        << QByteArrayList{"a\xFF", "\xC3", "\xED\xA0\x80", "ok", QByteArray("\x00\xFF\x41", 3)}
        << QList<bool>{} << QStringList{"X'61FF'", "X'C3'", "X'EDA080'", "ok", "X'00FF41'"};
    const QByteArray longBlob(70000, '\x01'); // a length that needs a three-byte varint
    QTest::newRow("long blob") << QByteArrayList{longBlob, "after"} << QList<bool>{true, false}
                               << QStringList{"X'" + QString("01").repeated(70000) + "'", "after"};
}

namespace {
// The bytes of a cell that holds no text, as an export reads them; an empty view for a text cell.
QByteArrayView bytesOf(const RowStore& store, int row, int column) {
    QString text;
    QByteArrayView bytes;
    store.readCell(row, column, text, bytes);
    return bytes;
}
} // namespace

// A cell that holds no text reads as its hexadecimal literal, keeps its bytes, and leaves the other
// cells of its row as they were.
void TestRowStore::cellsThatAreNoText() {
    QFETCH(QByteArrayList, cells);
    QFETCH(QList<bool>, blobs);
    QFETCH(QStringList, expected);
    const QList<QByteArrayView> views(cells.begin(), cells.end());

    RowStore store;
    store.appendRow({QStringLiteral("before")});
    store.appendRowUtf8(views.data(), int(views.size()), blobs.isEmpty() ? nullptr : blobs.constData());
    store.appendRowUtf8(views.data(), 0);
    QCOMPARE(store.row(1), expected);
    for (int column = 0; column < int(expected.size()); ++column) {
        QCOMPARE(store.cell(1, column), expected[column]);
        const bool text = !expected[column].startsWith(QLatin1String("X'"));
        QCOMPARE(bytesOf(store, 1, column), text ? QByteArrayView() : views[column]);
        QCOMPARE(store.cellPrefix(1, column, 5), expected[column].left(5));
    }
    QCOMPARE(store.cell(0, 0), QStringLiteral("before"));

    // A copy keeps them as they were; a row written anew keeps what it showed.
    const RowStore copy = store;
    store.setCell(1, 0, QStringLiteral("changed"));
    QStringList changed = expected;
    changed[0] = QStringLiteral("changed");
    QCOMPARE(store.row(1), changed);
    QCOMPARE(copy.row(1), expected);
    for (int column = 0; column < int(expected.size()); ++column) {
        if (expected[column].startsWith(QLatin1String("X'")))
            QCOMPARE(bytesOf(copy, 1, column), views[column]);
    }
}

namespace {
// Whether an export finds the cell to be a value too large to keep.
bool tooLargeAt(const RowStore& store, int row, int column) {
    QString text;
    QByteArrayView bytes;
    bool tooLarge = false;
    store.readCell(row, column, text, bytes, &tooLarge);
    return tooLarge;
}
} // namespace

// A cell handed in as RowStore::kTooLargeToShow itself stays marked however its row is written, moved
// or copied; the other cells of its row read as they were, and a text of the same words is no mark.
void TestRowStore::valuesTooLargeKeepTheirMark_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("other"); // the text beside the value
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<bool>>("marked");
    const QString words = RowStore::kTooLargeToShow;
    const QList<bool> second{false, true, false, false};
    // A lone surrogate is no text UTF-8 can carry: the row keeps it as it is, and the value its mark.
    const std::pair<const char*, QString> others[] = {{"Latin-1", QStringLiteral("text")},
                                                      {"other scripts", QString::fromUtf8("Zoë 東京 😀")},
                                                      {"a lone surrogate", QString(QChar(char16_t(0xD800)))}};
    for (const auto& [name, other] : others) {
        const QStringList row{"12", words, other, words};
        for (const char* how : {"views", "strings, row open", "strings", "another cell changed", "copied",
                                "handed over in a block"}) {
            QTest::addRow("%s, beside %s", how, name) << how << other << row << second;
        }
        QTest::addRow("columns cut, beside %s", name)
            << "columns cut" << other << row.mid(0, 2) << second.mid(0, 2);
    }
}

void TestRowStore::valuesTooLargeKeepTheirMark() {
    QFETCH(QString, how);
    QFETCH(QString, other);
    QFETCH(QStringList, expected);
    QFETCH(QList<bool>, marked);
    // The last cell is a text that reads the words, made anew.
    const QString sameWords = QString::fromUtf8(RowStore::kTooLargeToShow.toUtf8());
    const QStringView views[] = {u"12", RowStore::kTooLargeToShow, other, sameWords};
    const QStringList strings{"12", RowStore::kTooLargeToShow, other, sameWords};

    RowStore store;
    store.appendRow({QStringLiteral("before")});
    if (how.startsWith("strings")) {
        store.appendRow(strings);
        if (how == "strings")
            store.appendRow({QStringLiteral("after")});
    } else if (how == "handed over in a block") {
        RowStore producer;
        producer.appendRowUtf16(views, 4);
        store.appendRows(producer.takeRows());
    } else {
        store.appendRowUtf16(views, 4);
    }
    if (how == "another cell changed") {
        store.setCell(1, 0, QStringLiteral("12"));
        store.appendRow({QStringLiteral("after")});
    } else if (how == "columns cut") {
        store.truncateColumns(2);
    }
    RowStore copy;
    if (how == "copied") {
        copy = store;
        store.clear();
    }
    const RowStore& read = how == "copied" ? copy : store;

    QCOMPARE(read.row(1), expected);
    for (int column = 0; column < int(expected.size()); ++column) {
        QCOMPARE(read.cell(1, column), expected[column]);
        QCOMPARE(read.cellPrefix(1, column, 5), expected[column].left(5));
        QCOMPARE(tooLargeAt(read, 1, column), marked[column]);
    }
    QVERIFY(!tooLargeAt(read, 0, 0));
}

void TestRowStore::prefixes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("blob");
    QTest::addColumn<int>("characters");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ASCII") << QByteArray("abcdef") << false << 3 << "abc";
    QTest::newRow("all of it") << QByteArray("abc") << false << 10 << "abc";
    QTest::newRow("none of it") << QByteArray("abc") << false << 0 << "";
    QTest::newRow("two-byte letters")
        << QByteArray("\xC3\xA9\xC3\xA9\xC3\xA9") << false << 2 << "\u00e9\u00e9";
    QTest::newRow("three-byte letters") << QByteArray("\xE2\x82\xAC\xE2\x82\xAC") << false << 1 << "\u20ac";
    // A character outside the first plane is two UTF-16 units; the prefix may end between them.
    QTest::newRow("four-byte letters") << QByteArray("\xF0\x9F\x98\x80\xF0\x9F\x98\x80") << false << 3
                                       << QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80").left(3);
    QTest::newRow("number") << QByteArray("123456") << false << 4 << "1234";
    QTest::newRow("blob, whole bytes") << QByteArray("\x00\xFF\x41", 3) << true << 6 << "X'00FF";
    QTest::newRow("blob, half a byte") << QByteArray("\x00\xFF\x41", 3) << true << 5 << "X'00F";
    QTest::newRow("blob, all of it") << QByteArray("\x00\xFF\x41", 3) << true << 100 << "X'00FF41'";
    QTest::newRow("blob, all but the quote") << QByteArray("\x00\xFF\x41", 3) << true << 8 << "X'00FF41";
    QTest::newRow("blob, the X") << QByteArray(1, '\0') << true << 1 << "X";
}

void TestRowStore::prefixes() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, blob);
    QFETCH(int, characters);
    QFETCH(QString, expected);
    RowStore store;
    const QByteArrayView cell(bytes);
    store.appendRowUtf8(&cell, 1, &blob);
    QCOMPARE(store.cellPrefix(0, 0, characters), expected);
    // The same text written as strings, in either narrow or wide form.
    store.appendRow({store.cell(0, 0)});
    store.appendRow({QStringLiteral("x")});
    QCOMPARE(store.cellPrefix(1, 0, characters), expected);
}

void TestRowStore::prefixesConvertOnlyTheirStart_data() {
    QTest::addColumn<bool>("blob");
    QTest::addColumn<int>("megabytes");
    for (int megabytes : {1, 10, 100}) {
        QTest::newRow(qPrintable(QStringLiteral("text, %1 MB").arg(megabytes))) << false << megabytes;
        QTest::newRow(qPrintable(QStringLiteral("blob, %1 MB").arg(megabytes))) << true << megabytes;
    }
}

// Whatever the size of the value, a prefix is one conversion of the characters asked for.
void TestRowStore::prefixesConvertOnlyTheirStart() {
    QFETCH(bool, blob);
    QFETCH(int, megabytes);
    const QByteArray value(qsizetype(megabytes) << 20, blob ? '\xAB' : 'y');
    RowStore store;
    const QByteArrayView cell(value);
    store.appendRowUtf8(&cell, 1, &blob);
    const qint64 cells = RowStore::convertedCells();
    const qint64 characters = RowStore::convertedCharacters();
    QCOMPARE(store.cellPrefix(0, 0, 2000).size(), 2000);
    QCOMPARE(RowStore::convertedCells() - cells, 1);
    QCOMPARE(RowStore::convertedCharacters() - characters, 2000);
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

// Past its first chunks a store takes large blocks; rows there read, change and move as anywhere.
void TestRowStore::bigStoresKeepEveryRow() {
    const auto text = [](int row) { return QStringLiteral("row %1 of a big list, with some text").arg(row); };
    RowStore store;
    const int rows = 300000;
    for (int row = 0; row < rows; ++row) {
        if (row % 2) {
            store.appendRow({text(row), QString::number(row)});
        } else {
            const QByteArray first = text(row).toUtf8();
            const QByteArray second = QByteArray::number(row);
            const QByteArrayView cells[] = {first, second};
            store.appendRowUtf8(cells, 2);
        }
    }
    QVERIFY(store.chunkBytes() > 8 * (1 << 20));
    const RowStore copy = store;
    for (int row = rows - 1; row >= 0; row -= 2)
        store.removeRow(row);
    QCOMPARE(store.rowCount(), rows / 2);
    for (int row : {0, 1, 77777, rows / 2 - 1})
        QCOMPARE(store.row(row), (QStringList{text(2 * row), QString::number(2 * row)}));
    for (int row : {0, 1, 123456, rows - 1})
        QCOMPARE(copy.row(row), (QStringList{text(row), QString::number(row)}));
}

VEMO_QT_TEST_MAIN(TestRowStore)
#include "tst_rowstore.moc"
