// The results grid around its rows: two-colour rows, the single-row window, the hover box and the
// column-width choice.
#include "MainControls.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mGeneralSettings.h"
#include "mainwindow/wHover.h"
#include "mainwindow/wMain.h"
#include "mainwindow/wResultsDetail.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>

namespace {
// Test fixture that opens the main window on the SQLite "Query the Database" page, with the given
// headings and rows already in the results grid; each test case builds its own instance, so no
// grid content carries over between cases.
struct Grid {
    testsupport::Sandbox box;
    wMain* w;
    // The cache database is made before the window is fetched, and the column count is set before
    // the headings. Heading -1 takes every heading at once as one tab-joined string. The closing
    // processEvents lets the grid lay out its rows, so visualRect gives real positions afterwards.
    Grid(const QStringList& headings, const QList<QStringList>& rows) {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        w->sListSelected("SQLite", "Query the Database", 1);
        ui(w).tabQR()->setValue(1);
        ui(w).tabRT()->setValue(0);
        ui(w).lstResults()->setColumnCount(int(headings.size()));
        ui(w).lstResults()->setHeading(-1, headings.join('\t'));
        ui(w).lstResults()->AddRows(rows);
        QCoreApplication::processEvents();
    }
    // The detail and hover windows are deleted along with the main window, so the next case starts
    // with existing() returning nothing; singleRowWindow relies on that before its first
    // double-click. The sandbox member is destroyed only after this body runs, so it outlives all
    // three deletes.
    ~Grid() {
        delete wResultsDetail::existing();
        delete wHover::existing();
        delete w;
    }
    // In the viewport's coordinates.
    QPoint cellCentre(int row, int column) const {
        // Viewport coordinates are what viewport grabs, rowAt and mapToGlobal expect.
        return ui(w).lstResults()->visualRect(ui(w).lstResults()->model()->index(row, column)).center();
    }
    // In the list's own coordinates, as the pointer events give them.
    QPoint pointerOver(int row, int column) const {
        // MouseMove carries the list's own coordinates, so the viewport point is shifted by the
        // viewport's offset inside the list (its header and frame).
        return ui(w).lstResults()->viewport()->mapTo(ui(w).lstResults(), cellCentre(row, column));
    }
};

} // namespace

class TestResultsGrid : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void twoColourRows_data();
    void twoColourRows();
    void singleRowWindow_data();
    void singleRowWindow();
    void hoverHeights_data();
    void hoverHeights();
    void hoverBoxFollowsThePointer();
    void hoverBoxFitsTheScreen_data();
    void hoverBoxFitsTheScreen();
    void hoverBoxShowsEveryLine_data();
    void hoverBoxShowsEveryLine();
    void hoverBoxNotResizable();
    void hoverFollowsRowsScrolledUnderThePointer();
    void singleRowWindowDesign();
    void columnWidthChoice_data();
    void columnWidthChoice();
};

// Each case names a stored preference string and whether rows should alternate colours. "TRUE",
// "true" and "True" all switch tinting on, so the value is read without regard to case. Every
// other value, including the empty string, leaves it off.
void TestResultsGrid::twoColourRows_data() {
    QTest::addColumn<QString>("preference");
    QTest::addColumn<bool>("tinted");
    QTest::newRow("on") << "TRUE" << true;
    QTest::newRow("on, small letters") << "true" << true;
    QTest::newRow("on, capitalised") << "True" << true;
    QTest::newRow("off") << "FALSE" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("garbage") << "maybe" << false;
}

void TestResultsGrid::twoColourRows() {
    QFETCH(QString, preference);
    QFETCH(bool, tinted);
    Grid g({"Row", "A"}, {{"1", "x"}, {"2", "y"}, {"3", "z"}});
    // The settings file is written empty before the save, so only the four values given below are
    // on file.
    g.box.writeDataFile("Vemo_GeneralSettings.r10", QByteArray());
    // Only the fourth value changes between cases; the first three stay fixed.
    mGeneralSettings::sSavePrefs({"TRUE", "FALSE", "", preference});
    // The grab is taken after the save, so the picture shows the rows as painted under the new
    // preference.
    const QImage picture = ui(g.w).lstResults()->viewport()->grab().toImage();
    const QColor even(0xB2D5FF), odd(Qt::white);
    for (int row = 0; row < 3; ++row) {
        const QPoint p = g.cellCentre(row, 1) + QPoint(20, 0);
        // The grab is in device pixels and cellCentre is in logical ones. At a ratio of 2, the
        // logical point (50, 10) is read at pixel (100, 20).
        const QColor seen = picture.pixelColor(p * picture.devicePixelRatio());
        // When tinted, rows 0 and 2 must be exactly the even colour and row 1 white. When
        // untinted, the only check is that no row shows the even colour.
        if (tinted)
            QCOMPARE(seen, row % 2 == 0 ? even : odd);
        else
            QVERIFY2(seen != even, qPrintable(seen.name()));
    }
}

// The detail lists "heading=value" for each cell. It leaves out the "Row" number column of a query
// and the "Command" column of a script, and shows nothing for the large-object placeholder row.
void TestResultsGrid::singleRowWindow_data() {
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QStringList>("detail");
    QTest::newRow("query") << QStringList{"Row", "ID", "NAME"} << QStringList{"1", "7", "seven"}
                           << QStringList{"ID=7", "NAME=seven"};
    QTest::newRow("script") << QStringList{"Command", "Result"} << QStringList{"insert x", "done"}
                            << QStringList{"Result=done"};
    QTest::newRow("lob") << QStringList{"Result"} << QStringList{"See Text Tab for Results ..."}
                         << QStringList{};
}

void TestResultsGrid::singleRowWindow() {
    QFETCH(QStringList, headings);
    QFETCH(QStringList, row);
    QFETCH(QStringList, detail);
    Grid g(headings, {row});
    Q_EMIT ui(g.w).lstResults()->DoubleClick(); // nothing selected: nothing happens
    QVERIFY(!wResultsDetail::existing());
    // Once row 0 is selected, the same signal opens the window titled "View Single Row".
    ui(g.w).lstResults()->setListIndex(0);
    Q_EMIT ui(g.w).lstResults()->DoubleClick();
    QVERIFY(wResultsDetail::existing());
    QCOMPARE(wResultsDetail::existing()->windowTitle(), QString("View Single Row"));
    QCOMPARE(testsupport::singleRowShown(), detail);
}

// Heights follow 14 plus 18 for each line of the box, with up to 38 characters on a line. For
// example, 39 characters need two lines, giving 14 + 36 = 50. Each line of the text starts a new
// box line, so "\n" alone counts as two lines, and 38 characters plus "\ny" make two lines while
// 39 characters plus "\ny" make three.
void TestResultsGrid::hoverHeights_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");
    for (auto [length, height] :
         {std::pair{0, 14}, {1, 32}, {38, 32}, {39, 50}, {76, 50}, {77, 68}, {114, 68}})
        QTest::addRow("%d characters", length) << QString(length, 'x') << height;
    // Each line of the value starts a line of the box.
    QTest::newRow("two short lines") << "a\nb" << 50;
    QTest::newRow("an empty line between") << "a\n\nb" << 68;
    QTest::newRow("a line end alone") << "\n" << 50;
    QTest::newRow("a full line, then one more") << QString(38, 'x') + "\ny" << 50;
    QTest::newRow("a line over the width, then one more") << QString(39, 'x') + "\ny" << 68;
}

void TestResultsGrid::hoverHeights() {
    QFETCH(QString, text);
    QFETCH(int, height);
    // fHoverHeight is called directly, with no grid or window involved.
    QCOMPARE(wMain::fHoverHeight(text), height);
}

void TestResultsGrid::hoverBoxShowsEveryLine_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("long, no blanks") << QString(80, 'W');
    QTest::newRow("long with blanks") << QString("a few words that go on well beyond one line of the box");
    QTest::newRow("line ends") << QString("first\nsecond\nthird");
    QTest::newRow("three full lines") << QString(38, 'M') + "\n" + QString(38, 'M') + "\n" + QString(38, 'M');
    QTest::newRow("empty lines") << QString("top\n\n\nbottom");
}

void TestResultsGrid::hoverBoxShowsEveryLine() {
    QFETCH(QString, text);
    Grid g({"Row", "TEXT"}, {{"1", text}});
    const QPoint over = g.pointerOver(0, 1);
    Q_EMIT ui(g.w).lstResults()->MouseMove(over.x(), over.y());
    QLabel* label = wHover::existing()->sttHover;
    QCOMPARE(label->text(), text);
    // A line of the box holds the 38 characters its height is reckoned with.
    const QFontMetrics metrics(label->font());
    // 'W' is one of the widest glyphs, so fitting 38 of them shows that any 38 characters fit on a
    // line of the label.
    QVERIFY(metrics.horizontalAdvance(QString(38, 'W')) <= label->width());
    // Wrapped anywhere, all of the text lies within the box.
    const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000),
                                              Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, text);
    QVERIFY2(needed.height() <= label->height(),
             qPrintable(QString("%1 > %2").arg(needed.height()).arg(label->height())));
    QVERIFY(needed.width() <= label->width());
}

void TestResultsGrid::hoverBoxNotResizable() {
    Grid g({"Row", "TEXT"}, {{"1", ""}, {"2", QString(80, 'x')}});
    for (int row : {0, 1}) {
        const QPoint over = g.pointerOver(row, 1);
        Q_EMIT ui(g.w).lstResults()->MouseMove(over.x(), over.y());
        wHover* hover = wHover::existing();
        QCOMPARE(hover->minimumSize(), hover->size());
        QCOMPARE(hover->maximumSize(), hover->size());
        // Eighty characters need three lines, giving 14 + 3 × 18 = 68.
        QCOMPARE(hover->height(), row == 0 ? 30 : 68); // an empty cell keeps the design height
    }
    const Qt::WindowFlags flags = wHover::existing()->windowFlags();
    // Only the window-type bits are compared, because hint flags share the same value.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
}

void TestResultsGrid::hoverFollowsRowsScrolledUnderThePointer() {
    QList<QStringList> rows;
    // A thousand rows are enough that Ctrl+End really scrolls the grid.
    for (int r = 0; r < 1000; ++r)
        rows << QStringList{QString::number(r + 1), "cell " + QString::number(r)};
    Grid g({"Row", "TEXT"}, rows);
    QVERIFY(QTest::qWaitForWindowExposed(g.w));
    platform::ListBox* grid = ui(g.w).lstResults();
    const QPoint inViewport = g.cellCentre(2, 1);
    // This uses the real cursor, not a MouseMove signal, so the hover has to come from genuine
    // pointer events; QTRY_VERIFY waits for them.
    QCursor::setPos(grid->viewport()->mapToGlobal(inViewport));
    QTRY_VERIFY(wHover::existing() && wHover::existing()->isVisible());
    QCOMPARE(wHover::existing()->sttHover->text(), QString("cell 2"));

    grid->setListIndex(0);
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // The pointer did not move, but a different row now lies under it, and the hover must show
    // that row's cell.
    const int under = grid->rowAt(inViewport.y());
    QVERIFY(under > 2);
    QCOMPARE(wHover::existing()->sttHover->text(), "cell " + QString::number(under));
    QVERIFY(wHover::existing()->isVisible());
    // The cursor is moved away so it does not rest over a grid in later cases.
    QCursor::setPos(QPoint(0, 0));
}

void TestResultsGrid::hoverBoxFollowsThePointer() {
    const QString longText(80, 'w');
    Grid g({"Row", "TEXT"}, {{"1", longText}});
    const QPoint over = g.pointerOver(0, 1);
    // With the hover-box check box cleared, a move only sets the help tag and creates no hover
    // window.
    ui(g.w).chkHoverbox()->setChecked(false);
    Q_EMIT ui(g.w).lstResults()->MouseMove(over.x(), over.y());
    QCOMPARE(ui(g.w).lstResults()->HelpTag(),
             QString("Check the 'Hover Box' Control to View Cell Contents ..."));
    QVERIFY(!wHover::existing());

    ui(g.w).chkHoverbox()->setChecked(true);
    Q_EMIT ui(g.w).lstResults()->MouseMove(over.x(), over.y());
    QCOMPARE(ui(g.w).lstResults()->HelpTag(), QString());
    wHover* hover = wHover::existing();
    QVERIFY(hover && hover->isVisible());
    QCOMPARE(hover->windowTitle(), QString("Column Heading: TEXT"));
    QCOMPARE(hover->sttHover->text(), longText);
    // Eighty characters need three lines, so the height is 68; the width is a fixed 300 whatever
    // the text.
    QCOMPARE(hover->height(), 68);
    QCOMPARE(hover->width(), 300);

    // Moving onto another column reuses the same hover window and changes only its title and text.
    const QPoint rowNumber = g.pointerOver(0, 0);
    Q_EMIT ui(g.w).lstResults()->MouseMove(rowNumber.x(), rowNumber.y());
    QCOMPARE(hover->windowTitle(), QString("Column Heading: Row"));
    QCOMPARE(hover->sttHover->text(), QString("1"));

    Q_EMIT ui(g.w).lstResults()->MouseMove(over.x(),
                                           ui(g.w).lstResults()->height() - 30); // below the last row
    QVERIFY(!hover->isVisible());
    Q_EMIT ui(g.w).lstResults()->MouseMove(over.x(), over.y());
    Q_EMIT ui(g.w).lstResults()->MouseExit();
    QVERIFY(!hover->isVisible());
}

void TestResultsGrid::hoverBoxFitsTheScreen_data() {
    QTest::addColumn<QString>("text");
    // One case has ten million characters with no line break, the other a thousand short lines;
    // both would far exceed the screen's height.
    QTest::newRow("10 MB on one line") << QString(10'000'000, 'x');
    QTest::newRow("a thousand lines") << QString("line\n").repeated(1000);
}

// A cell far larger than the screen: the box is as high as the screen's free area lets it be, and
// wholly on it, with the start of its text.
void TestResultsGrid::hoverBoxFitsTheScreen() {
    QFETCH(QString, text);
    Grid g({"Row", "TEXT"}, {{"1", text}});
    const QPoint over = g.pointerOver(0, 1);
    Q_EMIT ui(g.w).lstResults()->MouseMove(over.x(), over.y());
    wHover* hover = wHover::existing();
    QVERIFY(hover && hover->isVisible());
    // Available geometry leaves out the screen areas the desktop reserves. The frame includes the
    // title bar, so the whole window, frame included, must fit within that space and fill its
    // height exactly.
    const QRect screen = hover->screen()->availableGeometry();
    QVERIFY2(
        screen.contains(hover->frameGeometry()),
        qPrintable(
            QString("%1 x %2").arg(hover->frameGeometry().width()).arg(hover->frameGeometry().height())));
    QCOMPARE(hover->frameGeometry().height(), screen.height());
    QCOMPARE(hover->width(), 300);
    const QString shown = hover->sttHover->text();
    QVERIFY(!shown.isEmpty());
    // The label may hold only part of the text, but that part must be the start of the cell's
    // text.
    QCOMPARE(shown, text.left(shown.size()));
}

void TestResultsGrid::singleRowWindowDesign() {
    Grid g({"Row", "ID"}, {{"1", "7"}});
    ui(g.w).lstResults()->setListIndex(0);
    Q_EMIT ui(g.w).lstResults()->DoubleClick();
    wResultsDetail* single = wResultsDetail::existing();
    const Qt::WindowFlags flags = single->windowFlags();
    // The window has a close button and no minimize or maximize buttons.
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    platform::ListBox* list = single->lstDetail;
    QCOMPARE(list->font().pointSizeF(), platform::smallSystemFont().pointSizeF());
    QCOMPARE(list->font().family(), platform::smallSystemFont().family());
    QVERIFY(list->EnableDrag());
    QVERIFY(list->EnableDragReorder());
    // QTRY_COMPARE waits for the row height, which may only settle after further events.
    QTRY_COMPARE(list->rowHeight(0), 18);
}

// The choice holds for every later result: a query of more columns gets them in the chosen mode.
void TestResultsGrid::columnWidthChoice_data() {
    // Choice 0 stores "*" for each column and choice 1 stores a width of 100 pixels.
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("entry");
    QTest::newRow("Fit Columns to Width") << 0 << "*";
    QTest::newRow("Use Horizontal Scrollbar") << 1 << "100";
}

void TestResultsGrid::columnWidthChoice() {
    QFETCH(int, choice);
    QFETCH(QString, entry);
    Grid g({"Row", "A", "B", "C"}, {{"1", "a", "b", "c"}});
    platform::ListBox* grid = ui(g.w).lstResults();
    QVERIFY(QTest::qWaitForWindowExposed(g.w));
    // The other radio button is clicked first, so the click on the chosen one is a real change
    // whichever button was checked before.
    testsupport::radio(g.w, "rbResults", 1 - choice)->click();
    testsupport::radio(g.w, "rbResults", choice)->click();
    // The widths read as one comma-separated entry per column, for example "*,*,*,*" for the four
    // columns.
    QCOMPARE(grid->ColumnWidths(), QStringList(4, entry).join(','));

    // The next query's 14 columns, after the "Row" column, as a query run by Execute heads them.
    // A query's result of 14 columns heads the grid as the session's rows arrive: "Row", then them.
    grid->setColumnCount(15);
    grid->setHeading(0, "Row");
    for (int i = 1; i <= 14; ++i)
        grid->setHeading(i, QString("C%1").arg(i));
    QCoreApplication::processEvents();
    // Columns added after the choice get the same entry, all 15 of them.
    QCOMPARE(grid->ColumnWidths(), QStringList(15, entry).join(','));
    QList<int> widths;
    int total = 0;
    for (int column = 0; column < grid->ColumnCount(); ++column) {
        widths << grid->columnWidth(column);
        total += widths.last();
    }
    if (entry == "100") {
        QCOMPARE(widths, QList<int>(15, 100));
        QTRY_VERIFY(grid->horizontalScrollBar()->isVisible());
    } else {
        // The columns together fill the viewport and differ by at most one pixel. For example, 800
        // pixels over 15 columns can only be met as 5 columns of 54 and 10 of 53.
        QCOMPARE(total, grid->viewport()->width());
        QVERIFY2(*std::max_element(widths.begin(), widths.end()) -
                         *std::min_element(widths.begin(), widths.end()) <=
                     1,
                 qPrintable(QString::number(widths.first())));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
    }
    // Changing the headings leaves the chosen radio button checked.
    QCOMPARE(testsupport::radio(g.w, "rbResults", choice)->isChecked(), true);
}

VEMO_TEST_MAIN(TestResultsGrid)
#include "tst_resultsgrid.moc"
