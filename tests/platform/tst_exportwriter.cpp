// The delimited-text writer behind the exports: the exact bytes it writes, its quoting, its progress
// reports, a device that fails, a cancel, and the file that only takes its name once complete.
#include "FailingDevice.h"
#include "FullDisk.h"

#include "platform/ExportWriter.h"
#include "platform/RowStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <vector>

namespace {

using Rows = QList<QStringList>;

// Stands in a table for a value too large to keep, which a reader hands over as the list's own words.
const QString kCut = QStringLiteral("<cut>");

// Builds a list from plain rows with as many columns as there are headings; hasHeading decides
// whether an export may write the headings line at all.
platform::ListBoxSnapshot snapshot(const QStringList& headings, const Rows& rows, bool hasHeading = true) {
    platform::RowStore store;
    for (const QStringList& row : rows)
        store.appendRow(row);
    return platform::ListBoxSnapshot(store, int(headings.size()), headings, hasHeading);
}

// The lists here mostly number their rows in column 0, as a query's grid does: it is left out.
platform::ExportWriter::Layout layout(char separator, const QByteArray& title = {}, bool headings = false,
                                      int firstColumn = 1) {
    platform::ExportWriter::Layout l;
    l.separator = separator;
    l.title = title;
    l.headings = headings;
    l.firstColumn = firstColumn;
    return l;
}

// Writes the whole list into a memory buffer. A failed write comes back as a text carrying the
// writer's reason, so a byte comparison shows the failure instead of an empty result.
QByteArray written(const platform::ListBoxSnapshot& list, const platform::ExportWriter::Layout& l) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    platform::ExportWriter writer(list, l);
    if (!writer.write(out))
        return "write failed: " + writer.error().toUtf8();
    return out.data();
}

// Many rows of a few cells each, so that the writer fills its buffer several times.
platform::ListBoxSnapshot longList(int rows) {
    // Each row is about 23 bytes once column 0 is left out ("cell 0,more text here," and a
    // carriage return for r = 0), so 40000 rows come to about a megabyte.
    Rows all;
    for (int r = 0; r < rows; ++r)
        all << QStringList{QString::number(r), "cell " + QString::number(r),
                           QStringLiteral("more text here")};
    return snapshot({"Row", "A", "B"}, all);
}

// Lists everything in a folder, hidden entries included, so a leftover temporary file would show
// up.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// True only when the device accepted every byte of the text.
bool writeText(QIODevice& out, const QByteArray& text) {
    return out.write(text) == text.size();
}

} // namespace

class TestExportWriter : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void bytes_data();
    void bytes();
    void longCell();
    void blobs_data();
    void blobs();
    void failingDevice_data();
    void failingDevice();
    void cancelStopsBeforeTheNextRow();
    void progressReportsTheFirstRowThenThrottles();
    void temporaryFileTakesTheNameWhenComplete();
    void abandonedFileLeavesTheTargetAsItWas();
    void fullDiskLeavesTheTargetAsItWas_data();
    void fullDiskLeavesTheTargetAsItWas();
    void unwritableTargets_data();
    void unwritableTargets();
    void tooLargeValuesAreCounted_data();
    void tooLargeValuesAreCounted();
};

// Each row gives the list, the layout and the exact bytes expected. Every written cell is followed
// by the separator, and each line, the headings line included, ends with a lone carriage return.
void TestExportWriter::bytes_data() {
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<bool>("hasHeading");
    QTest::addColumn<int>("separator");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<bool>("headingsLine");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<QByteArray>("expected");

    const QStringList rowAB{"Row", "A", "B"};
    const QStringList rowA{"Row", "A"};
    auto add = [&](const char* name, const QStringList& headings, const Rows& rows, char sep,
                   const QByteArray& expected) {
        // The short form: a list with headings, no title, no headings line, and column 0 left out.
        QTest::newRow(name) << headings << rows << true << int(sep) << QByteArray() << false << 1 << expected;
    };
    add("one row, comma", rowAB, {{"1", "x", "y"}}, ',', "x,y,\r");
    add("one row, tab", rowAB, {{"1", "x", "y"}}, '\t', "x\ty\t\r");
    add("two rows in order", rowAB, {{"1", "a", "b"}, {"2", "c", "d"}}, ',', "a,b,\rc,d,\r");
    add("column 0 is never written", rowAB, {{"anything, \"quoted\"", "x", "y"}}, ',', "x,y,\r");
    // With column 0 left out, a single-column list has no cells to write, so each row is only its
    // carriage return, with no separator.
    add("single column: bare line ends", {"Result"}, {{"lob text"}, {"more"}}, ',', "\r\r");
    add("empty cells", {"Row", "A", "B", "C"}, {{"1", "", "", ""}}, ',', ",,,\r");
    // The row stops after column A, so B and C read as empty, each still followed by its tab.
    add("short row reads as empty cells", {"Row", "A", "B", "C"}, {{"1", "x"}}, '\t', "x\t\t\t\r");
    add("no rows", rowAB, {}, ',', "");
    // A cell is quoted when it holds the separator in use, a double quote, a carriage return or a
    // line feed. A tab in comma output and a comma in tab output stay bare.
    add("comma quoted in comma kind", rowA, {{"1", "a,b"}}, ',', "\"a,b\",\r");
    add("comma plain in tab kind", rowA, {{"1", "a,b"}}, '\t', "a,b\t\r");
    add("tab plain in comma kind", rowA, {{"1", "a\tb"}}, ',', "a\tb,\r");
    add("tab quoted in tab kind", rowA, {{"1", "a\tb"}}, '\t', "\"a\tb\"\t\r");
    add("quotes doubled", rowA, {{"1", "say \"hi\""}}, ',', "\"say \"\"hi\"\"\",\r");
    // A lone quote is doubled and then wrapped, giving four quote characters before the tab.
    add("lone quote", rowA, {{"1", "\""}}, '\t', "\"\"\"\"\t\r");
    add("carriage return", rowA, {{"1", "a\rb"}}, ',', "\"a\rb\",\r");
    add("line feed", rowA, {{"1", "a\nb"}}, '\t', "\"a\nb\"\t\r");
    add("CR LF", rowA, {{"1", "a\r\nb"}}, ',', "\"a\r\nb\",\r");
    // Leading and trailing blanks are kept and do not cause quoting by themselves.
    add("blanks kept", rowA, {{"1", "  a  "}}, ',', "  a  ,\r");
    // Text is written as UTF-8, with nothing in front of the first row.
    add("non-ASCII as UTF-8, no byte-order mark", rowAB,
        {{"1", QString::fromUtf8("é ß"), QString::fromUtf8("日本 😀")}}, ',',
        "\xC3\xA9 \xC3\x9F,\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80,\r");
    add("Latin-1 and wide rows together", rowA, {{"1", "plain"}, {"2", QString::fromUtf8("Ωmega")}}, ',',
        "plain,\r\xCE\xA9mega,\r");

    // The title is written byte for byte ahead of the headings; the writer adds no line end after
    // it.
    QTest::newRow("title and headings")
        << rowAB << Rows{{"1", "x", "y"}} << true << int('\t') << QByteArray("Title\r\r") << true << 1
        << QByteArray("Title\r\rA\tB\t\rx\ty\t\r");
    // The headings line is written even when the list has no rows.
    QTest::newRow("headings without rows")
        << rowAB << Rows{} << true << int('\t') << QByteArray() << true << 1 << QByteArray("A\tB\t\r");
    QTest::newRow("empty headings: a line of tabs")
        << QStringList{"", "", ""} << Rows{{"1", "x", "y"}} << true << int('\t') << QByteArray() << true << 1
        << QByteArray("\t\t\rx\ty\t\r");
    QTest::newRow("single column: bare headings line")
        << QStringList{"Result"} << Rows{{"x"}} << true << int('\t') << QByteArray() << true << 1
        << QByteArray("\r\r");
    QTest::newRow("headings quoted like cells")
        << QStringList{"Row", "a\tb", "c\"d"} << Rows{} << true << int('\t') << QByteArray() << true << 1
        << QByteArray("\"a\tb\"\t\"c\"\"d\"\t\r");
    // A list without headings gets no headings line even when the layout asks for one; the title
    // still comes first.
    QTest::newRow("list without headings") << rowAB << Rows{{"1", "x", "y"}} << false << int('\t')
                                           << QByteArray("T\r\r") << true << 1 << QByteArray("T\r\rx\ty\t\r");

    // A list without row numbers is written from its first column on.
    const QStringList script{"Command", "Result"};
    const Rows statuses{{"CREATE TABLE t (a)", "Success"}, {"1", "2"}};
    // With firstColumn 0, column 0 is written like any other column, here a statement and its
    // status.
    QTest::newRow("every column, comma") << script << statuses << true << int(',') << QByteArray() << false
                                         << 0 << QByteArray("CREATE TABLE t (a),Success,\r1,2,\r");
    QTest::newRow("every column, headings")
        << script << statuses << true << int('\t') << QByteArray("T\r\r") << true << 0
        << QByteArray("T\r\rCommand\tResult\t\rCREATE TABLE t (a)\tSuccess\t\r1\t2\t\r");
    // A single column written from column 0: the cell holding a comma is quoted, and the empty
    // cell still gets its separator.
    QTest::newRow("every column of a single one")
        << QStringList{"Result"} << Rows{{"a, b"}, {""}} << true << int(',') << QByteArray() << true << 0
        << QByteArray("Result,\r\"a, b\",\r,\r");
}

void TestExportWriter::bytes() {
    QFETCH(QStringList, headings);
    QFETCH(Rows, rows);
    QFETCH(bool, hasHeading);
    QFETCH(int, separator);
    QFETCH(QByteArray, title);
    QFETCH(bool, headingsLine);
    QFETCH(int, firstColumn);
    QFETCH(QByteArray, expected);
    QCOMPARE(written(snapshot(headings, rows, hasHeading),
                     layout(char(separator), title, headingsLine, firstColumn)),
             expected);
}

// A single cell of 600001 characters must come out whole in one quoted field: quoted because of
// its comma, with the ASCII part byte for byte and the rest as UTF-8.
void TestExportWriter::longCell() {
    const QString text = QString(300000, u'x') + u',' + QString(300000, u'é');
    const QByteArray expected =
        '"' + QByteArray(300000, 'x') + ',' + QString(300000, u'é').toUtf8() + "\",\r";
    QCOMPARE(written(snapshot({"Row", "A"}, {{"1", text}}), layout(',')), expected);
}

void TestExportWriter::blobs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("literal");
    // A blob is written as X, a single quote, two upper-case hex digits per byte and a closing
    // quote; an empty blob gives X''.
    QTest::newRow("three bytes") << QByteArray("\x00\xFF\x41", 3) << QByteArray("X'00FF41'");
    QTest::newRow("empty") << QByteArray() << QByteArray("X''");
    // Longer than the piece the writer turns into text at a time.
    const QByteArray many(200001, '\xC4');
    QTest::newRow("200001 bytes") << many << "X'" + QByteArray("C4").repeated(200001) + "'";
}

// A blob between texts, in each separator: its literal, never quoted, and the texts as they are.
void TestExportWriter::blobs() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, literal);
    platform::RowStore store;
    // Column 0 is the row number and is left out. The blob sits between a text that needs quoting
    // in comma output and a text that does not.
    const QByteArrayView cells[] = {"1", "a,b", bytes, "c"};
    // Only the third cell is flagged as a blob, so only that cell is turned into a literal.
    const bool blobs[] = {false, false, true, false};
    store.appendRowUtf8(cells, 4, blobs);
    const platform::ListBoxSnapshot list(store, 4, {"Row", "A", "B", "C"}, true);
    QCOMPARE(written(list, layout(',')), "\"a,b\"," + literal + ",c,\r");
    QCOMPARE(written(list, layout('\t')), "a,b\t" + literal + "\tc\t\r");
}

void TestExportWriter::failingDevice_data() {
    QTest::addColumn<qint64>("capacity");
    QTest::newRow("nothing fits") << qint64(0);
    QTest::newRow("a few bytes fit") << qint64(7);
    // kFlushSize plus 100 bytes lets the first block through and fails in a later write.
    QTest::newRow("fails after the first block") << qint64(platform::ExportWriter::kFlushSize + 100);
}

// FailingDevice accepts up to capacity bytes and then refuses. The writer must stop, report the
// device's own reason, and leave exactly capacity bytes written, including the case where that is
// none.
void TestExportWriter::failingDevice() {
    QFETCH(qint64, capacity);
    testsupport::FailingDevice out(capacity);
    // About a megabyte of rows, so every capacity here is passed.
    platform::ExportWriter writer(longList(40000), layout(','));
    QVERIFY(!writer.write(out));
    QCOMPARE(writer.error(), testsupport::FailingDevice::kReason);
    QCOMPARE(out.written.size(), capacity);
}

void TestExportWriter::cancelStopsBeforeTheNextRow() {
    std::atomic_bool cancel{false};
    QList<int> reached;
    platform::ExportWriter writer(longList(1000), layout(','));
    writer.setCancel(&cancel);
    // An interval of 0 asks for a report at every chance; the first report, for row 0, sets the
    // cancel flag.
    writer.setProgress(
        [&](int row) {
            reached << row;
            cancel = true;
        },
        0);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // A cancel is a failed write with no error text, which tells it apart from a device failure.
    QVERIFY(!writer.write(out));
    QVERIFY(writer.error().isEmpty());
    QCOMPARE(reached, QList<int>{0});
    // Nothing was written: the flag set during the report for row 0 is seen before row 0 reaches
    // the buffer.
    QVERIFY(out.data().isEmpty());
}

// Both writers write into the same buffer; only their progress lists are compared.
void TestExportWriter::progressReportsTheFirstRowThenThrottles() {
    QList<int> everyTime;
    QList<int> once;
    platform::ExportWriter eager(longList(5000), layout(','));
    eager.setProgress([&](int row) { everyTime << row; }, 0);
    platform::ExportWriter patient(longList(5000), layout(','));
    // An interval of one hour, in milliseconds: only the report for row 0, which comes whatever
    // the interval, can arrive.
    patient.setProgress([&](int row) { once << row; }, 3600 * 1000);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(eager.write(out));
    QVERIFY(patient.write(out));

    QCOMPARE(once, QList<int>{0});
    QCOMPARE(everyTime.value(0), 0);
    // Even with interval 0 there are fewer reports than rows, so an interval of 0 does not mean
    // one report per row. Each reported row is in ascending order and below the row count.
    QVERIFY(everyTime.size() > 1);
    QVERIFY(everyTime.size() < 5000);
    QVERIFY(std::is_sorted(everyTime.begin(), everyTime.end()));
    QVERIFY(everyTime.last() < 5000);
}

// The old file is longer than the new text, so a target overwritten in place without truncation
// would read back as more than "new".
void TestExportWriter::temporaryFileTakesTheNameWhenComplete() {
    QTemporaryDir dir;
    const QString target = dir.filePath("out.csv");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older, longer file that must go entirely");
    }
    // The body reads the target in the middle of writing, to show the data goes elsewhere until
    // the save completes.
    QByteArray targetWhileWriting;
    const platform::SaveResult result =
        platform::saveThroughTemporaryFile(target, [&](QIODevice& out, QString&) {
            const bool written = writeText(out, "new");
            QFile during(target);
            during.open(QIODevice::ReadOnly);
            targetWhileWriting = during.readAll();
            return written;
        });
    QVERIFY(result.ok);
    QVERIFY(result.reason.isEmpty());
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
    // Only the target remains: the temporary file took its name and left no other entry.
    QCOMPARE(entriesOf(dir.path()), QStringList{"out.csv"});
    // Until the end the target was the earlier file, whole.
    QCOMPARE(targetWhileWriting, QByteArray("an older, longer file that must go entirely"));
}

void TestExportWriter::abandonedFileLeavesTheTargetAsItWas() {
    QTemporaryDir dir;
    const QString existing = dir.filePath("kept.csv");
    {
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
    }
    // The body writes part of a file and then fails with its own reason, which the save must hand
    // back.
    auto failing = [](QIODevice& out, QString& reason) {
        writeText(out, "half a file");
        reason = QStringLiteral("disk gone");
        return false;
    };
    const platform::SaveResult overExisting = platform::saveThroughTemporaryFile(existing, failing);
    // Saving to a name that does not exist yet fails the same way and must not create the file.
    const platform::SaveResult fresh = platform::saveThroughTemporaryFile(dir.filePath("new.csv"), failing);
    QVERIFY(!overExisting.ok);
    QVERIFY(!fresh.ok);
    QCOMPARE(overExisting.reason, QStringLiteral("disk gone"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier export"));
    // Neither save leaves a temporary file or the new name behind.
    QCOMPARE(entriesOf(dir.path()), QStringList{"kept.csv"});
}

// A full disk may refuse the data only when the file's buffer is flushed at the end, after every
// write was taken: the file must still not take the target's name.
void TestExportWriter::fullDiskLeavesTheTargetAsItWas_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("room"); // bytes the disk takes
    QTest::newRow("a short file, no room") << 1 << qint64(0);
    // Two rows make 46 bytes, more than the 20 the disk accepts, so the refusal comes from a
    // flush.
    QTest::newRow("a short file, room for part") << 2 << qint64(20);
    // The long case writes about a megabyte, so the disk refuses partway through the writing, not
    // only at the end.
    QTest::newRow("a long file") << 40000 << qint64(platform::ExportWriter::kFlushSize + 100);
}

void TestExportWriter::fullDiskLeavesTheTargetAsItWas() {
    QFETCH(int, rows);
    QFETCH(qint64, room);
    QTemporaryDir dir;
    const QString target = dir.filePath("kept.csv");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
    }
    platform::SaveResult result;
    {
        // The limit lasts only as long as full, so it is lifted before the checks below read and
        // list the files.
        testsupport::FullDisk full{rlim_t(room)};
        result = platform::exportToFile(longList(rows), layout(','), target, {}, 50, nullptr);
    }
    QVERIFY(!result.ok);
    // The failure reported is the disk's own reason.
    QCOMPARE(result.reason, testsupport::FullDisk::kReason);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier export"));
    QCOMPARE(entriesOf(dir.path()), QStringList{"kept.csv"});
}

// A value too large to keep is written as the words the list shows for it, and counted, however it
// reached the list: as the reader's view of the words, or as a copy of them; a text that reads the
// same words is a value like any other. Only the cells written count.
void TestExportWriter::tooLargeValuesAreCounted_data() {
    QTest::addColumn<bool>("asViews");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("expected"); // "#" for the words
    QTest::addColumn<int>("counted");

    // A fresh string with the same characters as kTooLargeToShow, built from its bytes so that it
    // is a separate string from the constant.
    const QString words = QString::fromUtf8(platform::RowStore::kTooLargeToShow.toUtf8());
    struct Case {
        const char* name;
        Rows rows;
        QByteArray expected;
        int counted;
    };
    const Case cases[] = {
        {"values cut", {{"1", kCut, "x"}, {"2", "y", kCut}}, "#,x,\ry,#,\r", 2},
        {"a text that reads the words",
         {{"1", words, "x"}, {"2", words + " and more", kCut}},
         "#,x,\r# and more,#,\r",
         1},
        {"a value cut beside the words", {{"1", kCut, words}}, "#,#,\r", 1},
        {"a value cut in a column left out", {{kCut, "x", "12"}}, "x,12,\r", 0},
        {"a value cut beside other scripts",
         {{"1", kCut, QString::fromUtf8("Zoë 東京 😀")}},
         "#,Zo\xC3\xAB \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80,\r",
         1},
    };
    // Each case runs twice: once with cells stored as views, once as string copies.
    for (const bool asViews : {true, false}) {
        for (const Case& c : cases) {
            // Each # in the expected bytes becomes the marker's words in UTF-8.
            QTest::addRow("%s, %s", c.name, asViews ? "views" : "strings")
                << asViews << c.rows << QByteArray(c.expected).replace('#', words.toUtf8()) << c.counted;
        }
    }
}

void TestExportWriter::tooLargeValuesAreCounted() {
    QFETCH(bool, asViews);
    QFETCH(Rows, rows);
    QFETCH(QByteArray, expected);
    QFETCH(int, counted);
    platform::RowStore store;
    for (const QStringList& row : rows) {
        if (asViews) {
            std::vector<QStringView> cells;
            for (const QString& cell : row)
                cells.push_back(cell == kCut ? QStringView(platform::RowStore::kTooLargeToShow) : cell);
            store.appendRowUtf16(cells.data(), int(cells.size()));
        } else {
            QStringList cells = row;
            for (QString& cell : cells) {
                // Here a cut cell is assigned the constant and must still be counted, while the
                // rebuilt equal text in the data is not, so the count cannot come from comparing
                // text.
                if (cell == kCut)
                    cell = platform::RowStore::kTooLargeToShow;
            }
            store.appendRow(cells);
        }
    }
    // Three columns with column 0 left out: only columns 1 and 2 are written, and only they count.
    const platform::ListBoxSnapshot list(store, 3, {"Row", "A", "B"}, true);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    platform::ExportWriter writer(list, layout(','));
    QVERIFY(writer.write(out));
    QCOMPARE(out.data(), expected);
    QCOMPARE(writer.tooLarge(), counted);

    QTemporaryDir dir;
    // The same list saved through exportToFile must report the same count in its result.
    const platform::SaveResult saved =
        platform::exportToFile(list, layout(','), dir.filePath("out.csv"), {}, 50, nullptr);
    QVERIFY(saved.ok);
    QCOMPARE(saved.tooLarge, counted);
}

void TestExportWriter::unwritableTargets_data() {
    QTest::addColumn<QString>("place");
    QTest::newRow("missing folder") << "missing/out.csv";
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("parent is a file") << "file/out.csv";
    // Each place fails before anything could be written: a missing folder, a folder in the way, a
    // file where a folder should be, and a folder without write permission.
    QTest::newRow("read-only folder") << "readonly/out.csv";
}

void TestExportWriter::unwritableTargets() {
    QFETCH(QString, place);
    if (place.startsWith("readonly") && geteuid() == 0)
        QSKIP("the superuser writes into read-only folders");
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    QDir(dir.path()).mkdir("readonly");
    // Owner read and search only, so no file can be created inside the folder.
    QFile(dir.filePath("readonly")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QStringList before = entriesOf(dir.path());
    bool bodyRan = false;
    const platform::SaveResult result =
        platform::saveThroughTemporaryFile(dir.filePath(place), [&](QIODevice& out, QString&) {
            bodyRan = true;
            return writeText(out, "text");
        });
    // Write permission is restored before any check, so the temporary directory can still be
    // removed even when a check fails.
    QFile(dir.filePath("readonly"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!result.ok);
    QVERIFY2(!result.reason.isEmpty(), "a failure carries its reason");
    // The save must fail while opening the target, before the body is called.
    QVERIFY(!bodyRan);
    // No temporary file is left in the target's folder or beside it.
    QCOMPARE(entriesOf(dir.path()), before);
    QVERIFY(entriesOf(dir.filePath("folder")).isEmpty());
    QVERIFY(entriesOf(dir.filePath("readonly")).isEmpty());
}

QTEST_GUILESS_MAIN(TestExportWriter)
#include "tst_exportwriter.moc"
