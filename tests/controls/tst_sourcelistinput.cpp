/*
 * Drives a SourceList with simulated mouse presses, releases and moves, key presses and wheel
 * turns, then checks the row events it emitted, the selected row, which folders are open and where
 * the scroller ended up. Each test builds a Sidebar fixture and fills it with SampleRows or
 * numbered items. It attaches an EventLog before the input under test and compares the log and the
 * row state with its data table. Tests that care about timing set ManualClock's now field before
 * each press, so double-click pairing depends only on the tick offsets written in the data rows.
 */
#include "TestMain.h"

#include "SidebarFixture.h"

#include <limits>

namespace {

// Where each named target lies in the sample rows (the list's own coordinates).
QPoint targetPoint(const QString& target) {
    // Rows are 20 pixels apart and most y values sit mid-row: title 0–20, Oracle 20–40, Overview
    // 40–60, Query 60–80, Sqlite 80–100, divider 100–120 and Extra 120–140, while 170 lies below
    // the last row. overviewTop is the line where Oracle ends and Overview begins, and the data
    // expects no event there. The two Arrow targets keep their row's y but move x near the left
    // edge, where a press toggles the folder.
    static const QHash<QString, QPoint> points = {
        {QStringLiteral("title"), QPoint(100, 10)},       {QStringLiteral("oracle"), QPoint(100, 30)},
        {QStringLiteral("oracleArrow"), QPoint(16, 30)},  {QStringLiteral("overview"), QPoint(100, 50)},
        {QStringLiteral("overviewTop"), QPoint(100, 40)}, {QStringLiteral("query"), QPoint(100, 70)},
        {QStringLiteral("sqlite"), QPoint(100, 90)},      {QStringLiteral("sqliteArrow"), QPoint(13, 90)},
        {QStringLiteral("divider"), QPoint(100, 110)},    {QStringLiteral("extra"), QPoint(100, 130)},
        {QStringLiteral("none"), QPoint(100, 170)},
    };
    // Q_ASSERT is compiled out in release builds, where an unknown name falls through to value()
    // and yields QPoint(0, 0).
    Q_ASSERT(points.contains(target));
    return points.value(target);
}

// The result is compared with the "selected" column. A null pointer makes both dynamic_casts yield
// null, and so does any row that is neither an item nor a folder, so both give the empty string
// that the data tables use for nothing selected.
QString captionOf(const SourceListRowPtr& row) {
    if (auto* item = dynamic_cast<SourceListItem*>(row.get()))
        return item->text();
    if (auto* folder = dynamic_cast<SourceListFolder*>(row.get()))
        return folder->text();
    return QString();
}

// Records the list's four row events as "Event:caption".
struct EventLog {
    // Entries are kept in emission order, each one formed from the row's text at that moment, e.g.
    // "FolderSelected:Oracle".
    QStringList events;
    explicit EventLog(SourceList* list) {
        QObject::connect(list, &SourceList::ItemSelected, list,
                         [this](SourceListItem* item) { events << "ItemSelected:" + item->text(); });
        QObject::connect(list, &SourceList::FolderSelected, list,
                         [this](SourceListFolder* folder) { events << "FolderSelected:" + folder->text(); });
        QObject::connect(list, &SourceList::ItemDoubleClicked, list,
                         [this](SourceListItem* item) { events << "ItemDoubleClicked:" + item->text(); });
        QObject::connect(list, &SourceList::FolderDoubleClicked, list, [this](SourceListFolder* folder) {
            events << "FolderDoubleClicked:" + folder->text();
        });
    }
};

} // namespace

// Each private slot is a QtTest case. A slot with a matching _data slot runs once for every row
// added there and reads that row's columns through QFETCH.
class TestSourceListInput : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void pointerSequences_data();
    void pointerSequences();
    void releasingOnTheSelectedItemAgain();
    void keys_data();
    void keys();
    void arrowsMoveFromTheLastSelectedRowAfterDeselectAll();
    void arrowsScrollTheNewRowIntoView();
    void wheel_data();
    void wheel();
    void wheelWithoutAVisibleScroller();
    void folderDoubleClickHandlerOpensAndCloses();
};

// Steps: "press <target> <tick>", "release <target>", "move <target>"; ticks count from `base`.
void TestSourceListInput::pointerSequences_data() {
    QTest::addColumn<int>("base");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("oracleOpen");
    QTest::addColumn<bool>("sqliteOpen");

    const QString overview = QStringLiteral("Overview");
    const QStringList select = {"ItemSelected:Overview"};
    const QStringList dbl = {"ItemDoubleClicked:Overview"};
    // Selection happens on release over the pressed row. A press and release on Overview emits
    // ItemSelected, while releasing over another row or over empty space (the next two rows) emits
    // nothing and selects nothing.
    QTest::newRow("press and release on an item")
        << 1000 << QStringList{"press overview 0", "release overview"} << select << overview << true << false;
    QTest::newRow("release on another row") << 1000 << QStringList{"press overview 0", "release query"}
                                            << QStringList() << QString() << true << false;
    QTest::newRow("release on no row") << 1000 << QStringList{"press overview 0", "release none"}
                                       << QStringList() << QString() << true << false;
    // Moving away and coming back before releasing still selects, so only where the release lands,
    // compared with the pressed row, decides the outcome.
    QTest::newRow("release back on the item after moving away")
        << 1000 << QStringList{"press overview 0", "move query", "move none", "release overview"} << select
        << overview << true << false;
    // A second press on the same item 10 ticks after the first adds ItemDoubleClicked and then
    // another ItemSelected, giving select, dbl, select.
    QTest::newRow("double click") << 1000
                                  << QStringList{"press overview 0", "release overview", "press overview 10",
                                                 "release overview"}
                                  << select + dbl + select << overview << true << false;
    // The gap is measured from the first press of the run, not from the previous press. Presses at
    // 0, 10 and 29 give two double clicks because 29 − 0 is under 30. At 30 (next row) the third
    // press only selects, although it comes just 20 ticks after the second.
    QTest::newRow("third press within the interval of the first")
        << 1000 << QStringList{"press overview 0", "release overview",  "press overview 10",
                               "release overview", "press overview 29", "release overview"}
        << select + dbl + select + dbl + select << overview << true << false;
    QTest::newRow("third press at the interval from the first")
        << 1000 << QStringList{"press overview 0", "release overview",  "press overview 10",
                               "release overview", "press overview 30", "release overview"}
        << select + dbl + select + select << overview << true << false;
    // These two rows fix the boundary: a gap of 29 ticks is a double click and a gap of exactly 30
    // is not, so the comparison is strict.
    QTest::newRow("second press one tick inside the interval")
        << 1000
        << QStringList{"press overview 0", "release overview", "press overview 29", "release overview"}
        << select + dbl + select << overview << true << false;
    QTest::newRow("second press exactly at the interval")
        << 1000
        << QStringList{"press overview 0", "release overview", "press overview 30", "release overview"}
        << select + select << overview << true << false;
    // A quick second press on a different row is a plain selection, because pairing into a double
    // click needs the same row.
    QTest::newRow("quick presses on two rows")
        << 1000 << QStringList{"press overview 0", "release overview", "press query 5", "release query"}
        << select + QStringList{"ItemSelected:Query"} << QStringLiteral("Query") << true << false;
    // On a folder row the same timing yields the Folder signals instead of the Item ones, and the
    // folder's open state is unchanged.
    QTest::newRow("double click on a folder row")
        << 1000 << QStringList{"press oracle 0", "release oracle", "press oracle 10", "release oracle"}
        << QStringList{"FolderSelected:Oracle", "FolderDoubleClicked:Oracle", "FolderSelected:Oracle"}
        << QStringLiteral("Oracle") << true << false;
    // A press on the triangle toggles the folder, here closing Oracle, without selecting it or
    // emitting anything. In the next row two quick triangle presses toggle it twice and are not
    // paired into a double click.
    QTest::newRow("press on a folder's triangle")
        << 1000 << QStringList{"press oracleArrow 0", "release oracleArrow"} << QStringList() << QString()
        << false << false;
    QTest::newRow("two quick presses on a triangle")
        << 1000
        << QStringList{"press oracleArrow 0", "release oracleArrow", "press oracleArrow 5",
                       "release oracleArrow"}
        << QStringList() << QString() << true << false;
    // A triangle press in between does not break the pair. The Overview presses at 0 and 10 still
    // make a double click, and the triangle press opens Sqlite along the way.
    QTest::newRow("a triangle press between the presses of a double click")
        << 1000 << QStringList{"press overview 0",    "release overview",  "press sqliteArrow 5",
                               "release sqliteArrow", "press overview 10", "release overview"}
        << select + dbl + select << overview << true << true;
    // Presses on empty space, on a title and on the line at a row's top emit nothing and select
    // nothing, even when two of them come 5 ticks apart.
    QTest::newRow("two presses on no row")
        << 1000 << QStringList{"press none 0", "release none", "press none 5", "release none"}
        << QStringList() << QString() << true << false;
    QTest::newRow("two presses on a title")
        << 1000 << QStringList{"press title 0", "release title", "press title 5", "release title"}
        << QStringList() << QString() << true << false;
    QTest::newRow("press and release on a row's top line")
        << 1000 << QStringList{"press overviewTop 0", "release overviewTop"} << QStringList() << QString()
        << true << false;
    // A divider row is not selectable by pointer either.
    QTest::newRow("press and release on a divider")
        << 1000 << QStringList{"press divider 0", "release divider"} << QStringList() << QString() << true
        << false;
    // base is 5 ticks below INT32_MAX, so the second press at offset 10 lands past the wrap at
    // INT32_MIN + 4. The expected double click requires the list to treat that as a 10-tick gap.
    QTest::newRow("double click across the tick counter's wrap")
        << std::numeric_limits<int32_t>::max() - 5
        << QStringList{"press overview 0", "release overview", "press overview 10", "release overview"}
        << select + dbl + select << overview << true << false;
}

void TestSourceListInput::pointerSequences() {
    QFETCH(int, base);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, events);
    QFETCH(QString, selected);
    QFETCH(bool, oracleOpen);
    QFETCH(bool, sqliteOpen);
    // ManualClock is declared before the sidebar, so it is destroyed after the sidebar and after
    // the log.
    ManualClock clock(500);
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    EventLog log(sidebar.list);
    sidebar.show();
    for (const QString& step : steps) {
        // Steps split on single spaces: parts[0] is the verb, parts[1] a targetPoint name and, for
        // press only, parts[2] the tick offset.
        const QStringList parts = step.split(u' ');
        const QPoint at = targetPoint(parts.at(1));
        if (parts.at(0) == u"press") {
            // The sum is done in uint32_t so it wraps modulo 2^32 instead of overflowing int. For
            // example, INT32_MAX − 5 plus 10 becomes 2^31 + 4, which the cast back reads as
            // INT32_MIN + 4 on two's-complement targets.
            clock.now = static_cast<int32_t>(static_cast<uint32_t>(base) + parts.at(2).toUInt());
            QTest::mousePress(sidebar.list, Qt::LeftButton, {}, at);
        } else if (parts.at(0) == u"release") {
            // Releases and moves leave the clock where the last press set it.
            QTest::mouseRelease(sidebar.list, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseMove(sidebar.list, at);
        }
    }
    // Checked once after all steps: the full ordered event list, then the selection and the open
    // state of both folders.
    QCOMPARE(log.events, events);
    QCOMPARE(captionOf(sidebar.list->selectedRow), selected);
    QCOMPARE(rows.oracle->expanded(), oracleOpen);
    QCOMPARE(rows.sqlite->expanded(), sqliteOpen);
}

// Both clicks land on Overview (y 50). The second comes 100 ticks after the first, far past the
// 30-tick pairing gap, so it is a plain click on an already selected item. It emits ItemSelected
// again but must not ask for a repaint; the count starts from the resetCounts() between the
// clicks.
void TestSourceListInput::releasingOnTheSelectedItemAgain() {
    ManualClock clock(500);
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    EventLog log(sidebar.list);
    sidebar.show();
    sidebar.click(50);
    clock.now += 100;
    sidebar.list->resetCounts();
    sidebar.click(50);
    QCOMPARE(log.events, (QStringList{"ItemSelected:Overview", "ItemSelected:Overview"}));
    QCOMPARE(sidebar.list->refreshes, 0);
    QVERIFY(rows.overview->selected());
}

// The columns give the row selected before the key (empty for none), the key, the caption selected
// after it, the events it produced, whether the list consumed it, and the open state of the two
// folders.
void TestSourceListInput::keys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<bool>("oracleOpen");
    QTest::addColumn<bool>("sqliteOpen");
    const QStringList none;
    // Overview is Oracle's first child. Up and Down step to the neighbouring shown row, but in the
    // rows below they never land on a title or cross the divider, and at the first and last rows
    // they stay put without emitting anything.
    QTest::newRow("down to the next item") << "overview" << int(Qt::Key_Down) << "Query"
                                           << QStringList{"ItemSelected:Query"} << true << true << false;
    QTest::newRow("up to the folder above") << "overview" << int(Qt::Key_Up) << "Oracle"
                                            << QStringList{"FolderSelected:Oracle"} << true << true << false;
    QTest::newRow("up from the first row below a title")
        << "oracle" << int(Qt::Key_Up) << "Oracle" << none << true << true << false;
    QTest::newRow("down from an open folder to its first child")
        << "oracle" << int(Qt::Key_Down) << "Overview" << QStringList{"ItemSelected:Overview"} << true << true
        << false;
    QTest::newRow("down onto a closed folder")
        << "query" << int(Qt::Key_Down) << "Sqlite" << QStringList{"FolderSelected:Sqlite"} << true << true
        << false;
    QTest::newRow("down from the row above a divider")
        << "sqlite" << int(Qt::Key_Down) << "Sqlite" << none << true << true << false;
    QTest::newRow("up from the row below a divider")
        << "extra" << int(Qt::Key_Up) << "Extra" << none << true << true << false;
    QTest::newRow("down from the last row")
        << "extra" << int(Qt::Key_Down) << "Extra" << none << true << true << false;
    // Left closes an open folder and Right opens a closed one, and neither moves the selection. On
    // items, or on a folder already in the requested state, they change nothing but are still
    // consumed.
    QTest::newRow("left on an item") << "query" << int(Qt::Key_Left) << "Query" << none << true << true
                                     << false;
    QTest::newRow("left closes an open folder")
        << "oracle" << int(Qt::Key_Left) << "Oracle" << none << true << false << false;
    QTest::newRow("left on a closed folder")
        << "sqlite" << int(Qt::Key_Left) << "Sqlite" << none << true << true << false;
    QTest::newRow("right opens a closed folder")
        << "sqlite" << int(Qt::Key_Right) << "Sqlite" << none << true << true << true;
    QTest::newRow("right on an open folder")
        << "oracle" << int(Qt::Key_Right) << "Oracle" << none << true << true << false;
    QTest::newRow("right on an item")
        << "query" << int(Qt::Key_Right) << "Query" << none << true << true << false;
    // Arrow keys are consumed even with nothing selected. The letter and Return are not consumed,
    // and the window counts them as unhandled instead.
    QTest::newRow("up with nothing selected") << "" << int(Qt::Key_Up) << "" << none << true << true << false;
    QTest::newRow("a letter") << "query" << int(Qt::Key_A) << "Query" << none << false << true << false;
    QTest::newRow("return") << "query" << int(Qt::Key_Return) << "Query" << none << false << true << false;
}

void TestSourceListInput::keys() {
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(QString, selected);
    QFETCH(QStringList, events);
    QFETCH(bool, consumed);
    QFETCH(bool, oracleOpen);
    QFETCH(bool, sqliteOpen);
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    // Sets the starting selection directly with setSelected, before any EventLog exists. The empty
    // name selects nothing, for the "nothing selected" case.
    const QHash<QString, std::function<void()>> selectStart = {
        {"overview", [&] { rows.overview->setSelected(true); }},
        {"query", [&] { rows.query->setSelected(true); }},
        {"oracle", [&] { rows.oracle->setSelected(true); }},
        {"sqlite", [&] { rows.sqlite->setSelected(true); }},
        {"extra", [&] { rows.extra->setSelected(true); }},
        {"", [] {}},
    };
    // QHash::value returns an empty std::function for a missing key, and calling it throws
    // std::bad_function_call, so every start name in keys_data has to appear above.
    selectStart.value(start)();
    EventLog log(sidebar.list);
    sidebar.key(static_cast<Qt::Key>(key));
    QCOMPARE(log.events, events);
    QCOMPARE(captionOf(sidebar.list->selectedRow), selected);
    // A key the list does not take is counted once by the fixture window, and a consumed key
    // leaves the count at 0.
    QCOMPARE(sidebar.window.unhandledKeys, consumed ? 0 : 1);
    QCOMPARE(rows.oracle->expanded(), oracleOpen);
    QCOMPARE(rows.sqlite->expanded(), sqliteOpen);
    // The selection shown follows the selected row: at most one row selected.
    int selectedCount = 0;
    // sqliteItem is included although it stays hidden unless Sqlite is opened, so a selection left
    // on it would still be counted.
    for (bool flag : {rows.overview->selected(), rows.query->selected(), rows.oracle->selected(),
                      rows.sqlite->selected(), rows.extra->selected(), rows.sqliteItem->selected()})
        selectedCount += flag ? 1 : 0;
    QCOMPARE(selectedCount, selected.isEmpty() ? 0 : 1);
}

// DeselectAll clears Overview's flag but keeps selectedRow pointing at it, so the next Down moves
// on from Overview to Query.
void TestSourceListInput::arrowsMoveFromTheLastSelectedRowAfterDeselectAll() {
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    rows.overview->setSelected(true);
    sidebar.list->DeselectAll();
    QVERIFY(!rows.overview->selected());
    QCOMPARE(sidebar.list->selectedRow.get(), static_cast<SourceListRow*>(rows.overview));
    sidebar.key(Qt::Key_Down);
    QVERIFY(rows.query->selected());
}

void TestSourceListInput::arrowsScrollTheNewRowIntoView() {
    // Fifteen 20-pixel rows in a 100-pixel view give a scroll range of 0 to 200. Row 5 starts at
    // content y 100, just below the view. After Down the list scrolls by 20 so the row's bottom
    // (120) meets the view's bottom, leaving its top at 80.
    Sidebar sidebar(100);
    for (int i = 0; i < 15; ++i)
        sidebar.list->AddItem(QStringLiteral("Row %1").arg(i), QImage(), i);
    sidebar.show();
    auto row = [&](int i) { return SampleRows::itemOf(sidebar.list->Item(i)); };
    row(4)->setSelected(true);
    QCOMPARE(sidebar.scroller->value(), 0);
    sidebar.key(Qt::Key_Down);
    QVERIFY(row(5)->selected());
    QCOMPARE(sidebar.scroller->value(), 20);
    QCOMPARE(sidebar.list->scrollY(), 20);
    QCOMPARE(row(5)->rowTop, 80);
    sidebar.scroller->setValue(200);
    sidebar.key(Qt::Key_Up); // row 4 now lies 120 pixels above the view
    QVERIFY(row(4)->selected());
    // Scrolling up aligns the row's top with the view's top: the scroller moves to row 4's content
    // offset, 4 × 20 = 80.
    QCOMPARE(sidebar.scroller->value(), 80);
    QCOMPARE(row(4)->rowTop, 0);
}

void TestSourceListInput::wheel_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("notches"); // positive: the wheel turned toward the user
    QTest::addColumn<int>("value");
    // One notch moves the platform's lines-per-wheel-notch setting times the 20-pixel row height.
    // Results are clamped to 0–200, so 50 notches down stop at 200 and 3 notches up from 10 stop
    // at 0. Positive notch counts lower the value.
    const int perNotch = QApplication::wheelScrollLines() * 20;
    QTest::newRow("one notch down") << 0 << -1 << perNotch;
    QTest::newRow("one notch up") << 2 * perNotch << 1 << perNotch;
    QTest::newRow("past the end") << 0 << -50 << 200;
    QTest::newRow("past the start") << 10 << 3 << 0;
}

void TestSourceListInput::wheel() {
    QFETCH(int, start);
    QFETCH(int, notches);
    QFETCH(int, value);
    // Same fifteen-row layout as arrowsScrollTheNewRowIntoView. The maximum check pins the 0–200
    // range before the wheel results are compared.
    Sidebar sidebar(100);
    for (int i = 0; i < 15; ++i)
        sidebar.list->AddItem(QStringLiteral("Row %1").arg(i), QImage(), i);
    sidebar.show();
    QCOMPARE(sidebar.scroller->maximum(), 200);
    sidebar.scroller->setValue(start);
    QVERIFY(!sidebar.wheel(notches)); // never consumed
    // The scroller and the list's own scrollY move together, so both show the clamped result.
    QCOMPARE(sidebar.scroller->value(), value);
    QCOMPARE(sidebar.list->scrollY(), value);
}

// The first half uses the fixture with its scroller hidden, since the sample rows end at 140,
// inside the 200-pixel view. The second half uses a list with no Scroller at all, even though its
// five 20-pixel rows overflow its 40-pixel height. In both a wheel turn neither scrolls the list
// nor is taken.
void TestSourceListInput::wheelWithoutAVisibleScroller() {
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    QVERIFY(sidebar.scroller->isHidden());
    QVERIFY(!sidebar.wheel(-2));
    QCOMPARE(sidebar.list->scrollY(), 0);

    SidebarWindow window;
    auto* bare = new SourceList(&window);
    bare->resize(100, 40);
    bare->setRowHeight(20);
    for (int i = 0; i < 5; ++i)
        bare->AddItem(QStringLiteral("Row"), QImage(), i);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(bare->Scroller, nullptr);
    // An angle delta of −120 on the y axis is one standard notch. sendEvent delivers the event
    // synchronously, so isAccepted() can be read right after it.
    QWheelEvent turn(QPointF(5, 5), bare->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(bare, &turn);
    QVERIFY(!turn.isAccepted());
    QCOMPARE(bare->scrollY(), 0);
}

// Clicks at y 90 hit the Sqlite folder row. Each pass first moves the clock 100 ticks so its
// clicks cannot pair with the previous pass, then clicks twice 5 ticks apart for one double click.
// The connected handler toggles the folder, so the first pass opens Sqlite and the second closes
// it.
void TestSourceListInput::folderDoubleClickHandlerOpensAndCloses() {
    ManualClock clock(500);
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    QObject::connect(sidebar.list, &SourceList::FolderDoubleClicked, sidebar.list,
                     [](SourceListFolder* folder) { folder->setExpanded(!folder->expanded()); });
    sidebar.show();
    for (bool open : {true, false}) {
        clock.now += 100;
        sidebar.click(90);
        clock.now += 5;
        sidebar.click(90);
        QCOMPARE(rows.sqlite->expanded(), open);
        // When open, Sqlite's child sits on the next 20-pixel row at 100. When closed its rowTop
        // is −1, the value kept by a row the last paint did not draw.
        QCOMPARE(rows.sqliteItem->rowTop, open ? 100 : -1);
    }
}

// The moc output included below supplies the meta-object code for the Q_OBJECT class declared in
// this .cpp file.
VEMO_QT_TEST_MAIN(TestSourceListInput)
#include "tst_sourcelistinput.moc"
