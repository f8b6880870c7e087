/*
 * Tests a sidebar source list (SourceList) that holds titles, folders, items and dividers, along
 * with the SourceListScroller that scrolls it. Most tests build a Sidebar fixture with a given
 * list height, often fill it with the SampleRows tree, and show it. They then check the row count,
 * each row's rowTop, the scroller's range and geometry, the number of repaints, or the colours in
 * the list's rendered image. The image helpers below scan rectangles of that image, and
 * OtherWindow takes the activation away so the inactive colours can be checked. Data-driven tests
 * get their rows from the matching _data slot.
 */
#include "TestMain.h"

#include "SidebarFixture.h"
#include "controls/Polygon.h"

#include <QSignalSpy>

// Registers std::vector<int32_t> with the meta-type system, so disclosureTriangles_data can use it
// as a QTest data column and QFETCH can read it back.
Q_DECLARE_METATYPE(std::vector<int32_t>)

namespace {

// QColor::fromRgb ignores the alpha byte of a QRgb, so expected values such as 0xE6EDF5 become
// opaque colours that compare equal to QImage::pixelColor on the rendered list.
QColor rgb(QRgb value) {
    return QColor::fromRgb(value);
}

// Returns every entry of Points after the first, in the order used by the expected arrow vectors
// of disclosureTriangles_data. A null polygon gives an empty vector, matching the empty
// expectation for a row that has no arrow.
std::vector<int32_t> pointsOf(const std::shared_ptr<Polygon>& polygon) {
    return polygon ? std::vector<int32_t>(polygon->Points.begin() + 1, polygon->Points.end())
                   : std::vector<int32_t>();
}

// Whether any pixel of the rectangle has the colour.
bool anyPixel(const QImage& image, const QRect& area, QRgb colour) {
    // QRect's top, bottom, left and right are inclusive, so the loops visit every pixel of the
    // area. The alpha byte is masked off so only the RGB part is compared with the colour.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour)
                return true;
    // The scan stops at the first match, so false means no pixel in the area has the colour.
    return false;
}

// Whether any pixel of the rectangle is nearly black (text is drawn smoothed).
bool anyDarkPixel(const QImage& image, const QRect& area) {
    // Anti-aliased glyphs rarely hit pure black, so a pixel counts as dark when all three channels
    // are below 0x50.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qRed(image.pixel(x, y)) < 0x50 && qGreen(image.pixel(x, y)) < 0x50 &&
                qBlue(image.pixel(x, y)) < 0x50)
                return true;
    return false;
}

// The rightmost column of the rectangle holding a pixel that is not the colour, or -1.
int rightmostOtherThan(const QImage& image, const QRect& area, QRgb colour) {
    // Scans columns from right to left and returns the first column with any differing pixel. This
    // finds where drawn text ends against a plain background.
    for (int x = area.right(); x >= area.left(); --x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) != colour)
                return x;
    // -1 means the whole area is the colour, which callers use to prove a strip is empty.
    return -1;
}

// A sidebar filled with enough rows to scroll: three folders of database tasks under a title.
void fillSidebar(SourceList* list) {
    // The false flag gives this title no disclosure triangle; titleCaption shows such a title's
    // caption starts at x 10.
    auto title = std::make_shared<SourceListTitle>(list, QStringLiteral("Databases"), false);
    list->AddTitle(title);
    const QStringList kinds = {QStringLiteral("Oracle 9i/10g/11g"), QStringLiteral("SQLite"),
                               QStringLiteral("Reporting archive")};
    // Each folder gets seven items and is expanded, so every item is laid out, giving far more
    // rows than a 300-high list shows.
    for (const QString& kind : kinds) {
        auto folder = std::make_shared<SourceListFolder>(list, kind);
        folder->setText(kind);
        title->AddFolder(folder);
        for (const char* task : {"Database Overview", "Query the Database", "Tables", "Views", "Indexes",
                                 "Triggers", "Sequences and other long-named objects of the schema"})
            folder->AddItem(QString::fromLatin1(task), QImage(), kind);
        folder->setExpanded(true);
    }
    // The divider takes a full row of height between the two titles, as the divider test shows.
    list->AddDivider();
    // With the flag true, this title gets a triangle once shown, as disclosureTriangles checks.
    auto scripts = std::make_shared<SourceListTitle>(list, QStringLiteral("Stored scripts"), true);
    list->AddTitle(scripts);
    scripts->AddItem(QStringLiteral("Nightly clean-up"), QImage(), QVariant());
    scripts->setExpanded(true);
}

} // namespace

// Another window that takes the activation, so that the sidebar shows its inactive look.
struct OtherWindow {
    // A plain widget; activating it moves the focus away from the sidebar's window.
    QWidget window;
    void activate() {
        window.resize(50, 50);
        window.show();
        window.activateWindow();
        // QVERIFY inside a void member returns from activate on failure and marks the running test
        // failed.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Private slots run as test functions in declaration order. Each slot ending in _data supplies the
// rows for the slot of the same name without the suffix.
class TestSourceList : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void emptyList();
    void topLevelRowsByIndex();
    void insertPositions_data();
    void insertPositions();
    void topLevelItemCaptions_data();
    void topLevelItemCaptions();
    void propertiesRepaint_data();
    void propertiesRepaint();
    void fontNameDefaultsToSystem();
    void doubleClickTimeFollowsTheDesktop_data();
    void doubleClickTimeFollowsTheDesktop();
    void defaultIcons();

    void layoutFollowsTheOpenRows();
    void scrolledLayout();
    void scrollerRange_data();
    void scrollerRange();
    void scrollerMovesTheList();
    void scrollerBindsToItsList();
    void scrollerOpenedAfterTheListHidesUntilThePaint();
    void scrollerOutsideAListMovesNothing();
    void scrollerFollowsTheListsHeight_data();
    void scrollerFollowsTheListsHeight();
    void rowsBuiltBeforeTheListIsShown();
    void zeroHeightList();
    void removingRowsKeepsSelection();

    void backgroundAndFrame_data();
    void backgroundAndFrame();
    void selectionBand_data();
    void selectionBand();
    void activationChangesTheLook();
    void disclosureTriangles_data();
    void disclosureTriangles();
    void iconPlaces_data();
    void iconPlaces();
    void captionPlaces();
    void divider();
    void titleCaption();
    void longCaptions();
    void dragAreas();
    void looksLikeASidebar();
};

void TestSourceList::dragAreas() {
    // The list sits at x 20, y 14 inside the fixture window and is 224 wide, as
    // scrollerFollowsTheListsHeight confirms.
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    sidebar.scroller->setValue(0);
    // The drag rectangle is in window coordinates and spans the full list width and one row
    // height. For the oracle folder at rowTop 20 it is 14 + 20 = 34 from the window top.
    QCOMPARE(sidebar.list->getDragItemForRow(rows.oracle), std::optional<QRect>(QRect(20, 14 + 20, 224, 20)));
    // Item(2) is the extra top-level item at rowTop 120, giving 14 + 120 = 134.
    QCOMPARE(sidebar.list->getDragItemForRow(sidebar.list->Item(2)),
             std::optional<QRect>(QRect(20, 134, 224, 20)));
    // Titles and dividers give no drag rectangle; only the folder and item rows here return one.
    QCOMPARE(sidebar.list->getDragItemForRow(rows.title), std::nullopt);
    QCOMPARE(sidebar.list->getDragItemForRow(sidebar.list->Item(1)), std::nullopt);
}

void TestSourceList::emptyList() {
    Sidebar sidebar(200);
    sidebar.show();
    QCOMPARE(sidebar.list->ListCount(), 0);
    // Out-of-range access on an empty list gives a null pointer, and removing a missing row
    // changes nothing.
    QCOMPARE(sidebar.list->Item(0), nullptr);
    sidebar.list->RemoveRow(0);
    QCOMPARE(sidebar.list->ListCount(), 0);
    // With no rows there is nothing to scroll, so the scroller stays hidden at value 0.
    QVERIFY(sidebar.scroller->isHidden());
    QCOMPARE(sidebar.scroller->value(), 0);
    const QImage image = sidebar.image();
    QCOMPARE(image.pixelColor(100, 100), rgb(0xE6EDF5));
    // Even when empty, the list paints the active background inside a one-pixel A5A5A5 frame.
    QCOMPARE(image.pixelColor(0, 100), rgb(0xA5A5A5));
}

void TestSourceList::topLevelRowsByIndex() {
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    SourceList* list = sidebar.list;
    // Only top-level rows count: the title, the divider and the extra item.
    QCOMPARE(list->ListCount(), 3); // title, divider, item: children are not counted
    QCOMPARE(list->Item(-1), nullptr);
    QCOMPARE(list->Item(3), nullptr);
    QCOMPARE(list->Item(0), SourceListRowPtr(rows.title));
    QCOMPARE(list->Item(2).get(), static_cast<SourceListRow*>(rows.extra));
    // Indices outside 0..count-1 are ignored by RemoveRow, just as Item returns null for them.
    list->RemoveRow(3);
    list->RemoveRow(-1);
    QCOMPARE(list->ListCount(), 3);
    list->RemoveRow(2);
    QCOMPARE(list->ListCount(), 2);
    // After removing the item at index 2, the divider is still at index 1.
    QVERIFY(dynamic_cast<SourceListDivider*>(list->Item(1).get()));
    list->RemoveAllRows();
    QCOMPARE(list->ListCount(), 0);
}

void TestSourceList::insertPositions_data() {
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    for (bool folder : {false, true}) {
        const char* kind = folder ? "folder" : "title";
        // Insert indices are clamped to 0..count: -5 goes to the front and 99 to the end, index 3
        // of the four rows.
        QTest::addRow("%s at -5", kind) << folder << -5 << 0;
        QTest::addRow("%s at 0", kind) << folder << 0 << 0;
        QTest::addRow("%s at 1", kind) << folder << 1 << 1;
        QTest::addRow("%s at the count", kind) << folder << 3 << 3;
        QTest::addRow("%s far past the end", kind) << folder << 99 << 3;
    }
}

// The same clamping is checked for folders and titles, with three plain items already in place.
void TestSourceList::insertPositions() {
    QFETCH(bool, folder);
    QFETCH(int, index);
    QFETCH(int, expected);
    Sidebar sidebar(200);
    SourceList* list = sidebar.list;
    for (const char* text : {"A", "B", "C"})
        list->AddItem(QString::fromLatin1(text), QImage(), QVariant());
    SourceListRowPtr row;
    if (folder) {
        auto made = std::make_shared<SourceListFolder>(list, QStringLiteral("F"));
        list->InsertFolder(index, made);
        row = made;
    } else {
        auto made = std::make_shared<SourceListTitle>(list, QStringLiteral("T"), false);
        list->InsertTitle(index, made);
        row = made;
    }
    QCOMPARE(list->ListCount(), 4);
    QCOMPARE(list->Item(expected), row);
}

void TestSourceList::topLevelItemCaptions_data() {
    // -100 marks rows that use AddItem instead of InsertItem; the other values are insert indices.
    QTest::addColumn<int>("insertAt"); // -100: AddItem
    QTest::addColumn<QString>("caption");
    // The expected captions show that AddItem, and InsertItem at the count, store "Query The
    // Database" with a capital T. Inserting at 0 or a negative index keeps the text as given.
    QTest::newRow("added") << -100 << "Query The Database";
    QTest::newRow("inserted first") << 0 << "Query the Database";
    QTest::newRow("inserted at a negative index") << -1 << "Query the Database";
    QTest::newRow("inserted at the count") << 2 << "Query The Database";
}

void TestSourceList::topLevelItemCaptions() {
    QFETCH(int, insertAt);
    QFETCH(QString, caption);
    Sidebar sidebar(200);
    SourceList* list = sidebar.list;
    list->AddItem(QStringLiteral("first"), QImage(), QVariant());
    list->AddItem(QStringLiteral("second"), QImage(), QVariant());
    const QString text = QStringLiteral("Query the Database");
    if (insertAt == -100)
        list->AddItem(text, QImage(), 7);
    else
        list->InsertItem(insertAt, text, QImage(), 7);
    // Maps the insert index to where the row lands. Added, or inserted at 2 or beyond, it is last
    // at index 2; inserted at 0 or -1, clamping puts it at index 0.
    const int at = insertAt == -100 || insertAt >= 2 ? 2 : 0;
    auto* item = dynamic_cast<SourceListItem*>(list->Item(at).get());
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    // The tag passed as the last argument is kept as the row tag. A top-level item belongs to the
    // list, has no parent row and sits at indent level 0.
    QCOMPARE(item->rowTag(), QVariant(7));
    QCOMPARE(item->container(), list);
    QCOMPARE(item->parent(), nullptr);
    QCOMPARE(item->indentLevel(), 0);
}

void TestSourceList::propertiesRepaint_data() {
    QTest::addColumn<int>("property");
    // Each number selects one case of the switch in propertiesRepaint.
    QTest::newRow("rowHeight") << 0;
    QTest::newRow("indentAmount") << 1;
    QTest::newRow("margin") << 2;
    QTest::newRow("textSize") << 3;
    QTest::newRow("font") << 4;
    QTest::newRow("scrollY") << 5;
    QTest::newRow("RemoveAllRows") << 6;
    QTest::newRow("AddDivider") << 7;
}

void TestSourceList::propertiesRepaint() {
    QFETCH(int, property);
    Sidebar sidebar(200);
    CountingList* list = sidebar.list;
    // Clears the counters so that only the change made below is counted.
    list->resetCounts();
    switch (property) {
    case 0:
        list->setRowHeight(22);
        QCOMPARE(list->rowHeight(), 22);
        break;
    case 1:
        list->setIndentAmount(9);
        QCOMPARE(list->indentAmount(), 9);
        break;
    case 2:
        list->setMargin(4);
        QCOMPARE(list->margin(), 4);
        break;
    case 3:
        list->setTextSize(14);
        QCOMPARE(list->textSize(), 14);
        break;
    case 4:
        list->setFont(QStringLiteral("Serif"));
        QCOMPARE(list->font(), QStringLiteral("Serif"));
        break;
    case 5:
        // The property keeps a negative value as given; clamping happens only in the scroller, as
        // scrollerMovesTheList shows.
        list->setScrollY(-30);
        QCOMPARE(list->scrollY(), -30);
        break;
    case 6:
        list->RemoveAllRows();
        break;
    case 7:
        list->AddDivider();
        break;
    }
    // Each change, including RemoveAllRows and AddDivider, must ask for exactly one repaint and
    // never an erasing one.
    QCOMPARE(list->refreshes, 1);
    QCOMPARE(list->erasingRefreshes, 0);
}

void TestSourceList::fontNameDefaultsToSystem() {
    Sidebar sidebar(200);
    // The default font name is "SmallSystem", and an empty name falls back to "System".
    QCOMPARE(sidebar.list->font(), QStringLiteral("SmallSystem"));
    sidebar.list->setFont(QString());
    QCOMPARE(sidebar.list->font(), QStringLiteral("System"));
}

void TestSourceList::doubleClickTimeFollowsTheDesktop_data() {
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<int>("ticks");
    // Ticks are sixtieths of a second, truncated: 500 ms becomes 30, 400 becomes 24, and 258 × 60
    // / 1000 = 15.48 becomes 15.
    QTest::newRow("500 ms") << 500 << 30;
    QTest::newRow("400 ms") << 400 << 24;
    QTest::newRow("258 ms, truncated") << 258 << 15;
}

void TestSourceList::doubleClickTimeFollowsTheDesktop() {
    QFETCH(int, milliseconds);
    QFETCH(int, ticks);
    // The ManualClock fixture is given the milliseconds before the list is built, and the list's
    // value follows it.
    ManualClock clock(milliseconds);
    SourceList list;
    QCOMPARE(list.doubleClickTime(), ticks);
    // The setter has no effect here: the getter still reports the value derived from the clock's
    // milliseconds.
    list.setDoubleClickTime(3);
    QCOMPARE(list.doubleClickTime(), ticks);
}

void TestSourceList::defaultIcons() {
    Sidebar sidebar(200);
    CountingList* list = sidebar.list;
    const QImage first = list->defaultItemIcon();
    const QImage second = list->defaultItemIcon();
    // Each call builds a new image, so the cache keys differ while the pixels are equal.
    QVERIFY(first.cacheKey() != second.cacheKey());
    QCOMPARE(first, second);
    QCOMPARE(first.size(), QSize(16, 16));
    // The built-in icon is 16 by 16, with ADADAD at the corners and DADADA in the middle. The
    // folder default is the same picture.
    QCOMPARE(first.pixelColor(0, 0), rgb(0xADADAD));
    QCOMPARE(first.pixelColor(15, 15), rgb(0xADADAD));
    QCOMPARE(first.pixelColor(8, 8), rgb(0xDADADA));
    QCOMPARE(list->defaultFolderIcon(), first);

    QImage own(8, 8, QImage::Format_ARGB32);
    own.fill(Qt::green);
    list->resetCounts();
    list->setDefaultItemIcon(own);
    list->setDefaultFolderIcon(own);
    // Replacing the default icons does not trigger a repaint.
    QCOMPARE(list->refreshes, 0);
    // Once set, the item icon getter returns the same image each time instead of a fresh one, and
    // the folder getter shares the caller's image.
    QCOMPARE(list->defaultItemIcon().cacheKey(), list->defaultItemIcon().cacheKey());
    QCOMPARE(list->defaultFolderIcon().cacheKey(), own.cacheKey());
}

void TestSourceList::layoutFollowsTheOpenRows() {
    Sidebar sidebar(100);
    SampleRows rows(sidebar.list);
    sidebar.show();
    // Rows are 20 high and laid out from the top. Rows inside a closed folder, such as the sqlite
    // item, read -1.
    QCOMPARE(rows.title->rowTop, 0);
    QCOMPARE(rows.oracle->rowTop(), 20);
    QCOMPARE(rows.overview->rowTop, 40);
    QCOMPARE(rows.query->rowTop, 60);
    QCOMPARE(rows.sqlite->rowTop(), 80);
    QCOMPARE(rows.sqliteItem->rowTop, -1);
    QCOMPARE(rows.extra->rowTop, 120);
    // The divider fills the row from 100 to 120, since extra starts at 120, yet its own rowTop
    // reads -1.
    QCOMPARE(dynamic_cast<SourceListDivider*>(sidebar.list->Item(1).get())->rowTop, -1);
    // Seven visible rows of 20 make 140 of content; 140 − 100 = 40.
    QCOMPARE(sidebar.scroller->maximum(), 40); // 7 rows of 20 in a list 100 high

    // Closing oracle hides its two items and moves every later row up by 40.
    rows.oracle->setExpanded(false);
    QCOMPARE(rows.overview->rowTop, -1);
    QCOMPARE(rows.query->rowTop, -1);
    QCOMPARE(rows.sqlite->rowTop(), 40);
    QCOMPARE(rows.extra->rowTop, 80);
    // Five rows make 100 of content, which fits a 100-high list, so the scroller hides and the
    // scroll resets to 0.
    QCOMPARE(sidebar.scroller->isHidden(), true); // 100 high: fits exactly
    QCOMPARE(sidebar.list->scrollY(), 0);
}

void TestSourceList::scrolledLayout() {
    Sidebar sidebar(100);
    SampleRows rows(sidebar.list);
    sidebar.show();
    // A scroller value of 15 becomes the list's scrollY and moves every row top up by 15. A partly
    // visible row keeps its negative top.
    sidebar.scroller->setValue(15);
    QCOMPARE(sidebar.list->scrollY(), 15);
    QCOMPARE(rows.title->rowTop, -15);
    QCOMPARE(rows.oracle->rowTop(), 5);
    QCOMPARE(rows.extra->rowTop, 105);
    // Points[2] is the first arrow point's y, which moves with the row when the content scrolls.
    QCOMPARE(rows.oracle->DisclosureArrow->Points[2], 10 + 2); // y0 moves up with the content
    sidebar.scroller->setValue(21);
    // At 21, oracle's top is 20 − 21 = −1, the same value a hidden row reads.
    QCOMPARE(rows.oracle->rowTop(), -1); // a drawn row one pixel above the view reads -1 too
}

void TestSourceList::scrollerRange_data() {
    QTest::addColumn<int>("listHeight");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("maximum");
    // The SampleRows content is 140 high. The scroller is shown only when the list is shorter, and
    // its maximum is 140 minus the list height: 139 gives 1, 70 gives 70.
    QTest::newRow("much room") << 300 << false << 0;
    QTest::newRow("exactly as tall") << 140 << false << 0;
    QTest::newRow("one pixel short") << 139 << true << 1;
    QTest::newRow("half") << 70 << true << 70;
}

void TestSourceList::scrollerRange() {
    QFETCH(int, listHeight);
    QFETCH(bool, shown);
    QFETCH(int, maximum);
    Sidebar sidebar(listHeight);
    SampleRows rows(sidebar.list);
    sidebar.show();
    QCOMPARE(!sidebar.scroller->isHidden(), shown);
    QCOMPARE(sidebar.scroller->minimum(), 0);
    QCOMPARE(sidebar.scroller->maximum(), maximum);
    // The scroller is 16 wide against the list's right edge, inside the one-pixel frame at the top
    // and bottom, hence the height of listHeight − 2.
    QCOMPARE(sidebar.scroller->geometry(), QRect(Sidebar::ListWidth - 16, 1, 16, listHeight - 2));
}

void TestSourceList::scrollerMovesTheList() {
    Sidebar sidebar(200);
    for (int i = 0; i < 15; ++i)
        sidebar.list->AddItem(QStringLiteral("Row %1").arg(i), QImage(), i);
    sidebar.show();
    // Fifteen rows of 20 make 300 of content in a 200-high list, so the maximum is 100.
    QCOMPARE(sidebar.scroller->maximum(), 100);
    sidebar.scroller->setValue(100);
    QCOMPARE(sidebar.list->scrollY(), 100);
    auto* last = SampleRows::itemOf(sidebar.list->Item(14));
    // At scroll 100 the last row's top is 280 − 100 = 180, so its bottom meets the list's bottom
    // at 200.
    QCOMPARE(last->rowTop + sidebar.list->rowHeight(), 200);
    // The scroll bar clamps values outside 0..maximum, and the list follows the clamped value.
    sidebar.scroller->setValue(500); // past the end: held at the maximum
    QCOMPARE(sidebar.list->scrollY(), 100);
    sidebar.scroller->setValue(-20);
    QCOMPARE(sidebar.list->scrollY(), 0);
    // Removing rows until they fit brings the content back to the top.
    sidebar.scroller->setValue(60);
    // Removing rows from the end leaves five rows, 100 of content, which fits in 200.
    for (int i = 14; i >= 5; --i)
        sidebar.list->RemoveRow(i);
    QVERIFY(sidebar.scroller->isHidden());
    QCOMPARE(sidebar.scroller->value(), 0);
    QCOMPARE(sidebar.list->scrollY(), 0);
    // When the content fits, the scroller hides and the scroll goes back to 0, so the first row is
    // back at the top.
    QCOMPARE(SampleRows::itemOf(sidebar.list->Item(0))->rowTop, 0);
}

void TestSourceList::scrollerBindsToItsList() {
    SidebarWindow window;
    // Built by hand, outside the fixture, so the way the list picks its scroller can be checked.
    auto* list = new SourceList(&window);
    list->setGeometry(20, 14, 224, 200);
    auto* outside = new SourceListScroller(&window);
    // The first SourceListScroller child of the list becomes its Scroller. The second one and the
    // scroller outside the list are opened but not bound.
    auto* first = new SourceListScroller(list);
    first->resize(16, 50);
    auto* second = new SourceListScroller(list);
    second->resize(18, 50);
    QSignalSpy opened(list, &BufferedCanvas::Open);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the window emits the list's Open signal exactly once.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(list->Scroller.data(), first);
    // The bound scroller is placed at 224 − 16 = 208, y 1, with height 200 − 2 = 198, while its
    // width stays 16.
    QCOMPARE(first->geometry(), QRect(208, 1, 16, 198));
    QVERIFY(outside->isOpened());
    QVERIFY(second->isOpened());
    // The list takes strong focus, so it can be focused by both tab and click.
    QCOMPARE(list->focusPolicy(), Qt::StrongFocus);
}

void TestSourceList::scrollerOpenedAfterTheListHidesUntilThePaint() {
    Sidebar sidebar(60);
    SampleRows rows(sidebar.list);
    // The list is opened before its scroller, so the scroller's own open happens later.
    sidebar.list->open();
    sidebar.scroller->setRange(0, 50);
    sidebar.scroller->setValue(30);
    QVERIFY(sidebar.scroller->isVisibleTo(sidebar.list));
    // Opening the scroller after its list hides it, resets its value to 0, and locks it to the
    // list's top and bottom.
    sidebar.scroller->open();
    QVERIFY(!sidebar.scroller->isVisibleTo(sidebar.list));
    QCOMPARE(sidebar.scroller->value(), 0);
    QCOMPARE(platform::locksOf(sidebar.scroller), platform::LockTop | platform::LockBottom);
    // The next refresh lays out the rows and shows the scroller again, with a maximum of 140 − 60
    // = 80.
    sidebar.list->Refresh(false);
    QVERIFY(sidebar.scroller->isVisibleTo(sidebar.list));
    QCOMPARE(sidebar.scroller->maximum(), 140 - 60);
}

void TestSourceList::scrollerOutsideAListMovesNothing() {
    QWidget plain;
    SourceListScroller scroller(&plain);
    scroller.open();
    scroller.setRange(0, 10);
    scroller.setValue(5);
    QCOMPARE(scroller.value(), 5);
    // A scroller whose parent is not a source list keeps its value and gets no locks.
    QCOMPARE(platform::locksOf(&scroller), 0);
}

void TestSourceList::scrollerFollowsTheListsHeight_data() {
    QTest::addColumn<int>("listLocks");
    QTest::addColumn<QRect>("list");
    QTest::addColumn<QRect>("scroller");
    // The window grows by 30 below. Locked top and bottom, the list stretches from 100 to 130, and
    // its scroller from 98 to 128.
    QTest::newRow("list stretches") << int(platform::LockLeft | platform::LockTop | platform::LockBottom)
                                    << QRect(20, 14, 224, 130) << QRect(208, 1, 16, 128);
    // Locked only at the bottom, the list moves down from 14 to 44 and keeps its height.
    QTest::newRow("list moves down") << int(platform::LockLeft | platform::LockBottom)
                                     << QRect(20, 44, 224, 100) << QRect(208, 1, 16, 98);
    // Locked only at the top, the list stays where it is. The scroller is always the list's height
    // minus 2.
    QTest::newRow("list stays") << int(platform::LockLeft | platform::LockTop) << QRect(20, 14, 224, 100)
                                << QRect(208, 1, 16, 98);
}

void TestSourceList::scrollerFollowsTheListsHeight() {
    QFETCH(int, listLocks);
    QFETCH(QRect, list);
    QFETCH(QRect, scroller);
    Sidebar sidebar(100);
    // Applies the row's locks to the list before it is shown, so the resize below moves it
    // accordingly.
    platform::placeLocked(sidebar.list, sidebar.list->geometry(), listLocks);
    SampleRows rows(sidebar.list);
    sidebar.show();
    sidebar.window.resize(sidebar.window.width(), sidebar.window.height() + 30);
    QCOMPARE(sidebar.list->geometry(), list);
    QCOMPARE(sidebar.scroller->geometry(), scroller);
}

void TestSourceList::rowsBuiltBeforeTheListIsShown() {
    Sidebar sidebar(100);
    SampleRows early(sidebar.list);
    std::unique_ptr<SampleRows> fromOpen;
    // The Open handler runs with the scroller already bound. It replaces the rows built earlier
    // with a new set.
    QObject::connect(sidebar.list, &BufferedCanvas::Open, sidebar.list, [&] {
        QVERIFY(sidebar.list->Scroller);
        sidebar.list->RemoveAllRows();
        fromOpen = std::make_unique<SampleRows>(sidebar.list);
    });
    // Rows added before the list opens have not been laid out, so even the last row reads 0.
    QCOMPARE(early.extra->rowTop, 0); // nothing laid out before the list opens
    sidebar.show();
    QVERIFY(fromOpen);
    // The rows built in the Open handler are laid out on show like any others: extra at 120 and a
    // maximum of 140 − 100 = 40.
    QCOMPARE(fromOpen->extra->rowTop, 120);
    QCOMPARE(sidebar.scroller->maximum(), 40);
}

void TestSourceList::zeroHeightList() {
    // A list of height 0 still lays out its rows when refreshed, and reports that it needs
    // buffering.
    Sidebar sidebar(0);
    SampleRows rows(sidebar.list);
    sidebar.list->open();
    sidebar.list->Refresh(false);
    QVERIFY(sidebar.list->RequiresBuffering());
    QCOMPARE(rows.extra->rowTop, 120);
    QCOMPARE(sidebar.scroller->maximum(), 140);
    rows.query->setSelected(true);
    // Selecting a row scrolls until its bottom meets the view's bottom: query's top 60 plus row
    // height 20 minus the view height 0 gives 80.
    QCOMPARE(sidebar.scroller->value(), 80); // 60 + 20 - 0
}

void TestSourceList::removingRowsKeepsSelection() {
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    // The click lands at y 130, inside the extra row that spans 120 to 140.
    sidebar.click(130);
    QCOMPARE(sidebar.list->selectedRow.get(), static_cast<SourceListRow*>(rows.extra));
    sidebar.list->RemoveAllRows();
    // selectedRow is a shared pointer, so the selected row outlives its removal from the list and
    // keeps its data.
    QCOMPARE(sidebar.list->selectedRow.get(), static_cast<SourceListRow*>(rows.extra));
    QCOMPARE(rows.extra->text(), QStringLiteral("Extra")); // still alive while selected
}

void TestSourceList::backgroundAndFrame_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("active") << true << QRgb(0xE6EDF5);
    QTest::newRow("inactive") << false << QRgb(0xE8E8E8);
}

void TestSourceList::backgroundAndFrame() {
    QFETCH(bool, active);
    QFETCH(QRgb, background);
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    OtherWindow other;
    if (!active)
        other.activate();
    // The image covers only the list, 224 by 200, frame included.
    const QImage image = sidebar.image();
    QCOMPARE(image.size(), QSize(224, 200));
    QCOMPARE(image.pixelColor(150, 150), rgb(background));
    QCOMPARE(image.pixelColor(1, 1), rgb(background));
    // The one-pixel A5A5A5 frame is checked at the corners and at the middle of each side, and it
    // keeps its colour whether the window is active or not.
    for (QPoint frame : {QPoint(0, 0), QPoint(223, 0), QPoint(0, 199), QPoint(223, 199), QPoint(100, 0),
                         QPoint(100, 199), QPoint(0, 100), QPoint(223, 100)})
        QCOMPARE(image.pixelColor(frame), rgb(0xA5A5A5));
}

void TestSourceList::selectionBand_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QRgb>("edge");
    QTest::addColumn<QRgb>("line1");
    QTest::addColumn<QRgb>("line10");
    QTest::addColumn<QRgb>("line20");
    // The columns give the band's colour at its first line and at 1, 10 and 20 pixels below it.
    // The band shades from light back to the edge colour.
    QTest::newRow("active") << true << QRgb(0x2755A0) << QRgb(0x658FCA) << QRgb(0x4874B6) << QRgb(0x2755A0);
    QTest::newRow("inactive") << false << QRgb(0x8A8A8A) << QRgb(0xB2B2B2) << QRgb(0x9F9F9F)
                              << QRgb(0x8A8A8A);
}

void TestSourceList::selectionBand() {
    QFETCH(bool, active);
    QFETCH(QRgb, edge);
    QFETCH(QRgb, line1);
    QFETCH(QRgb, line10);
    QFETCH(QRgb, line20);
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    OtherWindow other;
    if (!active)
        other.activate();
    // The overview row spans 40 to 60, so the band starts at y 40.
    rows.overview->setSelected(true);
    QCOMPARE(sidebar.list->selectedRow.get(), static_cast<SourceListRow*>(rows.overview));
    const QImage image = sidebar.image();
    // The band runs from x 1 to 222, inside the frame, which keeps its own colour at x 0 and 223
    // below.
    for (int x : {1, 120, 222}) {
        QCOMPARE(image.pixelColor(x, 40), rgb(edge));
        QCOMPARE(image.pixelColor(x, 41), rgb(line1));
        QCOMPARE(image.pixelColor(x, 50), rgb(line10));
        QCOMPARE(image.pixelColor(x, 60), rgb(line20));
    }
    QCOMPARE(image.pixelColor(0, 50), rgb(0xA5A5A5));
    QCOMPARE(image.pixelColor(223, 50), rgb(0xA5A5A5));
    // The lines just above and below the band, 39 and 61, show the plain background, so the band
    // is 21 lines tall.
    QCOMPARE(image.pixelColor(120, 39), rgb(active ? 0xE6EDF5 : 0xE8E8E8));
    QCOMPARE(image.pixelColor(120, 61), rgb(active ? 0xE6EDF5 : 0xE8E8E8));
    // The caption: white over a black copy one pixel lower.
    const QRect caption(57, 41, 100, 19);
    QVERIFY(anyPixel(image, caption, 0xFFFFFF));
    QVERIFY(anyDarkPixel(image, caption));
    // Other captions stay black on the background, with no white.
    QVERIFY(anyDarkPixel(image, QRect(57, 61, 100, 18)));
    QVERIFY(!anyPixel(image, QRect(57, 61, 100, 18), 0xFFFFFF));
}

void TestSourceList::activationChangesTheLook() {
    Sidebar sidebar(200);
    SampleRows rows(sidebar.list);
    sidebar.show();
    rows.overview->setSelected(true);
    // The band's middle line is 4874B6 while the sidebar's window is active and 9F9F9F while
    // another window is. It returns to 4874B6 when the sidebar's window is activated again.
    QCOMPARE(sidebar.image().pixelColor(120, 50), rgb(0x4874B6));
    OtherWindow other;
    other.activate();
    QCOMPARE(sidebar.image().pixelColor(120, 50), rgb(0x9F9F9F));
    sidebar.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sidebar.window));
    QCOMPARE(sidebar.image().pixelColor(120, 50), rgb(0x4874B6));
}

void TestSourceList::disclosureTriangles_data() {
    QTest::addColumn<bool>("titleExpanded");
    QTest::addColumn<bool>("folderExpanded");
    QTest::addColumn<std::vector<int32_t>>("titleArrow");
    QTest::addColumn<std::vector<int32_t>>("folderArrow");
    QTest::addColumn<QPoint>("insideTitleArrow");
    QTest::addColumn<QPoint>("insideFolderArrow");
    // Points are x, y pairs. A closed row gets a right-pointing triangle, (11,5)(19,10)(11,15) on
    // the title row. An open row gets a downward one, (11,7)(21,7)(16,15). The folder's arrow is
    // the same shape 20 lower.
    QTest::newRow("closed title") << false << false << std::vector<int32_t>{11, 5, 19, 10, 11, 15}
                                  << std::vector<int32_t>() << QPoint(13, 10) << QPoint();
    QTest::newRow("open title, closed folder")
        << true << false << std::vector<int32_t>{11, 7, 21, 7, 16, 15}
        << std::vector<int32_t>{11, 25, 19, 30, 11, 35} << QPoint(16, 10) << QPoint(13, 30);
    QTest::newRow("open title, open folder")
        << true << true << std::vector<int32_t>{11, 7, 21, 7, 16, 15}
        << std::vector<int32_t>{11, 27, 21, 27, 16, 35} << QPoint(16, 10) << QPoint(16, 30);
}

void TestSourceList::disclosureTriangles() {
    QFETCH(bool, titleExpanded);
    QFETCH(bool, folderExpanded);
    QFETCH(std::vector<int32_t>, titleArrow);
    QFETCH(std::vector<int32_t>, folderArrow);
    QFETCH(QPoint, insideTitleArrow);
    QFETCH(QPoint, insideFolderArrow);
    Sidebar sidebar(200);
    auto title = std::make_shared<SourceListTitle>(sidebar.list, QStringLiteral("Scripts"), true);
    // The title's arrow does not exist at construction. The folder's arrow exists but is empty
    // until the list is shown.
    QCOMPARE(title->DisclosureArrow, nullptr);
    auto folder = std::make_shared<SourceListFolder>(sidebar.list, QStringLiteral("Empty folder"));
    QVERIFY(folder->DisclosureArrow);
    QCOMPARE(folder->DisclosureArrow->NumberOfPoints(), 0);
    sidebar.list->AddTitle(title);
    title->AddFolder(folder);
    title->setExpanded(titleExpanded);
    folder->setExpanded(folderExpanded);
    sidebar.show();
    QCOMPARE(pointsOf(title->DisclosureArrow), titleArrow);
    QCOMPARE(pointsOf(folder->DisclosureArrow), folderArrow);
    const QImage image = sidebar.image();
    QCOMPARE(image.pixelColor(insideTitleArrow), rgb(0x939BA4));
    // x 9 lies just left of the triangle and keeps the background colour.
    QCOMPARE(image.pixelColor(9, 10), rgb(0xE6EDF5));
    if (!insideFolderArrow.isNull())
        QCOMPARE(image.pixelColor(insideFolderArrow), rgb(0x939BA4));
    // Drawn exactly where a click toggles the row, not a pixel more.
    for (const auto& arrow : {title->DisclosureArrow, folder->DisclosureArrow}) {
        // Skips the empty folder arrow of the closed-title row.
        if (arrow->NumberOfPoints() == 0)
            continue;
        for (int y = arrow->TopEdge() - 2; y <= arrow->BottomEdge() + 2; ++y)
            for (int x = arrow->LeftEdge() - 2; x <= arrow->RightEdge() + 2; ++x)
                QVERIFY2((image.pixelColor(x, y) == rgb(0x939BA4)) == arrow->IsWithin(x, y),
                         qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
    }
    // The caption sits after the triangle: nothing of it left of x 24.
    QVERIFY(anyPixel(image, QRect(24, 1, 60, 18), 0x718299));
    QVERIFY(!anyPixel(image, QRect(1, 1, 22, 18), 0x718299));
}

void TestSourceList::iconPlaces_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QPoint>("icon");
    // Icon x grows with nesting. A folder sits at 24, both under a title and at the top level, an
    // item under that folder at 36, and a top-level item at 12.
    QTest::newRow("folder under a title") << 1 << QPoint(24, 22);
    QTest::newRow("item under that folder") << 2 << QPoint(36, 42);
    QTest::newRow("folder at the top level") << 4 << QPoint(24, 82);
    QTest::newRow("item at the top level") << 5 << QPoint(12, 102);
}

void TestSourceList::iconPlaces() {
    QFETCH(int, row);
    QFETCH(QPoint, icon);
    Sidebar sidebar(200);
    SourceList* list = sidebar.list;
    auto title = std::make_shared<SourceListTitle>(list, QStringLiteral("Databases"), false);
    auto folder = std::make_shared<SourceListFolder>(list, QStringLiteral("Oracle"));
    list->AddTitle(title);
    title->AddFolder(folder);
    folder->AddItem(QStringLiteral("Overview"), QImage(), QVariant());
    folder->AddItem(QStringLiteral("Query"), QImage(), QVariant());
    folder->setExpanded(true);
    list->AddFolder(std::make_shared<SourceListFolder>(list, QStringLiteral("Top folder")));
    list->AddItem(QStringLiteral("Top item"), QImage(), QVariant());
    sidebar.show();
    // Each icon top is 2 below its row top, so the row index gives y = row × 20 + 2.
    QCOMPARE(row * 20 + 2, icon.y());
    const QImage image = sidebar.image();
    QCOMPARE(image.pixelColor(icon), rgb(0xADADAD));
    QCOMPARE(image.pixelColor(icon + QPoint(15, 15)), rgb(0xADADAD));
    QCOMPARE(image.pixelColor(icon + QPoint(8, 8)), rgb(0xDADADA));
    // The pixels just outside the 16 by 16 icon keep the background, so the icon is drawn at its
    // exact size.
    QCOMPARE(image.pixelColor(icon + QPoint(-1, 0)), rgb(0xE6EDF5));
    QCOMPARE(image.pixelColor(icon + QPoint(16, 16)), rgb(0xE6EDF5));
    QCOMPARE(image.pixelColor(icon + QPoint(0, -1)), rgb(0xE6EDF5));
}

void TestSourceList::captionPlaces() {
    Sidebar sidebar(200);
    SourceList* list = sidebar.list;
    QImage own(4, 4, QImage::Format_ARGB32);
    own.fill(QColor(0x33, 0x99, 0x33));
    auto folder = std::make_shared<SourceListFolder>(list, QStringLiteral("Folder"), own);
    list->AddFolder(folder);
    folder->AddItem(QStringLiteral("Item"), own, QVariant());
    folder->setExpanded(true);
    sidebar.show();
    const QImage image = sidebar.image();
    // The own icon, scaled to 16 by 16.
    QCOMPARE(image.pixelColor(24, 2), QColor(0x33, 0x99, 0x33));
    QCOMPARE(image.pixelColor(39, 17), QColor(0x33, 0x99, 0x33));
    // Captions start at indent + margin + row height + 3: 45 for the folder, 57 for its item.
    QCOMPARE(rightmostOtherThan(image, QRect(40, 1, 5, 18), 0xE6EDF5), -1);
    QVERIFY(anyDarkPixel(image, QRect(45, 1, 12, 18)));
    QCOMPARE(rightmostOtherThan(image, QRect(52, 21, 5, 18), 0xE6EDF5), -1);
    QVERIFY(anyDarkPixel(image, QRect(57, 21, 12, 18)));
    // An item inside a top-level folder reports indent level 2.
    QCOMPARE(SampleRows::itemOf(folder->Child(0))->indentLevel(), 2);
}

void TestSourceList::divider() {
    Sidebar sidebar(200);
    for (int i = 0; i < 5; ++i)
        sidebar.list->AddItem(QStringLiteral("Row"), QImage(), i);
    sidebar.list->AddDivider();
    sidebar.list->AddItem(QStringLiteral("After"), QImage(), 5);
    sidebar.show();
    const QImage image = sidebar.image();
    // Five rows fill 0 to 100, and the divider row from 100 to 120 draws a line on y 110 across
    // the whole width inside the frame.
    for (int x : {1, 100, 222})
        QCOMPARE(image.pixelColor(x, 110), rgb(0xA5A5A5));
    // The line is one pixel thick: the rows just above and below it show the background.
    QCOMPARE(image.pixelColor(100, 109), rgb(0xE6EDF5));
    QCOMPARE(image.pixelColor(100, 111), rgb(0xE6EDF5));
    QCOMPARE(SampleRows::itemOf(sidebar.list->Item(6))->rowTop, 120);
}

void TestSourceList::titleCaption() {
    Sidebar sidebar(200);
    const QString longText = QStringLiteral("a title far too long for the sidebar to hold in its width");
    auto title = std::make_shared<SourceListTitle>(sidebar.list, longText, false);
    sidebar.list->AddTitle(title);
    sidebar.show();
    // The text is stored as given. The caption is drawn from x 10 in 718299, along with some white
    // pixels.
    QCOMPARE(title->text(), longText); // kept as given; drawn upper-cased
    const QImage image = sidebar.image();
    QVERIFY(anyPixel(image, QRect(10, 1, 20, 18), 0x718299));
    QVERIFY(!anyPixel(image, QRect(1, 1, 9, 18), 0x718299));
    QVERIFY(anyPixel(image, QRect(10, 1, 200, 18), 0xFFFFFF));
    // Drawn in full, whatever its width: it runs on to the frame.
    QVERIFY(anyPixel(image, QRect(200, 1, 23, 18), 0x718299));
}

void TestSourceList::longCaptions() {
    Sidebar sidebar(200);
    // Two hundred 'w' characters are far wider than the list.
    sidebar.list->AddItem(QString(200, QChar(u'w')), QImage(), QVariant());
    sidebar.list->AddItem(QStringLiteral("Short"), QImage(), QVariant());
    sidebar.show();
    const QImage image = sidebar.image();
    // Shortened to end before the right margin (224 - 10), not wrapped onto the next row.
    QCOMPARE(rightmostOtherThan(image, QRect(33, 1, 189, 18), 0xE6EDF5) <= 214, true);
    QVERIFY(rightmostOtherThan(image, QRect(33, 1, 189, 18), 0xE6EDF5) > 150);
    // Nothing is drawn past x 80 in the second row, so the long caption did not wrap onto it.
    QVERIFY(rightmostOtherThan(image, QRect(80, 21, 142, 18), 0xE6EDF5) < 0);
}

void TestSourceList::looksLikeASidebar() {
    Sidebar sidebar(300);
    // fillSidebar builds 28 rows of 20, 560 in all, far more than the 300-high list shows.
    fillSidebar(sidebar.list);
    sidebar.show();
    SourceListTitle* title = dynamic_cast<SourceListTitle*>(sidebar.list->Item(0).get());
    // Child(1) of the title is the SQLite folder, and its Child(1) is "Query the Database".
    auto* sqlite = dynamic_cast<SourceListFolder*>(title->Child(1).get());
    auto* query = dynamic_cast<SourceListItem*>(sqlite->Child(1).get());
    // In the content, Query's top is 200: the title, then Oracle with seven items, then SQLite and
    // its Overview item. Scrolled by 120, it appears at 80.
    sidebar.scroller->setValue(120);
    QCOMPARE(sidebar.list->scrollY(), 120);
    query->setSelected(true);
    QVERIFY(sidebar.scroller->isVisible());
    const QImage shot = sidebar.window.grab().toImage();
    // When VEMO_SCREENSHOT names a path, the grab of the whole window is saved there.
    if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT"))
        shot.save(qEnvironmentVariable("VEMO_SCREENSHOT"));
    const QImage list = sidebar.image();
    // The selected row's band begins with its edge colour at the row's top line, and the row's
    // caption is drawn in white.
    QCOMPARE(list.pixelColor(100, query->rowTop), QColor::fromRgb(0x2755A0));
    QVERIFY(anyPixel(list, QRect(60, query->rowTop + 1, 100, 18), 0xFFFFFF));
}

// Expands to the main function that runs the TestSourceList slots.
VEMO_QT_TEST_MAIN(TestSourceList)
#include "tst_sourcelist.moc"
