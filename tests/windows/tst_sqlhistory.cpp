// The SQL history drawer on its own: the feed's rows newest first with their count, search, reuse
// of an entry and its placement. Its place at the main window is tested with the main window.
#include "TestSupport.h"

#include "controls/PillButton.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mCodebaseStd.h"
#include "platform/ListBox.h"
#include "windows/wSQLHistory.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

// The slots run in the order declared, and Qt Test calls cleanup() after each of them and after
// each data row, so every test starts with no drawer.
class TestSQLHistory : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void cleanup();
    void feedInsertsAtTheTop();
    void textsRecordedBeforeTheDrawerOpensShowWhenItDoes();
    void recordingOpensNoDrawer();
    void search_data();
    void search();
    void searchFieldLimit();
    void secondSearchReplacesTheOneUnderWay();
    void searchOfALongHistoryGoesOnWhileRowsArrive();
    void closingTheDrawerEndsItsSearch();
    void doubleClickReusesEntry_data();
    void doubleClickReusesEntry();
    void placementOnlyOffTheMacCode_data();
    void placementOnlyOffTheMacCode();
};

namespace {
// Each of these helpers goes through instance(), and recordingOpensNoDrawer relies on that call
// handing back a drawer even after the earlier one was destroyed.
platform::ListBox* historyList() {
    return wSQLHistory::instance()->findChild<platform::ListBox*>("lstSQLHistory");
}

QString rowCountText() {
    return wSQLHistory::instance()->findChild<QLabel*>("sttRows")->text();
}

QStringList rowTexts() {
    return wSQLHistory::instance()->texts();
}

// Scans every index from 0 to ListCount() - 1, so the rows come back ascending; with the long
// histories below, each call walks all 300000 rows.
QList<int> selectedRows() {
    QList<int> rows;
    for (int row = 0; row < historyList()->ListCount(); ++row)
        if (historyList()->Selected(row))
            rows << row;
    return rows;
}

} // namespace

// Deleting what existing() returns removes any drawer a test left open, so the next test begins
// without one.
void TestSQLHistory::cleanup() {
    delete wSQLHistory::existing();
}

// Equal texts are kept as separate rows, and an empty text still takes a row: the count goes from
// 3 to 4 and the top cell is empty.
void TestSQLHistory::feedInsertsAtTheTop() {
    testsupport::Sandbox box;
    QVERIFY(wSQLHistory::instance()->findChild<QLabel*>("sttRows")->text().isEmpty());
    mCodebaseStd::sUpdateSQLHistory("SELECT * FROM user_tables");
    QCOMPARE(rowTexts(), QStringList{"SELECT * FROM user_tables"});
    QCOMPARE(rowCountText(), QString("1 Rows"));
    // The line breaks stay inside one row, because the whole text is compared as a single entry.
    const QString multiLine = "select 1\nfrom dual;\n-- end";
    mCodebaseStd::sUpdateSQLHistory(multiLine);
    mCodebaseStd::sUpdateSQLHistory("SELECT * FROM user_tables");
    QCOMPARE(rowTexts(), QStringList({"SELECT * FROM user_tables", multiLine, "SELECT * FROM user_tables"}));
    QCOMPARE(rowCountText(), QString("3 Rows"));
    mCodebaseStd::sUpdateSQLHistory("");
    QCOMPARE(historyList()->Cell(0, 0), QString());
    QCOMPARE(rowCountText(), QString("4 Rows"));
}

// No drawer exists until rowTexts() first asks for one, yet the two texts recorded earlier show
// newest first; the third lands on top of the open drawer.
void TestSQLHistory::textsRecordedBeforeTheDrawerOpensShowWhenItDoes() {
    testsupport::Sandbox box;
    mCodebaseStd::sUpdateSQLHistory("select 1");
    mCodebaseStd::sUpdateSQLHistory("select 2");
    QCOMPARE(rowTexts(), QStringList({"select 2", "select 1"}));
    QCOMPARE(rowCountText(), QString("2 Rows"));
    mCodebaseStd::sUpdateSQLHistory("select 3");
    QCOMPARE(rowTexts(), QStringList({"select 3", "select 2", "select 1"}));
}

void TestSQLHistory::recordingOpensNoDrawer() {
    testsupport::Sandbox box;
    // The drawer is destroyed only on a later turn of the event loop, so the check waits for
    // existing() to turn null.
    wSQLHistory::instance()->close();
    QTRY_VERIFY(!wSQLHistory::existing());
    // Recording without a drawer must not create one, so existing() is still null right after it.
    mCodebaseStd::sUpdateSQLHistory("select 2");
    QVERIFY(!wSQLHistory::existing());
    // The rows of a closed drawer went with it; what was recorded since shows in the next one.
    QCOMPARE(rowTexts(), QStringList{"select 2"});
    QCOMPARE(rowCountText(), QString("1 Rows"));
}

// Indices count from the top row. Worked example: "SELECT" matches rows 0, 1 and 3 without regard
// to case, and the single-selection list ends on 3. "emp" matches rows 0 and 2, so it ends on 2.
void TestSQLHistory::search_data() {
    QTest::addColumn<QStringList>("rows"); // top first
    QTest::addColumn<QList<int>>("selectedBefore");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("selectedAfter"); // a single-selection list keeps the last match
    // The rows hold dot, star, brackets, dollar, plus, caret and backslash, so each search below
    // shows that the text is matched literally and not as a pattern; "^select" and ".*" match
    // nothing.
    const QStringList rows{"SELECT * FROM EMP", "select count(*) from dept", "DELETE FROM emp WHERE x = '$1'",
                           "select a.b from [t] where c like 'x%' escape '\\'", "update t set a = b + 1"};
    QTest::newRow("empty search clears") << rows << QList<int>{1, 3} << "" << QList<int>{};
    QTest::newRow("no match keeps the selection")
        << rows << QList<int>{2} << "nothing like it" << QList<int>{2};
    QTest::newRow("small letters find capitals") << rows << QList<int>{} << "emp" << QList<int>{2};
    QTest::newRow("capitals find small letters") << rows << QList<int>{} << "SELECT" << QList<int>{3};
    QTest::newRow("a match takes the selection") << rows << QList<int>{4} << "dept" << QList<int>{1};
    QTest::newRow("brackets and star") << rows << QList<int>{} << "count(*)" << QList<int>{1};
    QTest::newRow("dot star is not a pattern") << rows << QList<int>{} << ".*" << QList<int>{};
    QTest::newRow("open bracket") << rows << QList<int>{} << "[t" << QList<int>{3};
    QTest::newRow("backslash") << rows << QList<int>{} << "'\\'" << QList<int>{3};
    QTest::newRow("dollar") << rows << QList<int>{} << "$1" << QList<int>{2};
    QTest::newRow("plus") << rows << QList<int>{} << "b + 1" << QList<int>{4};
    QTest::newRow("caret") << rows << QList<int>{} << "^select" << QList<int>{};
    // No row holds two blanks side by side, while every row holds one, so " " ends on the last
    // row, 4.
    QTest::newRow("blanks are searched for") << rows << QList<int>{} << "  " << QList<int>{};
    QTest::newRow("one blank") << rows << QList<int>{} << " " << QList<int>{4};
}

void TestSQLHistory::search() {
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, selectedBefore);
    QFETCH(QString, search);
    QFETCH(QList<int>, selectedAfter);
    testsupport::Sandbox box;
    // The texts are recorded from last to first, so with newest on top the drawer shows them in
    // the order of rows.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        mCodebaseStd::sUpdateSQLHistory(*it);
    QCOMPARE(rowTexts(), rows);
    for (int row : selectedBefore)
        historyList()->setSelected(row, true);
    wSQLHistory::instance()->findChild<QLineEdit*>("edtFilter")->setText(search);
    // Pressing the pill starts the search with the text already in the filter field.
    wSQLHistory::instance()->findChild<PillButton*>("pilSearch")->ButtonAction();
    // The search goes on over turns of the event loop: its outcome is there once it has ended.
    auto* searching = wSQLHistory::instance()->findChild<QTimer*>("searching");
    QVERIFY(searching);
    // A timer named "searching" stays active while the search runs; the wait allows it up to 30000
    // ms.
    QTRY_VERIFY_WITH_TIMEOUT(!searching->isActive(), 30000);
    QCOMPARE(selectedRows(), selectedAfter);
    // The search only changes the selection; the rows and their count stay as they were.
    QCOMPARE(rowTexts(), rows);
    QCOMPARE(rowCountText(), QString::number(rows.size()) + " Rows");
}

namespace {
// A history long enough that its search takes many turns of the event loop: the oldest entry,
// shown last, holds "first", the newest "second".
void recordLongHistory(int entries) {
    // Records 1 + (entries - 2) + 1 = entries texts. With 300000 of them, "second" is row 0 and
    // "first" is row 299999.
    mCodebaseStd::sUpdateSQLHistory("select 'first' from dual");
    for (int n = 1; n < entries - 1; ++n)
        mCodebaseStd::sUpdateSQLHistory("select " + QString::number(n) + " from a_table_of_the_history");
    mCodebaseStd::sUpdateSQLHistory("select 'second' from dual");
}

void searchFor(const QString& text) {
    wSQLHistory::instance()->findChild<QLineEdit*>("edtFilter")->setText(text);
    wSQLHistory::instance()->findChild<PillButton*>("pilSearch")->ButtonAction();
}
} // namespace

// A search asked for while another goes on replaces it: the first one selects nothing after it.
void TestSQLHistory::secondSearchReplacesTheOneUnderWay() {
    testsupport::Sandbox box;
    constexpr int kEntries = 300000;
    recordLongHistory(kEntries);
    QCOMPARE(historyList()->ListCount(), kEntries);
    QTimer::singleShot(0, [] { searchFor("second"); });
    searchFor("first");
    auto* searching = wSQLHistory::instance()->findChild<QTimer*>("searching");
    QVERIFY(searching);
    QTRY_VERIFY(!searching->isActive());
    QCOMPARE(selectedRows(), QList<int>{0});
}

// Rows recorded during a search go on top; the search still looks at every row it began with.
void TestSQLHistory::searchOfALongHistoryGoesOnWhileRowsArrive() {
    testsupport::Sandbox box;
    constexpr int kEntries = 300000;
    recordLongHistory(kEntries);
    // The new text arrives on the first turn of the search. It does not contain "'first' from
    // dual", and it pushes the oldest entry from row 299999 down to row 300000, which is kEntries.
    QTimer::singleShot(0, [] { mCodebaseStd::sUpdateSQLHistory("select 'first' from later"); });
    searchFor("'first' from dual");
    QTRY_COMPARE(selectedRows(), QList<int>{kEntries});
    QCOMPARE(rowTexts().first(), QString("select 'first' from later"));
}

void TestSQLHistory::closingTheDrawerEndsItsSearch() {
    testsupport::Sandbox box;
    recordLongHistory(300000);
    // The QPointer turns null once the drawer is destroyed. Giving the drawer as the single shot's
    // context drops the call if the drawer is already gone.
    QPointer<wSQLHistory> drawer = wSQLHistory::instance();
    QTimer::singleShot(0, drawer, [drawer] { drawer->close(); });
    searchFor("'first' from dual");
    QTRY_VERIFY(!drawer);
    // A text recorded after the close shows at the top of a new drawer, and no leftover search of
    // the old one gets in its way.
    mCodebaseStd::sUpdateSQLHistory("recorded afterwards");
    QCOMPARE(wSQLHistory::instance()->texts().first(), QString("recorded afterwards"));
}

void TestSQLHistory::searchFieldLimit() {
    testsupport::Sandbox box;
    auto* filter = wSQLHistory::instance()->findChild<QLineEdit*>("edtFilter");
    // keyClicks types each of the 35 characters, so the field's limit of 30 drops the last 5.
    QTest::keyClicks(filter, QString(35, 'a'));
    QCOMPARE(filter->text(), QString(30, 'a'));
}

void TestSQLHistory::doubleClickReusesEntry_data() {
    QTest::addColumn<int>("row"); // -1: below the last row
    QTest::addColumn<QString>("expected");
    QTest::newRow("second row") << 1 << "select 'b' from dual";
    QTest::newRow("first row") << 0 << "select 'c' from dual";
    QTest::newRow("no row selected") << -1 << "";
}

void TestSQLHistory::doubleClickReusesEntry() {
    QFETCH(int, row);
    QFETCH(QString, expected);
    testsupport::Sandbox box;
    // Recorded a, b, c, they show c, b, a, so row 1 holds 'b' and row 0 holds 'c'.
    for (const char* text : {"select 'a' from dual", "select 'b' from dual", "select 'c' from dual"})
        mCodebaseStd::sUpdateSQLHistory(text);
    wSQLHistory::instance()->show();
    QVERIFY(QTest::qWaitForWindowExposed(wSQLHistory::instance()));
    QSignalSpy chosen(wSQLHistory::instance(), &wSQLHistory::EntryChosen);
    platform::ListBox* list = historyList();
    // A 200-pixel-high list leaves room under three rows; the -1 case double-clicks 10 pixels in
    // and 5 pixels above the bottom of the viewport, where no row is.
    list->resize(600, 200);
    const QPoint where = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                                  : QPoint(10, list->viewport()->height() - 5);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    // Even a double-click on no row puts text on the clipboard and sends EntryChosen once, with an
    // empty string, and reusing an entry adds no row.
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0][0].toString(), expected);
    QCOMPARE(list->ListCount(), 3);
}

void TestSQLHistory::placementOnlyOffTheMacCode_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("storedRows");
    QTest::newRow("M stores nothing") << "M" << 0;
    QTest::newRow("L stores its placement") << "L" << 1;
}

void TestSQLHistory::placementOnlyOffTheMacCode() {
    QFETCH(QString, platform);
    QFETCH(int, storedRows);
    testsupport::Sandbox box;
    // The cache database must exist before a placement can be stored in it or fetched from it.
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    mCodeBaseGlv::SETpPlatform(platform);
    wSQLHistory::instance()->close();
    QTRY_VERIFY(!wSQLHistory::existing());
    auto rows = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllWindowSettings();
    // The fetch can return no result set when nothing is stored, and that counts as 0 rows.
    QCOMPARE(rows ? rows->recordCount() : 0, storedRows);
    if (storedRows)
        QCOMPARE(rows->idxField(1).toString(), QString("wSQLHistory"));
    QVERIFY(box.dialogs.entries.isEmpty());
}

VEMO_TEST_MAIN(TestSQLHistory)
#include "tst_sqlhistory.moc"
