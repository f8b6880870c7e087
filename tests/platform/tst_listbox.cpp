/*
 * Drives platform::ListBox through a small step script and direct calls, then checks its rows,
 * headings, column widths, selection and Change signals against its own accessors and against the
 * Qt model and view it feeds. Added rows reach the model only after the event loop runs, so tests
 * that compare with the model or paint first call processEvents or the flush step. Painting tests
 * grab the viewport and probe its pixels. Snapshot tests read a ListBoxSnapshot, which keeps its
 * rows while the list changes, even when read from another thread. Drag tests call the model's
 * mimeData and dropMimeData directly instead of making real mouse drags.
 */
#include "TestMain.h"

#include "platform/ColumnWidths.h"
#include "platform/ListBox.h"
#include "platform/ListBoxDelegate.h"

#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QStringList>

#include <algorithm>
#include <future>
#include <memory>

using platform::ListBox;
using platform::ListBoxDelegate;

namespace {

// Runs one step of a small script against a list box, so that the tables below can say in one line
// what happens to the list:
//   cols N | add TEXT | cells A|B|C | behind A|B=VALUE-A|VALUE-B | insert ROW TEXT | remove ROW | clear
//   set ROW COL TEXT | select ROW | mark ROW on/off | drop ROW BEFORE (a drag within the list)
//   flush (lets the event loop run)
// ROW may be "last" for LastIndex.
void run(ListBox& list, const QString& step) {
    // Splits on single spaces and keeps empty words, so "add " adds an empty row and "set last 2 y
    // z" passes "y z" on through rest(3).
    const QStringList words = step.split(QLatin1Char(' '));
    const QString& verb = words.at(0);
    // Reads word i as a row or column number: "last" becomes LastIndex, and any word that is not a
    // number becomes 0.
    auto number = [&](int i) {
        return words.at(i) == QLatin1String("last") ? list.LastIndex() : words.at(i).toInt();
    };
    auto rest = [&](int from) { return words.mid(from).join(QLatin1Char(' ')); };
    if (verb == QLatin1String("cols"))
        list.setColumnCount(number(1));
    else if (verb == QLatin1String("add"))
        list.AddRow(rest(1));
    else if (verb == QLatin1String("cells"))
        list.AddRow(rest(1).split(QLatin1Char('|')));
    else if (verb == QLatin1String("behind"))
        list.AddRow(rest(1).section(QLatin1Char('='), 0, 0).split(QLatin1Char('|')),
                    rest(1).section(QLatin1Char('='), 1).split(QLatin1Char('|')));
    else if (verb == QLatin1String("drop")) {
        // A drag within the list: the row is selected, the selection is packed as the model's own
        // drag data, and that data is dropped back at row number(2) of the top level. For example,
        // "drop 0 -1" moves the first row below the last.
        list.setListIndex(number(1));
        std::unique_ptr<QMimeData> data(list.model()->mimeData(list.selectionModel()->selectedIndexes()));
        list.model()->dropMimeData(data.get(), Qt::MoveAction, number(2), 0, QModelIndex());
    } else if (verb == QLatin1String("insert"))
        list.InsertRow(number(1), rest(2));
    else if (verb == QLatin1String("remove"))
        list.RemoveRow(number(1));
    else if (verb == QLatin1String("clear"))
        list.DeleteAllRows();
    else if (verb == QLatin1String("set"))
        list.setCell(number(1), number(2), rest(3));
    else if (verb == QLatin1String("select"))
        list.setListIndex(number(1));
    else if (verb == QLatin1String("mark"))
        list.setSelected(number(1), words.at(2) == QLatin1String("on"));
    else if (verb == QLatin1String("flush"))
        QCoreApplication::processEvents();
    else
        QFAIL(qPrintable(QStringLiteral("unknown step: ") + step));
}

void runAll(ListBox& list, const QStringList& steps) {
    for (const QString& step : steps)
        run(list, step);
}

// Every row as its cells joined by "|", column 0 to the last column.
QStringList rowsOf(const ListBox& list) {
    // Reads through Cell, so the result includes rows that have been added but have not reached
    // the model yet.
    QStringList rows;
    for (int row = 0; row < list.ListCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < list.ColumnCount(); ++column)
            cells.append(list.Cell(row, column));
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// Every row as an export reads it from a snapshot, its cells joined by "|".
QStringList exportedRowsOf(const ListBox& list) {
    // Takes one snapshot and reads every cell through ReadCell, the path an export uses; the bytes
    // view is filled but only the text is kept.
    const platform::ListBoxSnapshot snapshot = list.Snapshot();
    QStringList rows;
    for (int row = 0; row < snapshot.ListCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < snapshot.ColumnCount(); ++column) {
            QString text;
            QByteArrayView bytes;
            snapshot.ReadCell(row, column, text, bytes);
            cells.append(text);
        }
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// Horizontal extent of the dark pixels in a band of the image.
int inkWidth(const QImage& image, int top, int bottom) {
    // first starts past the right edge and last starts before the left edge, so a band with no
    // dark pixel gives 0. Dark pixels at x 10 through 40 give 31.
    int first = image.width();
    int last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only a gray level below 128 counts as ink, so light backgrounds and the tint do not.
            if (qGray(image.pixel(x, y)) < 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last < first ? 0 : last - first + 1;
}

// The colour the background handler paints on even rows; odd rows get white.
const QColor Tint(0xB2, 0xD5, 0xFF);

} // namespace

class TestListBox : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void rows_data();
    void rows();
    void headings_data();
    void headings();
    void headingOfMegabytesShowsItsStart();
    void widthsText_data();
    void widthsText();
    void widthsFollowTheList();
    void selection_data();
    void selection();
    void addedRowsReachTheViewInOneBatch();
    void cellsArePlainText();
    void cellReadAsPainted_data();
    void cellReadAsPainted();
    void headingOfManyLines_data();
    void headingOfManyLines();
    void twoColourGrid_data();
    void twoColourGrid();
    void backgroundHookSeesTheCell();
    void pointer_data();
    void pointer();
    void pointerEvents();
    void lookSettings();
    void dragModes_data();
    void dragModes();
    void draggedRowsGoOutAsText();
    void reorderByDrop_data();
    void reorderByDrop();
    void dropFromElsewhereRefused();
    void snapshotKeepsItsRowsWhileTheListChanges();
    void valuesBehindCellsGoOnlyToAnExport_data();
    void valuesBehindCellsGoOnlyToAnExport();
};

// Each row gives a step script, the rows as rowsOf reads them, and the expected LastIndex: the row
// the last add or insert created, or -1 once that row is gone.
void TestListBox::rows_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("lastIndex");

    QTest::newRow("empty") << QStringList{} << QStringList{} << -1;
    QTest::newRow("add sets LastIndex") << QStringList{"add a", "add b"} << QStringList{"a", "b"} << 1;
    QTest::newRow("cells of the row just added")
        << QStringList{"cols 3", "add 1", "set last 1 x", "set last 2 y z", "add 2", "set last 1 w"}
        << QStringList{"1|x|y z", "2|w|"} << 1;
    QTest::newRow("insert at 0 puts the newest first")
        << QStringList{"add old", "insert 0 new"} << QStringList{"new", "old"} << 0;
    // A row number past the end appends and one below 0 inserts at the top; either way LastIndex
    // follows the new row.
    QTest::newRow("insert past the end appends")
        << QStringList{"add a", "insert 5 b"} << QStringList{"a", "b"} << 1;
    QTest::newRow("insert before the top inserts at 0")
        << QStringList{"add a", "insert -3 b"} << QStringList{"b", "a"} << 0;
    // After an insert, "set last" reaches the inserted row, here row 0, not the row added before
    // it.
    QTest::newRow("inserted row takes its cells")
        << QStringList{"cols 2", "add a", "insert 0 b", "set last 1 c"} << QStringList{"b|c", "a|"} << 0;
    // Removing a row above the last-added one moves LastIndex up by one, from 2 to 1 here.
    // Removing the last-added row itself leaves -1, and removing a row outside the list leaves
    // LastIndex alone.
    QTest::newRow("remove a middle row")
        << QStringList{"add a", "add b", "add c", "remove 1"} << QStringList{"a", "c"} << 1;
    QTest::newRow("remove the row last added")
        << QStringList{"add a", "add b", "remove 1"} << QStringList{"a"} << -1;
    QTest::newRow("remove outside the list")
        << QStringList{"add a", "remove 1", "remove -1"} << QStringList{"a"} << 0;
    QTest::newRow("delete all rows") << QStringList{"add a", "add b", "clear"} << QStringList{} << -1;
    QTest::newRow("add after delete all") << QStringList{"add a", "clear", "add b"} << QStringList{"b"} << 0;
    QTest::newRow("more columns keep the cells")
        << QStringList{"cols 2", "add a", "set last 1 b", "cols 4"} << QStringList{"a|b||"} << 0;
    // Shrinking to one column drops cells 1 and 2 for good, so growing back to three shows them
    // empty.
    QTest::newRow("fewer columns drop the cells beyond")
        << QStringList{"cols 3", "add a", "set last 2 c", "cols 1", "cols 3"} << QStringList{"a||"} << 0;
    // A count of 0 still leaves one column.
    QTest::newRow("at least one column") << QStringList{"cols 0", "add a"} << QStringList{"a"} << 0;
    QTest::newRow("cell beyond the columns is ignored")
        << QStringList{"cols 2", "add a", "set 0 5 x", "set 0 -1 x"} << QStringList{"a|"} << 0;
    QTest::newRow("cell of a missing row is ignored")
        << QStringList{"add a", "set 3 0 x"} << QStringList{"a"} << 0;
    QTest::newRow("older rows can be changed")
        << QStringList{"cols 2", "add a", "add b", "set 0 1 x", "set 1 1 y", "set 0 0 A"}
        << QStringList{"A|x", "b|y"} << 1;
    // A cells step with more parts than columns keeps only the first two.
    QTest::newRow("cells past the last column are not kept")
        << QStringList{"cols 2", "cells a|b|c"} << QStringList{"a|b"} << 0;
    QTest::newRow("any characters") << QStringList{"cols 3",
                                                   QString::fromUtf8("cells é|日本|\xF0\x9F\x98\x80")}
                                    << QStringList{QString::fromUtf8("é|日本|\xF0\x9F\x98\x80")} << 0;
    // rest(1) of "add " is the empty string, which still makes a row.
    QTest::newRow("empty text is a row") << QStringList{"add ", "add "} << QStringList{"", ""} << 1;
}

void TestListBox::rows() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);
    QFETCH(int, lastIndex);

    ListBox list;
    runAll(list, steps);
    QCOMPARE(rowsOf(list), rows);
    QCOMPARE(list.ListCount(), rows.size());
    QCOMPARE(list.LastIndex(), lastIndex);
    // A row outside 0..ListCount-1 reads as an empty string instead of failing.
    QCOMPARE(list.Cell(-1, 0), QString());
    QCOMPARE(list.Cell(list.ListCount(), 0), QString());

    // What the view shows agrees with the list once the event loop has run.
    QCoreApplication::processEvents();
    // The model is compared only after the event loop has run, because added rows reach it in
    // batches.
    QCOMPARE(list.model()->rowCount(), rows.size());
    QCOMPARE(list.model()->columnCount(), list.ColumnCount());
    for (int row = 0; row < rows.size(); ++row)
        QCOMPARE(list.model()->index(row, 0).data().toString(), list.Cell(row, 0));
}

void TestListBox::headings_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("headings"); // pairs of column and text; column -1 sets all
    QTest::addColumn<QString>("all");

    // Column 1 was never set, so it shows as empty between A and C in the tab-joined heading.
    QTest::newRow("one at a time") << QStringList{"cols 3"} << QStringList{"0", "A", "2", "C"} << "A\t\tC";
    QTest::newRow("all at once") << QStringList{"cols 2"} << QStringList{"-1", "Command\tResult"}
                                 << "Command\tResult";
    QTest::newRow("fewer texts than columns")
        << QStringList{"cols 3"} << QStringList{"-1", "A\tB"} << "A\tB\t";
    QTest::newRow("more texts than columns")
        << QStringList{"cols 2"} << QStringList{"-1", "A\tB\tC"} << "A\tB";
    // With no cols step the list has one column, so the heading for column 3 is dropped.
    QTest::newRow("beyond the columns is ignored")
        << QStringList{} << QStringList{"3", "X", "0", "Tables"} << "Tables";
    // Setting all headings at once replaces the earlier ones: column 1's "old" is cleared, leaving
    // only a tab after Row.
    QTest::newRow("all at once replaces")
        << QStringList{"cols 2"} << QStringList{"1", "old", "-1", "Row"} << "Row\t";
}

void TestListBox::headings() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, headings);
    QFETCH(QString, all);

    ListBox list;
    runAll(list, steps);
    // Applies the pairs in order; column -1 sets every heading from one tab-separated text.
    for (int i = 0; i + 1 < headings.size(); i += 2)
        list.setHeading(headings[i].toInt(), headings[i + 1]);
    QCOMPARE(list.Heading(-1), all);
    const QStringList each = all.split(QLatin1Char('\t'));
    for (int column = 0; column < list.ColumnCount(); ++column) {
        QCOMPARE(list.Heading(column), each[column]);
        QCOMPARE(list.model()->headerData(column, Qt::Horizontal).toString(), each[column]);
    }

    // Taking columns away takes their headings with them.
    list.setColumnCount(1);
    list.setColumnCount(3);
    // After shrinking to one column and growing back to three, columns 1 and 2 read as empty,
    // joined to column 0 by two tabs.
    QCOMPARE(list.Heading(-1), each[0] + QStringLiteral("\t\t"));
}

// A column named by a long expression (a statement of megabytes): the header measures only what it
// can show, one line of it, while the heading itself stays whole.
void TestListBox::headingOfMegabytesShowsItsStart() {
    // About two million characters with a line end in the middle. Only the header's text is
    // shortened; the stored heading never is.
    const QString name =
        "LENGTH('" + QString(1000000, QLatin1Char('a')) + "\n" + QString(1000000, 'b') + "')";
    ListBox list;
    list.setColumnCount(2);
    list.setHeading(1, name);
    QCOMPARE(list.Heading(1), name);
    const QString shown = list.model()->headerData(1, Qt::Horizontal).toString();
    // Its start, as much as a cell shows, marked as cut; the tooltip no longer.
    QCOMPARE(shown, name.left(ListBox::kShownCharacters) + QChar(0x2026));
    QCOMPARE(list.model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             name.left(ListBox::kShownCharacters));
}

// Each case parses a width text for a number of columns and lays it out in the available pixels.
// The 20 is the width a shared column gets when no room is left, as in the case of 200 fixed
// pixels in a 150-pixel list.
void TestListBox::widthsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("available");
    QTest::addColumn<QList<int>>("widths");

    // The four fixed widths sum to 313, so the fifth column gets the remaining 400 - 313 = 87.
    QTest::newRow("last column takes the rest")
        << "155,77,31,50" << 5 << 400 << QList<int>{155, 77, 31, 50, 87};
    // 650 - 150 = 500 pixels are shared by the five columns without an entry, 100 each.
    QTest::newRow("first fixed, the others share")
        << "150" << 6 << 650 << QList<int>{150, 100, 100, 100, 100, 100};
    QTest::newRow("empty text shares equally") << "" << 4 << 400 << QList<int>{100, 100, 100, 100};
    // 302 / 3 is 100 with 2 left over; the spare pixels go one each to the last two columns.
    QTest::newRow("stars share, odd pixels last") << "*,*,*" << 3 << 302 << QList<int>{100, 101, 101};
    // Fixed widths are kept even when they add up to more than the available room.
    QTest::newRow("fixed wider than the list") << "100,100,100" << 3 << 200 << QList<int>{100, 100, 100};
    QTest::newRow("no room left for a share") << "200" << 2 << 150 << QList<int>{200, 20};
    // An entry that is not a plain non-negative number, including an empty one, counts as a share.
    QTest::newRow("unreadable entries share") << "abc,,-5,12x" << 4 << 400 << QList<int>{100, 100, 100, 100};
    QTest::newRow("blanks around numbers") << " 120 , 80 " << 3 << 300 << QList<int>{120, 80, 100};
    QTest::newRow("extra entries are ignored") << "50,60,70" << 2 << 300 << QList<int>{50, 60};
    // 0 is a valid fixed width, so the star column takes all 100 pixels.
    QTest::newRow("zero is a width") << "0,*" << 2 << 100 << QList<int>{0, 100};
    QTest::newRow("one column") << "*" << 1 << 77 << QList<int>{77};
}

void TestListBox::widthsText() {
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(int, available);
    QFETCH(QList<int>, widths);

    namespace cw = platform::ColumnWidths;
    QCOMPARE(cw::layout(cw::parse(text, columns), available, 20), widths);
}

void TestListBox::widthsFollowTheList() {
    ListBox list;
    list.resize(400, 200);
    list.setColumnCount(3);
    // Two fixed widths for three columns, so column 2 takes whatever the viewport has left after
    // 240 pixels.
    list.setColumnWidths(QStringLiteral("140,100"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const int available = list.viewport()->width();
    QCOMPARE(list.ColumnWidths(), QStringLiteral("140,100"));
    QCOMPARE(list.columnWidth(0), 140);
    QCOMPARE(list.columnWidth(1), 100);
    QCOMPARE(list.columnWidth(2), available - 240);

    // A resize lays the columns out again: the fixed widths stay and the last column follows the
    // new viewport width.
    list.resize(600, 200);
    QCoreApplication::processEvents();
    QCOMPARE(list.columnWidth(2), list.viewport()->width() - 240);

    // A new column count takes the same text.
    list.setColumnCount(4);
    // With four columns, the two without an entry share what is left after 240 pixels.
    QCOMPARE(list.columnWidth(3), (list.viewport()->width() - 240) / 2);

    // Four stars fill the viewport exactly, spare pixels included.
    list.setColumnWidths(QStringLiteral("*,*,*,*"));
    QCOMPARE(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2) + list.columnWidth(3),
             list.viewport()->width());
}

// Each row gives steps, the expected ListIndex, and how many times Change fired.
void TestListBox::selection_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("listIndex");
    QTest::addColumn<int>("changes");

    const QStringList abc{"add a", "add b", "add c"};
    QTest::newRow("nothing selected") << abc << -1 << 0;
    QTest::newRow("select a row") << abc + QStringList{"select 1"} << 1 << 1;
    // Selecting the row that is already selected fires no second Change.
    QTest::newRow("select the same row again") << abc + QStringList{"select 1", "select 1"} << 1 << 1;
    QTest::newRow("select none") << abc + QStringList{"select 1", "select -1"} << -1 << 2;
    // Selecting a row past the end leaves row 2 selected and fires nothing.
    QTest::newRow("select past the end changes nothing")
        << abc + QStringList{"select 2", "select 3"} << 2 << 1;
    // Clearing the rows drops the selection with one Change; with nothing selected, clearing fires
    // nothing.
    QTest::newRow("delete all rows") << abc + QStringList{"select 2", "clear"} << -1 << 2;
    QTest::newRow("delete all rows, none selected") << abc + QStringList{"clear"} << -1 << 0;
    // Removing the selected row clears the selection and fires Change. A row removed or inserted
    // above it only moves the index, from 2 to 1 or from 1 to 2, with no Change.
    QTest::newRow("remove the selected row") << abc + QStringList{"select 1", "remove 1"} << -1 << 2;
    QTest::newRow("remove a row above it") << abc + QStringList{"select 2", "remove 0"} << 1 << 1;
    QTest::newRow("insert a row above it") << abc + QStringList{"select 1", "insert 0 z"} << 2 << 1;
    // Marking a row on moves the single selection to it, with one Change each time; marking it off
    // clears the selection.
    QTest::newRow("marking moves a single selection")
        << abc + QStringList{"mark 0 on", "mark 2 on"} << 2 << 2;
    QTest::newRow("unmarking") << abc + QStringList{"mark 1 on", "mark 1 off"} << -1 << 2;
    // A row can be selected before the event loop has passed it to the view.
    QTest::newRow("rows added since the last event loop")
        << QStringList{"add a", "add b", "select 1"} << 1 << 1;
    QTest::newRow("rows added below it")
        << abc + QStringList{"select 1", "add d", "flush", "add e"} << 1 << 1;
    QTest::newRow("remove the last row while selected")
        << abc + QStringList{"select 2", "remove 2"} << -1 << 2;
    // Changing the column count keeps the selection and fires no Change.
    QTest::newRow("more columns") << abc + QStringList{"select 1", "cols 3", "cols 1"} << 1 << 1;
}

void TestListBox::selection() {
    QFETCH(QStringList, steps);
    QFETCH(int, listIndex);
    QFETCH(int, changes);

    ListBox list;
    QSignalSpy change(&list, &ListBox::Change);
    runAll(list, steps);
    QCOMPARE(list.ListIndex(), listIndex);
    QCOMPARE(change.count(), changes);
    // Text is column 0 of the selected row, or empty when nothing is selected.
    QCOMPARE(list.Text(), listIndex < 0 ? QString() : list.Cell(listIndex, 0));
    for (int row = 0; row < list.ListCount(); ++row)
        QCOMPARE(list.Selected(row), row == listIndex);
}

// Rows added by AddRow and AddRows must not reach the model until the event loop runs, and must
// then arrive in a single rowsInserted.
void TestListBox::addedRowsReachTheViewInOneBatch() {
    ListBox list;
    list.setColumnCount(2);
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    for (int row = 0; row < 1000; ++row) {
        list.AddRow(QString::number(row));
        list.setCell(list.LastIndex(), 1, QStringLiteral("v%1").arg(row));
    }
    // The second row given to AddRows has one cell for two columns, so its column 1 reads as
    // empty.
    list.AddRows({{"x", "y"}, {"z"}});
    QCOMPARE(list.ListCount(), 1002);
    QCOMPARE(list.LastIndex(), 1001);
    // The list already counts every row while the model still has none.
    QCOMPARE(list.model()->rowCount(), 0);

    QCoreApplication::processEvents();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(list.model()->rowCount(), 1002);
    QCOMPARE(list.verticalHeader()->count(), 1002);
    QCOMPARE(list.Cell(999, 1), QStringLiteral("v999"));
    QCOMPARE(list.Cell(1000, 1), QStringLiteral("y"));
    QCOMPARE(list.Cell(1001, 1), QString());
}

void TestListBox::cellsArePlainText() {
    const QString markup = QStringLiteral("<b>bold</b>");
    ListBox list;
    // No headings and a fixed 20-pixel row put the first row's text in viewport rows 0 to 19, the
    // band measured below.
    list.setHasHeading(false);
    list.setDefaultRowHeight(20);
    list.resize(300, 60);
    list.AddRow(markup);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();

    QCOMPARE(list.Cell(0, 0), markup);
    QCOMPARE(list.model()->index(0, 0).data().toString(), markup);
    // Drawn literally, the markup is much wider than the word alone.
    const QImage image = list.viewport()->grab().toImage();
    const int ink = inkWidth(image, 0, 20);
    const QFontMetrics metrics(list.font());
    // Drawn as rich text, the cell would show only the word. Here the ink must be more than one
    // and a half times the word's width and at least 80 percent of the markup's own width.
    QVERIFY2(ink > metrics.horizontalAdvance(QStringLiteral("bold")) * 3 / 2,
             qPrintable(QStringLiteral("ink %1").arg(ink)));
    QVERIFY(ink >= metrics.horizontalAdvance(markup) * 8 / 10);
}

// The accessibility bus reads a cell as the grid paints it: on one line, a NUL as a visible mark
// rather than the end of the text. The cell's value itself is kept as it is.
void TestListBox::cellReadAsPainted_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    const QString mark(ListBoxDelegate::kNulMark);
    QTest::newRow("plain") << "abc"
                           << "abc";
    QTest::newRow("NUL inside") << QString::fromUtf8("ab\0cd", 5) << "ab" + mark + "cd";
    QTest::newRow("NUL first") << QString::fromUtf8("\0x", 2) << mark + "x";
    QTest::newRow("line end and tab") << "a\nb\tc"
                                      << "a b c";
}

void TestListBox::cellReadAsPainted() {
    QFETCH(QString, value);
    QFETCH(QString, shown);
    // The mark is the Unicode replacement character.
    QCOMPARE(ListBoxDelegate::kNulMark, QChar(0xFFFD));
    ListBox list;
    list.AddRow(value);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    QCOMPARE(list.Cell(0, 0), value);
    QCOMPARE(list.model()->index(0, 0).data().toString(), value);
    // CellPrefix passed through shownText gives what is painted, and the cell's accessible name
    // must match it, while the stored value and the model keep the raw characters.
    QCOMPARE(ListBoxDelegate::shownText(list.CellPrefix(0, 0)), shown);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(table && table->tableInterface());
    QAccessibleInterface* cell = table->tableInterface()->cellAt(0, 0);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), shown);
}

// A heading of many lines shows its first few, the last one ending in an ellipsis, so that the
// header stays low and the rows in view; its tooltip gives it whole.
void TestListBox::headingOfManyLines_data() {
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("tip");
    QTest::newRow("one line") << "NAME"
                              << "NAME" << QString();
    QTest::newRow("three lines") << "a\nb\nc"
                                 << "a\nb\nc" << QString();
    // A heading of four or more lines shows only its first three, the third ending in an ellipsis,
    // and only then does the tooltip carry the whole heading; a heading that fits has no tooltip.
    QTest::newRow("four lines") << "a\nb\nc\nd" << QString("a\nb\nc") + QChar(0x2026) << "a\nb\nc\nd";
    const QString many = QString("line\n").repeated(200);
    QTest::newRow("two hundred line ends") << many << QString("line\nline\nline") + QChar(0x2026) << many;
}

void TestListBox::headingOfManyLines() {
    QFETCH(QString, heading);
    QFETCH(QString, shown);
    QFETCH(QString, tip);
    ListBox list;
    list.setColumnCount(2);
    list.setHeading(0, heading);
    list.setHeading(1, "B");
    QCOMPARE(list.Heading(0), heading);
    QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), shown);
    QCOMPARE(list.model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), tip);
    QCOMPARE(list.model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QString());
    const int lines = list.fontMetrics().lineSpacing();
    // However many lines the heading holds, the header stays lower than kHeadingLines plus two
    // lines.
    QVERIFY2(list.horizontalHeader()->sizeHint().height() < lines * (ListBoxDelegate::kHeadingLines + 2),
             qPrintable(QString::number(list.horizontalHeader()->sizeHint().height())));
}

// Whether a background handler is connected, and what it returns.
void TestListBox::twoColourGrid_data() {
    QTest::addColumn<bool>("hooked");
    QTest::addColumn<bool>("answer");

    QTest::newRow("no handler: the list's own background") << false << false;
    QTest::newRow("handler paints, answers false") << true << false;
    QTest::newRow("handler paints, answers true") << true << true;
}

void TestListBox::twoColourGrid() {
    QFETCH(bool, hooked);
    QFETCH(bool, answer);

    ListBox list;
    list.setHasHeading(false);
    list.setDefaultRowHeight(20);
    list.setColumnCount(2);
    list.resize(200, 200);
    for (int row = 0; row < 6; ++row)
        list.AddRow(QStringLiteral("r%1").arg(row));
    if (hooked) {
        // The handler fills the whole cell, with the tint on even rows and white on odd ones, and
        // returns answer.
        connect(&list, &ListBox::CellBackgroundPaint, &list,
                [answer](QPainter* g, const QSize& cell, int row, int) {
                    g->fillRect(QRect(QPoint(0, 0), cell), row % 2 == 0 ? Tint : QColor(Qt::white));
                    return answer;
                });
    }
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Row 3 is selected so that the highlight can be told apart from the handler's colours.
    list.setListIndex(3);
    QCoreApplication::processEvents();

    const QImage image = list.viewport()->grab().toImage();
    const QColor base = list.palette().color(QPalette::Base);
    const QColor highlight = list.palette().color(QPalette::Active, QPalette::Highlight);
    for (int row = 0; row < 6; ++row) {
        // Right end of each cell, where no text reaches.
        for (int column = 0; column < 2; ++column) {
            // Probes 3 pixels in from each cell's right edge, at the middle of its 20-pixel row.
            const QPoint probe(list.columnViewportPosition(column) + list.columnWidth(column) - 3,
                               row * 20 + 10);
            QColor expected = !hooked ? base : (row % 2 == 0 ? Tint : QColor(Qt::white));
            // A handler that answers false lets the selection highlight cover row 3; one that
            // answers true keeps its own colour there. Without a handler, the list's Base colour
            // shows.
            if (row == 3 && !answer)
                expected = highlight;
            QCOMPARE(image.pixelColor(probe).name(), expected.name());
        }
    }
    // Below the last row the handler goes on painting rows by their number.
    for (int row = 6; row < 9; ++row) {
        // Rows 6 to 8 are empty space at y 130 to 170, inside the 200-pixel list. The probe at x 5
        // sees the handler's alternating colours, or Base when there is no handler.
        const QColor expected = !hooked ? base : (row % 2 == 0 ? Tint : QColor(Qt::white));
        QCOMPARE(image.pixelColor(5, row * 20 + 10).name(), expected.name());
    }
}

void TestListBox::backgroundHookSeesTheCell() {
    ListBox list;
    list.setHasHeading(false);
    list.setDefaultRowHeight(20);
    list.setColumnCount(2);
    // Column 0 is 60 pixels wide and column 1 is 80, so cell (1,1) starts at viewport x 60, y 20.
    list.setColumnWidths(QStringLiteral("60,80"));
    list.resize(300, 100);
    list.AddRow(QStringLiteral(""));
    list.AddRow(QStringLiteral(""));
    QList<QSize> sizes;
    connect(&list, &ListBox::CellBackgroundPaint, &list,
            [&sizes](QPainter* g, const QSize& cell, int row, int column) {
                // Only cell (1,1) is painted: a red square at its own top-left corner, and green
                // from its right edge onwards, which must not show.
                if (row == 1 && column == 1) {
                    sizes.append(cell);
                    g->fillRect(QRect(0, 0, 4, 4), Qt::red);
                    g->fillRect(QRect(0, 0, 1000, 1000).translated(cell.width(), 0),
                                Qt::green); // clipped away
                }
                return false;
            });
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();
    const QImage image = list.viewport()->grab().toImage();

    QVERIFY(!sizes.isEmpty());
    // The painter's origin is the cell's corner, so the 4-pixel red square appears at viewport
    // (61,21) and nowhere left of x 60. The green drawn past the cell's 80-pixel width never
    // reaches x 150.
    QCOMPARE(sizes.last(), QSize(80, 20));
    QCOMPARE(image.pixelColor(61, 21).name(), QColor(Qt::red).name());
    QVERIFY(image.pixelColor(59, 21) != QColor(Qt::red));
    QVERIFY(image.pixelColor(150, 25) != QColor(Qt::green));
}

// Points in viewport coordinates over two 50-pixel columns and three 20-pixel rows, 60 pixels of
// rows in all.
void TestListBox::pointer_data() {
    QTest::addColumn<QPoint>("inViewport");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("first cell") << QPoint(5, 5) << 0 << 0;
    // (55,45) falls in column 1 of row 2. Below the rows the row is -1 but the column still
    // counts; right of column 1 the column is -1.
    QTest::newRow("last cell") << QPoint(55, 45) << 2 << 1;
    QTest::newRow("below the last row") << QPoint(5, 65) << -1 << 0;
    QTest::newRow("right of the last column") << QPoint(105, 5) << 0 << -1;
    // A negative y lies over the headings, outside every row.
    QTest::newRow("over the headings") << QPoint(5, -5) << -1 << 0;
    QTest::newRow("left of the list") << QPoint(-50, 5) << -1 << -1;
}

void TestListBox::pointer() {
    QFETCH(QPoint, inViewport);
    QFETCH(int, row);
    QFETCH(int, column);

    ListBox list;
    list.setDefaultRowHeight(20);
    list.setColumnCount(2);
    list.setColumnWidths(QStringLiteral("50,50"));
    list.resize(300, 200);
    for (const char* text : {"a", "b", "c"})
        list.AddRow(QString::fromLatin1(text));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCoreApplication::processEvents();

    // RowFromXY and ColumnFromXY take the list's own coordinates, so the viewport point is mapped
    // first.
    const QPoint point = list.viewport()->mapTo(&list, inViewport);
    QCOMPARE(list.RowFromXY(point.x(), point.y()), row);
    QCOMPARE(list.ColumnFromXY(point.x(), point.y()), column);
}

void TestListBox::pointerEvents() {
    QWidget window;
    window.resize(400, 300);
    ListBox list(&window);
    // The list sits at (30,40) in its window, so list coordinates and window coordinates differ.
    list.setGeometry(30, 40, 300, 200);
    list.setDefaultRowHeight(20);
    list.AddRow(QStringLiteral("a"));
    list.AddRow(QStringLiteral("b"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();

    QSignalSpy moved(&list, &ListBox::MouseMove);
    QSignalSpy left(&list, &ListBox::MouseExit);
    QSignalSpy doubleClicked(&list, &ListBox::DoubleClick);

    const QPoint inViewport(10, 25);
    QMouseEvent move(QEvent::MouseMove, inViewport, list.viewport()->mapToGlobal(inViewport), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &move);
    const QPoint inList = list.viewport()->mapTo(&list, inViewport);
    QCOMPARE(moved.count(), 1);
    // MouseMove carries list coordinates, while MouseX and MouseY give the same point in the
    // parent window's coordinates.
    QCOMPARE(moved.at(0).at(0).toInt(), inList.x());
    QCOMPARE(moved.at(0).at(1).toInt(), inList.y());
    QCOMPARE(QPoint(list.MouseX(), list.MouseY()), list.mapTo(&window, inList));

    // A double click at y 25 falls in the second 20-pixel row; it emits DoubleClick and selects
    // that row.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, inViewport);
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(list.ListIndex(), 1);

    QEvent leave(QEvent::Leave);
    // Leave is sent to the list itself, not to its viewport, to get MouseExit.
    QCoreApplication::sendEvent(&list, &leave);
    QCOMPARE(left.count(), 1);

    list.setHelpTag(QStringLiteral("Check the list"));
    QCOMPARE(list.toolTip(), QStringLiteral("Check the list"));
}

void TestListBox::lookSettings() {
    ListBox list;
    QVERIFY(list.HasHeading());
    list.setHasHeading(false);
    QVERIFY(list.horizontalHeader()->isHidden());

    list.setTextSize(18);
    QCOMPARE(list.font().pointSize(), 18);
    // Changing the family keeps the 18-point size set before it.
    list.setTextFont(QStringLiteral("Verdana"));
    QCOMPARE(list.font().family(), QStringLiteral("Verdana"));
    QCOMPARE(list.font().pointSize(), 18);

    list.setDefaultRowHeight(27);
    list.AddRow(QStringLiteral("a"));
    QCoreApplication::processEvents();
    QCOMPARE(list.rowHeight(0), 27);
    // -1 returns rows to a height measured from the font.
    list.setDefaultRowHeight(-1);
    QVERIFY(list.rowHeight(0) >= QFontMetrics(list.font()).height());

    QVERIFY(!list.ScrollBarHorizontal());
    list.setScrollBarHorizontal(true);
    QVERIFY(list.ScrollBarHorizontal());
    list.setSelectionType(1);
    QCOMPARE(list.SelectionType(), 1);
    list.setColumnsResizable(true);
    QCOMPARE(list.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
}

void TestListBox::dragModes_data() {
    QTest::addColumn<bool>("drag");
    QTest::addColumn<bool>("reorder");
    QTest::addColumn<int>("mode");
    // Reordering needs internal moves, so it wins over a plain drag out; the viewport accepts
    // drops only when reordering is on.
    QTest::newRow("neither") << false << false << int(QAbstractItemView::NoDragDrop);
    QTest::newRow("drag out") << true << false << int(QAbstractItemView::DragOnly);
    QTest::newRow("reorder") << false << true << int(QAbstractItemView::InternalMove);
    QTest::newRow("both") << true << true << int(QAbstractItemView::InternalMove);
}

void TestListBox::dragModes() {
    QFETCH(bool, drag);
    QFETCH(bool, reorder);
    QFETCH(int, mode);
    ListBox list;
    QVERIFY(!list.EnableDrag() && !list.EnableDragReorder() && !list.dragEnabled());
    list.setEnableDrag(drag);
    list.setEnableDragReorder(reorder);
    QCOMPARE(list.EnableDrag(), drag);
    QCOMPARE(list.EnableDragReorder(), reorder);
    QCOMPARE(list.dragEnabled(), drag || reorder);
    QCOMPARE(int(list.dragDropMode()), mode);
    QCOMPARE(list.viewport()->acceptDrops(), reorder);
}

void TestListBox::draggedRowsGoOutAsText() {
    ListBox list;
    runAll(list, {"cols 3", "cells 1|a|x", "cells 2|b|y", "flush", "select 1"});
    std::unique_ptr<QMimeData> data(list.model()->mimeData(list.selectionModel()->selectedIndexes()));
    QVERIFY(data);
    // The drag text is the selected row's cells, column 0 included, joined by tabs.
    QCOMPARE(data->text(), QStringLiteral("2\tb\ty"));
}

void TestListBox::reorderByDrop_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("row");   // where the view drops between rows; -1 below the last
    QTest::addColumn<int>("onRow"); // the row dropped on, -1 for none
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selected");
    // Taking a out of row 0 and dropping it before row 2 puts it between b and c; the selection
    // follows it to row 1.
    QTest::newRow("down past the next") << 0 << 2 << -1 << QStringList{"b", "a", "c", "d"} << 1;
    QTest::newRow("below the last row") << 0 << -1 << -1 << QStringList{"b", "c", "d", "a"} << 3;
    QTest::newRow("up to the top") << 3 << 0 << -1 << QStringList{"d", "a", "b", "c"} << 0;
    // Dropping a row just before or just after itself leaves the order and the selection as they
    // were.
    QTest::newRow("in front of itself") << 1 << 1 << -1 << QStringList{"a", "b", "c", "d"} << 1;
    QTest::newRow("just after itself") << 1 << 2 << -1 << QStringList{"a", "b", "c", "d"} << 1;
    // Dropped on row 2 with no row given, a goes in front of c, the same result as a drop at row
    // 2.
    QTest::newRow("on a row: in front of it") << 0 << -1 << 2 << QStringList{"b", "a", "c", "d"} << 1;
}

void TestListBox::reorderByDrop() {
    QFETCH(int, from);
    QFETCH(int, row);
    QFETCH(int, onRow);
    QFETCH(QStringList, order);
    QFETCH(int, selected);
    ListBox list;
    list.setEnableDragReorder(true);
    runAll(list, {"add a", "add b", "add c", "add d", "flush", "select " + QString::number(from)});
    QAbstractItemModel* model = list.model();
    std::unique_ptr<QMimeData> data(model->mimeData(list.selectionModel()->selectedIndexes()));
    const QModelIndex on = onRow < 0 ? QModelIndex() : model->index(onRow, 0);
    // The model accepts the drag data it made itself.
    QVERIFY(model->canDropMimeData(data.get(), Qt::MoveAction, row, 0, on));
    QVERIFY(model->dropMimeData(data.get(), Qt::MoveAction, row, 0, on));
    QCOMPARE(rowsOf(list), order);
    QCOMPARE(list.ListIndex(), selected);
}

void TestListBox::dropFromElsewhereRefused() {
    ListBox list;
    list.setEnableDragReorder(true);
    runAll(list, {"add a", "add b", "flush"});
    QMimeData text;
    text.setText(QStringLiteral("0"));
    // Plain text from outside the list is refused, even when it reads like a row number.
    QVERIFY(!list.model()->canDropMimeData(&text, Qt::MoveAction, 0, 0, QModelIndex()));
    QVERIFY(!list.model()->dropMimeData(&text, Qt::MoveAction, 0, 0, QModelIndex()));
    QCOMPARE(rowsOf(list), (QStringList{"a", "b"}));
}

// A row may keep the whole value behind what its cells show (an Oracle LOB's text behind the words
// that point to it): the list shows, hovers and drags out the cells, a snapshot reads the values. They
// move with their rows and go with their rows or a change of the columns, never showing in a new column.
void TestListBox::valuesBehindCellsGoOnlyToAnExport_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("exported");
    // Cells come before the = and values after it. Where a value is given it replaces the cell in
    // an export, and an empty value still replaces it, as "b" exports as empty.
    QTest::newRow("one column") << QStringList{"behind a=A", "behind b=", "flush"} << QStringList{"a", "b"}
                                << QStringList{"A", ""};
    QTest::newRow("beside rows without") << QStringList{"add x", "behind a=A", "add y"}
                                         << QStringList{"x", "a", "y"} << QStringList{"x", "A", "y"};
    // Only a cell with a value behind it differs in the export: a becomes A, while b and the row
    // without values keep their text.
    QTest::newRow("two columns, one value") << QStringList{"cols 2", "behind a|b=A", "cells c|d"}
                                            << QStringList{"a|b", "c|d"} << QStringList{"A|b", "c|d"};
    QTest::newRow("moved by a drag") << QStringList{"behind a=A", "behind b=B", "behind c=C", "flush",
                                                    "drop 0 -1"}
                                     << QStringList{"b", "c", "a"} << QStringList{"B", "C", "A"};
    // Any change in the column count drops every value behind the cells, so the export reads the
    // shown text.
    QTest::newRow("columns added") << QStringList{"behind a=A", "cols 2"} << QStringList{"a|"}
                                   << QStringList{"a|"};
    QTest::newRow("columns taken away") << QStringList{"cols 2", "behind a|b=A|B", "cols 1", "cols 2"}
                                        << QStringList{"a|"} << QStringList{"a|"};
    QTest::newRow("rows cleared") << QStringList{"behind a=A", "clear", "add b"} << QStringList{"b"}
                                  << QStringList{"b"};
}

void TestListBox::valuesBehindCellsGoOnlyToAnExport() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, exported);
    ListBox list;
    list.setEnableDragReorder(true);
    runAll(list, steps);
    QCOMPARE(rowsOf(list), shown);
    QCOMPARE(exportedRowsOf(list), exported);
    for (int row = 0; row < list.ListCount(); ++row)
        QCOMPARE(list.CellPrefix(row, 0), shown[row].section(QLatin1Char('|'), 0, 0));
    list.setListIndex(0);
    std::unique_ptr<QMimeData> data(list.model()->mimeData(list.selectionModel()->selectedIndexes()));
    // A drag carries the shown cells joined by tabs, not the values.
    QCOMPARE(data->text(), QString(shown[0]).replace(QLatin1Char('|'), QLatin1Char('\t')));
}

void TestListBox::snapshotKeepsItsRowsWhileTheListChanges() {
    ListBox list;
    list.setColumnCount(3);
    list.setHeading(-1, QStringLiteral("Row\tA\tB"));
    // Twenty thousand rows of three columns, with text beyond Latin-1 in column 2.
    const int rows = 20000;
    for (int row = 0; row < rows; ++row) {
        list.AddRow(QString::number(row));
        list.setCell(row, 1, QStringLiteral("a%1").arg(row));
        list.setCell(row, 2, QString::fromUtf8("b€%1").arg(row));
    }
    const platform::ListBoxSnapshot snapshot = list.Snapshot();

    // Read it on another thread while the list is changed here.
    auto reader = std::async(std::launch::async, [&snapshot] {
        for (int row = 0; row < snapshot.ListCount(); ++row) {
            if (snapshot.Cell(row, 1) != QStringLiteral("a%1").arg(row) ||
                snapshot.Cell(row, 2) != QString::fromUtf8("b€%1").arg(row))
                return row;
        }
        return -1;
    });
    // While the reader runs, cells are changed, rows are added and all rows are deleted; none of
    // it may reach the snapshot.
    for (int row = 0; row < rows; row += 7)
        list.setCell(row, 1, QStringLiteral("changed"));
    for (int row = 0; row < rows; ++row)
        list.AddRow(QStringLiteral("more"));
    list.DeleteAllRows();
    QCOMPARE(reader.get(), -1);

    QCOMPARE(snapshot.ListCount(), rows);
    QCOMPARE(snapshot.ColumnCount(), 3);
    QVERIFY(snapshot.HasHeading());
    // Headings set as one tab-joined text split into columns, so column 2 is B.
    QCOMPARE(snapshot.Heading(2), QStringLiteral("B"));
    QCOMPARE(snapshot.Cell(rows - 1, 0), QString::number(rows - 1));
    // A column past the snapshot's three reads as empty.
    QCOMPARE(snapshot.Cell(0, 3), QString());
    QCOMPARE(list.ListCount(), 0);
}

VEMO_QT_TEST_MAIN(TestListBox)
#include "tst_listbox.moc"
