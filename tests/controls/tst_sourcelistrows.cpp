/*
 * Checks the row model behind SourceList with no user input: how titles, folders and items get
 * their indent level and visibility from their parents, how captions are title-cased, and which
 * property writes ask the list to repaint. It also covers how selection stays single across the
 * tree and scrolls into view, and how rows behave with no list or after their list is gone. Most
 * tests build the DeepTree below on a plain SourceList or on the counting list, then set
 * properties and read computed ones back. Scrolling tests use the Sidebar fixture instead.
 * Computed properties such as visible and indentLevel ignore writes, so only their parents' state
 * changes them.
 */
#include "TestMain.h"

#include "SidebarFixture.h"
#include "controls/Polygon.h"

#include <functional>

namespace {

// A tree with rows at every depth: title T (expandable) holding folder F1 holding folder F2; items
// I1 under T, I2 under F1, I3 under F2; a top-level folder TF with item ITF; a top-level item I0.
struct DeepTree {
    // Titles and folders are made here and handed to AddTitle and AddFolder as shared_ptr. Items
    // are made by AddItem from their text, so they are looked up afterwards by index and kept as
    // raw pointers.
    std::shared_ptr<SourceListTitle> T;
    std::shared_ptr<SourceListFolder> F1, F2, TF;
    SourceListItem *I0, *I1, *I2, *I3, *ITF;

    explicit DeepTree(SourceList* list) {
        T = std::make_shared<SourceListTitle>(list, QStringLiteral("T"), true);
        F1 = std::make_shared<SourceListFolder>(list, QStringLiteral("F1"));
        F2 = std::make_shared<SourceListFolder>(list, QStringLiteral("F2"));
        TF = std::make_shared<SourceListFolder>(list, QStringLiteral("TF"));
        list->AddTitle(T);
        T->AddFolder(F1);
        F1->AddFolder(F2);
        T->AddItem(QStringLiteral("I1"), QImage(), QVariant());
        F1->AddItem(QStringLiteral("I2"), QImage(), QVariant());
        F2->AddItem(QStringLiteral("I3"), QImage(), QVariant());
        list->AddFolder(TF);
        TF->AddItem(QStringLiteral("ITF"), QImage(), QVariant());
        list->AddItem(QStringLiteral("I0"), QImage(), QVariant());
        // Child indexes follow insertion order across row kinds. F1 is T's child 0 and I1 its
        // child 1, F2 and I2 are F1's children 0 and 1, and at the top level T, TF and I0 are rows
        // 0, 1 and 2.
        I0 = SampleRows::itemOf(list->Item(2));
        I1 = SampleRows::itemOf(T->Child(1));
        I2 = SampleRows::itemOf(F1->Child(1));
        I3 = SampleRows::itemOf(F2->Child(0));
        ITF = SampleRows::itemOf(TF->Child(0));
    }
};

} // namespace

class TestSourceListRows : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void indentLevels_data();
    void indentLevels();
    void visibility_data();
    void visibility();
    void writingComputedPropertiesChangesNothing();
    void captions_data();
    void captions();
    void repaints_data();
    void repaints();
    void movingARowToAnotherList();
    void selectionIsUniqueAcrossTheTree();
    void selectingTheSelectedRowDoesNothing();
    void selectionScrollsIntoView_data();
    void selectionScrollsIntoView();
    void childrenByIndex();
    void icons();
    void rowsWithoutAList();
    void rowsOutlivingTheirList();
};

// A top-level item is level 0, while a top-level folder and the folders and items directly under a
// title are level 1. Anything inside a folder is one level deeper than that folder, so I3, inside
// F2 inside F1, is at level 3.
void TestSourceListRows::indentLevels_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("level");
    QTest::newRow("item at the top level") << "I0" << 0;
    QTest::newRow("folder at the top level") << "TF" << 1;
    QTest::newRow("folder under a title") << "F1" << 1;
    QTest::newRow("item under a title") << "I1" << 1;
    QTest::newRow("folder in a folder") << "F2" << 2;
    QTest::newRow("item in a folder under a title") << "I2" << 2;
    QTest::newRow("item in a top-level folder") << "ITF" << 2;
    QTest::newRow("item two folders down") << "I3" << 3;
}

void TestSourceListRows::indentLevels() {
    QFETCH(QString, row);
    QFETCH(int, level);
    SourceList list;
    DeepTree tree(&list);
    const QHash<QString, int> levels = {
        {"I0", tree.I0->indentLevel()},   {"TF", tree.TF->indentLevel()}, {"F1", tree.F1->indentLevel()},
        {"I1", tree.I1->indentLevel()},   {"F2", tree.F2->indentLevel()}, {"I2", tree.I2->indentLevel()},
        {"ITF", tree.ITF->indentLevel()}, {"I3", tree.I3->indentLevel()},
    };
    QCOMPARE(levels.value(row), level);
}

// A row is shown only when every folder and title above it is open. A title that is not expandable
// reports expanded() as true whatever was stored, so its contents stay shown.
void TestSourceListRows::visibility_data() {
    QTest::addColumn<bool>("titleExpandable");
    QTest::addColumn<bool>("titleOpen");
    QTest::addColumn<bool>("f1Open");
    QTest::addColumn<bool>("f2Open");
    QTest::addColumn<bool>("f1Visible");
    QTest::addColumn<bool>("i2Visible");
    QTest::addColumn<bool>("i3Visible");
    QTest::newRow("all open") << true << true << true << true << true << true << true;
    QTest::newRow("folder closed under an open title")
        << true << true << false << true << true << false << false;
    QTest::newRow("inner folder closed") << true << true << true << false << true << true << false;
    QTest::newRow("title closed") << true << false << true << true << false << false << false;
    QTest::newRow("title that cannot close, stored closed")
        << false << false << true << true << true << true << true;
}

void TestSourceListRows::visibility() {
    QFETCH(bool, titleExpandable);
    QFETCH(bool, titleOpen);
    QFETCH(bool, f1Open);
    QFETCH(bool, f2Open);
    QFETCH(bool, f1Visible);
    QFETCH(bool, i2Visible);
    QFETCH(bool, i3Visible);
    SourceList list;
    DeepTree tree(&list);
    tree.T->setExpandable(titleExpandable);
    tree.T->setExpanded(titleOpen);
    tree.F1->setExpanded(f1Open);
    tree.F2->setExpanded(f2Open);
    QCOMPARE(tree.T->expanded(), titleOpen || !titleExpandable);
    QCOMPARE(tree.F1->visible(), f1Visible);
    QCOMPARE(tree.I2->visible(), i2Visible);
    QCOMPARE(tree.I3->visible(), i3Visible);
    QVERIFY(tree.I0->visible());
    QVERIFY(tree.TF->visible());
    QCOMPARE(tree.ITF->visible(), false); // TF starts closed
}

// setVisible and setIndentLevel are accepted but ignored: I3 stays hidden at level 3 and F2 stays
// hidden at level 2.
void TestSourceListRows::writingComputedPropertiesChangesNothing() {
    SourceList list;
    DeepTree tree(&list);
    tree.I3->setVisible(true);
    tree.I3->setIndentLevel(9);
    tree.F2->setVisible(true);
    tree.F2->setIndentLevel(9);
    QCOMPARE(tree.I3->visible(), false);
    QCOMPARE(tree.I3->indentLevel(), 3);
    QCOMPARE(tree.F2->visible(), false);
    QCOMPARE(tree.F2->indentLevel(), 2);
    // A row whose parent is neither a title nor a folder is hidden and not indented.
    tree.I1->setParent(tree.I3->shared_from_this());
    tree.F2->setParent(tree.I3->shared_from_this());
    QCOMPARE(tree.I1->visible(), false);
    QCOMPARE(tree.I1->indentLevel(), 0);
    QCOMPARE(tree.F2->visible(), false);
    QCOMPARE(tree.F2->indentLevel(), 0);
}

void TestSourceListRows::captions_data() {
    QTest::addColumn<int>("how"); // 0 folder constructor, 1 folder AddItem, 2 title AddItem, 3 folder text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // In the expected forms each word's first letter is upper-cased and the rest lower-cased. A
    // hyphen starts a new word but an apostrophe does not, accented capitals are lower-cased too,
    // and runs of spaces and the empty string pass through unchanged.
    const QList<std::pair<QString, QString>> titleCased = {
        {"SQLite", "Sqlite"},
        {"Query the Database", "Query The Database"},
        {"oracle 9i/10g/11g", "Oracle 9i/10g/11g"},
        {"ÉCOLE normale", "École Normale"},
        {"read-only view", "Read-Only View"},
        {"o'neil's table", "O'neil's Table"},
        {"  two  blanks ", "  Two  Blanks "},
        {"", ""},
    };
    // Each text yields four rows. The two folder paths expect the cased form, while a title's item
    // and a folder's setText keep the text exactly as given.
    for (const auto& [text, cased] : titleCased) {
        QTest::addRow("folder made with '%s'", qPrintable(text)) << 0 << text << cased;
        QTest::addRow("folder's item '%s'", qPrintable(text)) << 1 << text << cased;
        QTest::addRow("title's item '%s'", qPrintable(text)) << 2 << text << text;
        QTest::addRow("folder caption set to '%s'", qPrintable(text)) << 3 << text << text;
    }
}

void TestSourceListRows::captions() {
    QFETCH(int, how);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    SourceList list;
    auto title = std::make_shared<SourceListTitle>(&list, QStringLiteral("t"), false);
    // Only case 0 passes the test text to the folder's constructor. In the other cases the folder
    // keeps the fixed caption "f".
    auto folder = std::make_shared<SourceListFolder>(&list, how == 0 ? text : QStringLiteral("f"));
    list.AddTitle(title);
    title->AddFolder(folder);
    QString shown;
    switch (how) {
    case 0:
        shown = folder->text();
        break;
    case 1:
        folder->AddItem(text, QImage(), QVariant());
        shown = SampleRows::itemOf(folder->Child(0))->text();
        break;
    case 2:
        title->AddItem(text, QImage(), QVariant());
        // The item is Child(1) because the folder added to the title above is child 0.
        shown = SampleRows::itemOf(title->Child(1))->text();
        break;
    case 3:
        folder->setText(text);
        shown = folder->text();
        break;
    }
    QCOMPARE(shown, caption);
}

// Each row names an assignment; the columns give the repaints it asks of the list.
void TestSourceListRows::repaints_data() {
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("erasing");
    // For text and icons, a folder that is hidden asks for no repaint. Reparenting, opening a
    // hidden folder and any real change of selection repaint even when the row is hidden.
    // I3.select deselects F2 and selects I3 but is counted as a single refresh.
    QTest::newRow("shown folder's text") << "F1.text" << 1 << 0;
    QTest::newRow("hidden folder's text") << "F2.text" << 0 << 0;
    QTest::newRow("hidden item's text") << "I3.text" << 1 << 0;
    QTest::newRow("shown folder's icon") << "F1.icon" << 1 << 0;
    QTest::newRow("hidden folder's icon") << "F2.icon" << 0 << 0;
    QTest::newRow("shown item's icon") << "I1.icon" << 1 << 0;
    QTest::newRow("hidden item's icon") << "I3.icon" << 0 << 0;
    QTest::newRow("folder's tag") << "F1.rowTag" << 0 << 0;
    QTest::newRow("item's tag") << "I1.rowTag" << 0 << 0;
    QTest::newRow("hidden folder opened") << "F2.expanded" << 1 << 0;
    QTest::newRow("hidden folder's parent") << "F2.parent" << 1 << 0;
    QTest::newRow("hidden item's parent") << "I3.parent" << 1 << 0;
    QTest::newRow("item's visible") << "I1.visible" << 0 << 0;
    QTest::newRow("folder's indentLevel") << "F1.indentLevel" << 0 << 0;
    QTest::newRow("folder's rowTop") << "F1.rowTop" << 0 << 0;
    // Every change to the title asks for an erasing refresh, and it is counted in both columns.
    QTest::newRow("title's text") << "T.text" << 1 << 1;
    QTest::newRow("title's expandable") << "T.expandable" << 1 << 1;
    QTest::newRow("title's expanded") << "T.expanded" << 1 << 1;
    QTest::newRow("title's container") << "T.container" << 1 << 1;
    QTest::newRow("hidden folder deselected") << "F2.deselect" << 1 << 0;
    QTest::newRow("hidden item selected, another deselected") << "I3.select" << 1 << 0;
    QTest::newRow("selected folder selected again") << "F2.select" << 0 << 0;
}

void TestSourceListRows::repaints() {
    QFETCH(QString, assignment);
    QFETCH(int, refreshes);
    QFETCH(int, erasing);
    CountingList list;
    DeepTree tree(&list);
    tree.T->setExpanded(true); // F1 and I1 shown; F1 stays closed, so F2, I2 and I3 are hidden
    tree.F2->setSelected(true);
    QVERIFY(tree.F1->visible());
    QVERIFY(tree.I1->visible());
    QVERIFY(!tree.F2->visible());
    QVERIFY(!tree.I3->visible());
    QImage icon(2, 2, QImage::Format_ARGB32);
    const QHash<QString, std::function<void()>> assignments = {
        {"F1.text", [&] { tree.F1->setText("x"); }},
        {"F2.text", [&] { tree.F2->setText("x"); }},
        {"I3.text", [&] { tree.I3->setText("x"); }},
        {"F1.icon", [&] { tree.F1->setIcon(icon); }},
        {"F2.icon", [&] { tree.F2->setIcon(icon); }},
        {"I1.icon", [&] { tree.I1->setIcon(icon); }},
        {"I3.icon", [&] { tree.I3->setIcon(icon); }},
        {"F1.rowTag", [&] { tree.F1->setRowTag(3); }},
        {"I1.rowTag", [&] { tree.I1->setRowTag(3); }},
        {"F2.expanded", [&] { tree.F2->setExpanded(true); }},
        {"F2.parent", [&] { tree.F2->setParent(tree.F1); }},
        {"I3.parent", [&] { tree.I3->setParent(tree.F2); }},
        {"I1.visible", [&] { tree.I1->setVisible(false); }},
        {"F1.indentLevel", [&] { tree.F1->setIndentLevel(4); }},
        {"F1.rowTop", [&] { tree.F1->setRowTop(4); }},
        {"T.text", [&] { tree.T->setText("x"); }},
        {"T.expandable", [&] { tree.T->setExpandable(false); }},
        {"T.expanded", [&] { tree.T->setExpanded(false); }},
        {"T.container", [&] { tree.T->setContainer(&list); }},
        {"F2.deselect", [&] { tree.F2->setSelected(false); }},
        {"I3.select", [&] { tree.I3->setSelected(true); }},
        {"F2.select", [&] { tree.F2->setSelected(true); }},
    };
    // Catches a name in repaints_data that has no lambda here, which QHash::value would otherwise
    // turn into an empty std::function.
    QVERIFY(assignments.contains(assignment));
    // Counting starts after the setup, so only the assignment's own requests are compared.
    list.resetCounts();
    assignments.value(assignment)();
    QCOMPARE(list.refreshes, refreshes);
    QCOMPARE(list.erasingRefreshes, erasing);
}

// Moving a shown row repaints both the list it leaves and the list it joins. I3 and F2 sit under
// closed folders and move without repainting either list.
void TestSourceListRows::movingARowToAnotherList() {
    CountingList first;
    CountingList second;
    DeepTree tree(&first);
    first.resetCounts();
    tree.I0->setContainer(&second); // shown: both lists repaint
    QCOMPARE(first.refreshes, 1);
    QCOMPARE(second.refreshes, 1);
    QCOMPARE(tree.I0->container(), &second);
    first.resetCounts();
    second.resetCounts();
    tree.I3->setContainer(&second); // hidden: neither does
    QCOMPARE(first.refreshes + second.refreshes, 0);
    tree.F2->setContainer(&second);
    QCOMPARE(first.refreshes + second.refreshes, 0);
    // TF is a top-level folder and so is shown, which is why its move repaints both lists, like
    // I0's.
    tree.TF->setContainer(&second);
    QCOMPARE(first.refreshes, 1);
    QCOMPARE(second.refreshes, 1);
}

// Selection is one slot for the whole tree. Selecting any row clears the previous one wherever it
// is, hidden rows included, and no refresh is still in progress once the calls return.
void TestSourceListRows::selectionIsUniqueAcrossTheTree() {
    SourceList list;
    DeepTree tree(&list);
    tree.I3->setSelected(true); // hidden under closed folders
    QVERIFY(tree.I3->selected());
    tree.ITF->setSelected(true);
    QVERIFY(!tree.I3->selected());
    QVERIFY(tree.ITF->selected());
    tree.F2->setSelected(true);
    QVERIFY(!tree.ITF->selected());
    tree.I0->setSelected(true);
    QVERIFY(!tree.F2->selected());
    QVERIFY(!list.refreshing);
    // Deselecting the only selected row leaves every row in the tree unselected.
    tree.I0->setSelected(false);
    for (bool flag : {tree.I0->selected(), tree.I1->selected(), tree.I2->selected(), tree.I3->selected(),
                      tree.ITF->selected(), tree.F1->selected(), tree.F2->selected(), tree.TF->selected()})
        QVERIFY(!flag);
}

void TestSourceListRows::selectingTheSelectedRowDoesNothing() {
    Sidebar sidebar(60);
    SampleRows rows(sidebar.list);
    sidebar.show();
    rows.extra->setSelected(true);
    const int scrolled = sidebar.scroller->value();
    QCOMPARE(scrolled, 80); // 120 + 20 - 60
    // Putting Extra partly above the view would make a real selection scroll. The unchanged
    // scroller and zero refreshes show that selecting an already selected row stops before
    // scrolling or repainting.
    rows.extra->rowTop = -30;
    sidebar.list->resetCounts();
    rows.extra->setSelected(true);
    QCOMPARE(sidebar.list->refreshes, 0);
    QCOMPARE(sidebar.scroller->value(), scrolled);
    rows.extra->setSelected(false); // deselecting never scrolls
    QCOMPARE(sidebar.scroller->value(), scrolled);
    // Deselecting is a real change, so it repaints once.
    QCOMPARE(sidebar.list->refreshes, 1);
}

// The view is 200 pixels tall with 20-pixel rows. A row whose bottom passes 200 scrolls down by
// the overflow (195 + 20 − 200 = 15). A row with a negative top scrolls up by that amount, −1
// included. With the list's scroller removed, nothing moves.
void TestSourceListRows::selectionScrollsIntoView_data() {
    QTest::addColumn<int>("rowTop");
    QTest::addColumn<bool>("withScroller");
    QTest::addColumn<int>("change");
    QTest::newRow("bottom edge on the list's bottom") << 180 << true << 0;
    QTest::newRow("partly below") << 195 << true << 15;
    QTest::newRow("partly above") << -12 << true << -12;
    QTest::newRow("not drawn by the last paint") << -1 << true << -1;
    QTest::newRow("at the top") << 0 << true << 0;
    QTest::newRow("below, without a scroller") << 195 << false << 0;
}

void TestSourceListRows::selectionScrollsIntoView() {
    QFETCH(int, rowTop);
    QFETCH(bool, withScroller);
    QFETCH(int, change);
    Sidebar sidebar(200);
    // Thirty rows overflow the 200-pixel view, so the scroller can start at 100.
    for (int i = 0; i < 30; ++i)
        sidebar.list->AddItem(QStringLiteral("Row %1").arg(i), QImage(), i);
    sidebar.show();
    sidebar.scroller->setValue(100);
    // Only the list's Scroller pointer is cleared. The fixture's scroller remains, so the checks
    // still read it, but selection can no longer move it.
    if (!withScroller)
        sidebar.list->Scroller = nullptr;
    auto* item = SampleRows::itemOf(sidebar.list->Item(10));
    item->rowTop = rowTop; // as if the last paint had put it there
    item->setSelected(true);
    QCOMPARE(sidebar.scroller->value(), 100 + change);
    QCOMPARE(sidebar.list->scrollY(), 100 + change);
}

// Child returns null for any index outside 0 to ListCount() − 1, including −1 and any index on a
// row with no children. ListCount counts only direct children, so the folder's items do not count
// toward the title.
void TestSourceListRows::childrenByIndex() {
    SourceList list;
    auto title = std::make_shared<SourceListTitle>(&list, QStringLiteral("t"), false);
    auto folder = std::make_shared<SourceListFolder>(&list, QStringLiteral("f"));
    QCOMPARE(title->ListCount(), 0);
    QCOMPARE(folder->ListCount(), 0);
    QCOMPARE(title->Child(0), nullptr);
    title->AddFolder(folder);
    folder->AddItem(QStringLiteral("a"), QImage(), QVariant());
    folder->AddItem(QStringLiteral("b"), QImage(), QVariant());
    QCOMPARE(title->Child(0), SourceListRowPtr(folder));
    QCOMPARE(title->Child(-1), nullptr);
    QCOMPARE(title->Child(1), nullptr);
    QCOMPARE(folder->Child(-1), nullptr);
    QCOMPARE(folder->Child(2), nullptr);
    // Items added to a folder are title-cased, so "b" reads back as "B".
    QCOMPARE(SampleRows::itemOf(folder->Child(1))->text(), QStringLiteral("B"));
    QCOMPARE(folder->parent(), SourceListRowPtr(title));
    QCOMPARE(SampleRows::itemOf(folder->Child(1))->parent(), SourceListRowPtr(folder));
    // Rows is the child array itself.
    folder->Rows().pop_back();
    QCOMPARE(folder->ListCount(), 1);
    // The inserting operations of rows accept their arguments and do nothing.
    title->InsertItem(QStringLiteral("x"), 0, QImage(), QVariant());
    title->InsertFolder(QStringLiteral("x"), 0, 0, false);
    folder->InsertItem(QStringLiteral("x"), 0, QImage(), QVariant());
    folder->InsertFolder(QStringLiteral("x"), 0, 0, false);
    QCOMPARE(title->ListCount(), 1);
    QCOMPARE(folder->ListCount(), 1);
}

// With row height 20 and no default set, icon() returns a fresh 16×16 image on each call
// (different cache keys), and a folder's fallback equals it pixel for pixel. Once defaults are
// set, rows without their own icon return those exact images, and a row's own icon takes
// precedence over the default.
void TestSourceListRows::icons() {
    SourceList list;
    list.setRowHeight(20);
    DeepTree tree(&list);
    const QImage first = tree.I1->icon();
    QCOMPARE(first.size(), QSize(16, 16));
    QVERIFY(first.cacheKey() != tree.I1->icon().cacheKey());
    QCOMPARE(tree.F1->icon(), first);
    QImage folderIcon(3, 3, QImage::Format_ARGB32);
    folderIcon.fill(Qt::yellow);
    QImage itemIcon(3, 3, QImage::Format_ARGB32);
    itemIcon.fill(Qt::cyan);
    list.setDefaultFolderIcon(folderIcon);
    list.setDefaultItemIcon(itemIcon);
    QCOMPARE(tree.F1->icon().cacheKey(), folderIcon.cacheKey());
    QCOMPARE(tree.I1->icon().cacheKey(), itemIcon.cacheKey());
    QImage own(3, 3, QImage::Format_ARGB32);
    own.fill(Qt::red);
    tree.I1->setIcon(own);
    tree.F1->setIcon(own);
    QCOMPARE(tree.I1->icon().cacheKey(), own.cacheKey());
    QCOMPARE(tree.F1->icon().cacheKey(), own.cacheKey());
}

// A title built with a null list from a file path has empty text, is not expandable and has no
// DisclosureArrow. Rows under it, and a folder with no list, still keep their own selection and
// expansion state, and an item with no list returns a null icon.
void TestSourceListRows::rowsWithoutAList() {
    auto title = std::make_shared<SourceListTitle>(nullptr, QFileInfo(QStringLiteral("/tmp/anything")));
    QCOMPARE(title->container(), nullptr);
    QCOMPARE(title->text(), QString());
    QCOMPARE(title->expandable(), false);
    QCOMPARE(title->DisclosureArrow, nullptr);
    title->AddItem(QStringLiteral("a"), QImage(), QVariant());
    auto* item = SampleRows::itemOf(title->Child(0));
    QCOMPARE(item->container(), nullptr);
    QVERIFY(item->icon().isNull());
    item->setSelected(true);
    QVERIFY(item->selected());
    auto folder = std::make_shared<SourceListFolder>(nullptr, QStringLiteral("f"));
    folder->AddItem(QStringLiteral("b"), QImage(), QVariant());
    folder->setSelected(true);
    folder->setExpanded(true);
    QVERIFY(folder->selected());
}

// The shared_ptr keeps F1 alive after its list is destroyed. container() and parent() then read
// null, yet writes still work, it keeps its two children F2 and I2, and with no parent it reports
// level 1.
void TestSourceListRows::rowsOutlivingTheirList() {
    std::shared_ptr<SourceListFolder> kept;
    {
        SourceList list;
        DeepTree tree(&list);
        kept = tree.F1;
    }
    QCOMPARE(kept->container(), nullptr);
    kept->setText(QStringLiteral("still here"));
    kept->setSelected(true);
    QCOMPARE(kept->parent(), nullptr); // the title went with its list
    QCOMPARE(kept->indentLevel(), 1);
    QCOMPARE(kept->ListCount(), 2);
}

// The moc output included below supplies the meta-object code for the Q_OBJECT class declared in
// this .cpp file.
VEMO_QT_TEST_MAIN(TestSourceListRows)
#include "tst_sourcelistrows.moc"
