// Values of the results grid that are no text, and values of megabytes: what the grid, its accessible
// text, the hover box, the single-row view and the three exports make of them, and how much of a value
// each of them converts.
#include "SqliteSessionFixture.h"

#include "core/Vemo.h"

#include "core/mProgramInfo.h"
#include "mainwindow/mExport.h"
#include "mainwindow/wHover.h"
#include "mainwindow/wResultsDetail.h"
#include "platform/RowStore.h"

#include <QAccessible>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using platform::RowStore;

namespace {

// The hover box's share of a value: more than any screen shows, and far less than a large value.
constexpr qint64 kHoverMostCharacters = 16 * 1024;

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("no file");
}

// The accessible name of a cell of the grid, as a screen reader asks for it.
QString accessibleText(platform::ListBox* grid, int row, int column) {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
    if (!table || !table->tableInterface())
        return QStringLiteral("<no accessible table>");
    QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no accessible cell>");
}

// Cells RowStore converted to text on this thread while `action` ran, and the characters they gave.
struct Conversions {
    qint64 cells = 0;
    qint64 characters = 0;
};
template <class Action> Conversions counted(Action action) {
    const qint64 cells = RowStore::convertedCells();
    const qint64 characters = RowStore::convertedCharacters();
    action();
    return {RowStore::convertedCells() - cells, RowStore::convertedCharacters() - characters};
}

void hoverOver(wMain* w, int row, int column) {
    platform::ListBox* grid = ui(w).lstResults();
    const QPoint centre = grid->visualRect(grid->model()->index(row, column)).center();
    const QPoint over = grid->viewport()->mapTo(grid, centre);
    Q_EMIT grid->MouseMove(over.x(), over.y());
}

} // namespace

class TestCellValues : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup();
    void valuesFromTheEngine_data();
    void valuesFromTheEngine();
    void exportsWriteWhatTheGridShows_data();
    void exportsWriteWhatTheGridShows();
    void largeCellsConvertOnlyWhatShows_data();
    void largeCellsConvertOnlyWhatShows();
};

void TestCellValues::cleanup() {
    delete wResultsDetail::existing();
    delete wHover::existing();
}

void TestCellValues::valuesFromTheEngine_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // What the grid paints, which a screen reader and the hover box give too; none when as shown.
    QTest::addColumn<QString>("painted");
    QTest::newRow("blob") << "X'00FF41'"
                          << "X'00FF41'" << QString();
    QTest::newRow("blob of four bytes") << "X'DEADBEEF'"
                                        << "X'DEADBEEF'" << QString();
    QTest::newRow("blob whose bytes are text") << "X'414243'"
                                               << "X'414243'" << QString();
    QTest::newRow("blob of digits") << "X'3132'"
                                    << "X'3132'" << QString();
    QTest::newRow("empty blob") << "X''"
                                << "X''" << QString();
    QTest::newRow("text that is not UTF-8") << "CAST(X'61FF' AS TEXT)"
                                            << "X'61FF'" << QString();
    QTest::newRow("text") << "'Größe <b>'"
                          << "Größe <b>" << QString();
    QTest::newRow("text that looks like a literal") << "'X''00'''"
                                                    << "X'00'" << QString();
    QTest::newRow("text holding a NUL")
        << "CAST(X'610062' AS TEXT)" << QStringLiteral("a%1b").arg(QChar(0)) << QStringLiteral("a\uFFFDb");
    QTest::newRow("number") << "42"
                            << "42" << QString();
    QTest::newRow("NULL") << "NULL"
                          << "" << QString();
}

// A query's value as the grid, its accessible text, the hover box and the single-row view show it.
void TestCellValues::valuesFromTheEngine() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QFETCH(QString, painted);
    if (painted.isEmpty())
        painted = shown;
    sqlitetest::SqliteFixture f;
    f.connect();
    f.runQuery("SELECT " + value + " AS v, 'after' AS w");
    platform::ListBox* grid = ui(f.w).lstResults();
    QCOMPARE(sqlitetest::rowsOf(grid), QStringList{"1|" + shown + "|after"});
    QCOMPARE(grid->CellPrefix(0, 1), shown);
    QCOMPARE(accessibleText(grid, 0, 1), painted);
    QCOMPARE(accessibleText(grid, 0, 2), QStringLiteral("after"));

    ui(f.w).chkHoverbox()->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(f.w));
    hoverOver(f.w, 0, 1);
    QVERIFY(wHover::existing() && wHover::existing()->isVisible());
    QCOMPARE(wHover::existing()->sttHover->text(), painted);

    grid->setListIndex(0);
    Q_EMIT grid->DoubleClick();
    QCOMPARE(testsupport::singleRowShown(), (QStringList{"V=" + shown, "W=after"}));
}

void TestCellValues::exportsWriteWhatTheGridShows_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray title =
        "Output from Vemo by Dravimo Version: " + mProgramInfo::GETpProgramVersion().toUtf8() + "\r\r";
    QTest::newRow("CSV") << "CSV" << QByteArray("X'00FF41',X'DEADBEEF',X'61FF',\"a,b\",X'',\r");
    QTest::newRow("TAB") << "TAB" << QByteArray("X'00FF41'\tX'DEADBEEF'\tX'61FF'\ta,b\tX''\t\r");
    QTest::newRow("XLS") << "XLS" << title + "A\tB\tC\tD\tE\t\rX'00FF41'\tX'DEADBEEF'\tX'61FF'\ta,b\tX''\t\r";
}

// Byte for byte: a value that is no text as its literal, a text as it is (quoted where it must be).
void TestCellValues::exportsWriteWhatTheGridShows() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, expected);
    sqlitetest::SqliteFixture f;
    f.connect();
    f.runQuery("SELECT X'00FF41' AS a, X'DEADBEEF' AS b, CAST(X'61FF' AS TEXT) AS c, 'a,b' AS d, X'' AS e");
    QCOMPARE(ui(f.w).lstResults()->ListCount(), 1);
    QTemporaryDir out;
    const QString target = out.filePath("values");
    f.box.dialogs.saveAnswers << target;
    mExport::sExportChoice(kind);
    QVERIFY(QTest::qWaitFor([] { return !mExport::fIsBusy(); }, 60000));
    QCOMPARE(readFile(target), expected);
}

void TestCellValues::largeCellsConvertOnlyWhatShows_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("blob");
    const std::pair<const char*, qsizetype> sizes[] = {{"1 KB", 1 << 10},
                                                       {"100 KB", 100 << 10},
                                                       {"1 MB", 1 << 20},
                                                       {"10 MB", 10 << 20},
                                                       {"100 MB", 100 << 20}};
    for (const auto& [name, size] : sizes) {
        QTest::newRow(qPrintable(QStringLiteral("text, %1").arg(name))) << size << false;
        QTest::newRow(qPrintable(QStringLiteral("blob, %1").arg(name))) << size << true;
    }
}

// A row of a large value among small ones: painting the grid, its accessible text, the hover box and
// the single-row view each convert every cell they read once, and no more of it than they can show,
// whatever its size. Exports still get the whole value.
void TestCellValues::largeCellsConvertOnlyWhatShows() {
    QFETCH(qsizetype, size);
    QFETCH(bool, blob);
    sqlitetest::SqliteFixture f(false);
    QVERIFY(f.w->sListSelected("SQLite", "Query the Database", 1));
    platform::ListBox* grid = ui(f.w).lstResults();
    grid->setColumnCount(3);
    grid->setHeading(-1, "Row\tBIG\tSMALL");
    {
        const QByteArray big(size, blob ? '\xAB' : 'y');
        const QByteArrayView cells[] = {"1", big, "small"};
        const bool blobs[] = {false, blob, false};
        RowStore rows;
        rows.appendRowUtf8(cells, 3, blobs);
        grid->AddRows(std::move(rows));
    }
    ui(f.w).chkHoverbox()->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(f.w));
    const qsizetype shownSize = blob ? 2 * size + 3 : size;
    const QString start = blob ? QStringLiteral("X'ABABAB") : QStringLiteral("yyyyyy");

    // Each paint reads the three cells once, the big one no further than a cell shows.
    const Conversions paint = counted([grid] { grid->viewport()->grab(); });
    QCOMPARE(paint.cells, 3);
    QVERIFY2(paint.characters <= platform::ListBox::kShownCharacters + 10,
             qPrintable(QString::number(paint.characters)));

    const Conversions accessible = counted([&] { QVERIFY(accessibleText(grid, 0, 1).startsWith(start)); });
    QCOMPARE(accessible.cells, 1);
    QVERIFY(accessible.characters <= platform::ListBox::kShownCharacters);

    const Conversions hover = counted([&] {
        hoverOver(f.w, 0, 1);
        wHover::existing()->grab();
    });
    QCOMPARE(hover.cells, 1);
    QVERIFY2(hover.characters <= kHoverMostCharacters, qPrintable(QString::number(hover.characters)));
    const QString hovered = wHover::existing()->sttHover->text();
    QVERIFY(hovered.startsWith(start));
    QCOMPARE(hovered.size(), std::min(shownSize, qsizetype(kHoverMostCharacters)));

    grid->setListIndex(0);
    const Conversions single = counted([&] {
        Q_EMIT grid->DoubleClick();
        wResultsDetail::existing()->grab();
    });
    // The row's number, the two values, and the view's own paint of its two rows of two cells.
    QVERIFY2(single.cells <= 3 + 4, qPrintable(QString::number(single.cells)));
    QVERIFY2(single.characters <= 3 * platform::ListBox::kShownCharacters,
             qPrintable(QString::number(single.characters)));
    const QString detail = wResultsDetail::existing()->lstDetail->Cell(0, 1);
    QVERIFY(detail.startsWith(start));

    // The whole value stays for exports and copies.
    QString text;
    QByteArrayView bytes;
    QCOMPARE(grid->Snapshot().ReadCell(0, 1, text, bytes), blob);
    QCOMPARE(blob ? bytes.size() : text.size(), size);
}

VEMO_TEST_MAIN(TestCellValues)
#include "tst_cellvalues.moc"
