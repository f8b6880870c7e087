// The object detail window's placement: kept only under a platform code other than "M", with the
// secondary windows' bounds, and its design size whatever was stored; its list's look; both detail
// windows as windows to assistive technology.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "mainwindow/wDetail.h"
#include "mainwindow/wResultsDetail.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"

#include <QAccessible>
#include <QPushButton>

class TestDetailWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Each row sets the platform code and an optional stored placement, then gives what the shown
    // window must report and what closing leaves in the cache; the two lists share the order
    // height, width, left, top, transparency.
    void placement_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QList<int>>("stored"); // height, width, left, top, transparency; empty: none
        QTest::addColumn<QPoint>("shownAt");
        QTest::addColumn<int>("opacity");
        QTest::addColumn<bool>("closeShown");
        QTest::addColumn<QList<int>>("storedAfter"); // what closing stores; empty: nothing
        // Under "M" nothing is read and closing writes no row, so the cache stays empty.
        QTest::newRow("M: default place, nothing stored")
            << "M" << QList<int>{} << QPoint(-1, -1) << 100 << true << QList<int>{};
        // The stored row is neither applied nor rewritten: the window opens at its default place
        // and the row read back after the close is unchanged.
        QTest::newRow("M ignores a stored placement")
            << "M" << QList<int>{700, 900, 200, 300, 50} << QPoint(-1, -1) << 100 << true
            << QList<int>{700, 900, 200, 300, 50};
        // Left 5 is raised to 20 and top 30 to 60. The stored 900 by 700 is dropped for the design
        // size, so closing stores height 500.
        QTest::newRow("L: small left and top raised, transparency 0 as 100")
            << "L" << QList<int>{900, 700, 5, 30, 0} << QPoint(20, 60) << 100 << false
            << QList<int>{500, 700, 20, 60, 100};
        // An opacity of 11 is applied while open, but closing stores 100 rather than the 11 that
        // was read.
        QTest::newRow("L: transparency 11 kept") << "L" << QList<int>{500, 700, 20, 60, 11} << QPoint(20, 60)
                                                 << 11 << false << QList<int>{500, 700, 20, 60, 100};
        // Left -40 and top -10 are both clamped to 0.
        QTest::newRow("L: negative positions brought onto the screen")
            << "L" << QList<int>{500, 700, -40, -10, 80} << QPoint(0, 0) << 80 << false
            << QList<int>{500, 700, 0, 0, 100};
    }
    void placement() {
        QFETCH(QString, platform);
        QFETCH(QList<int>, stored);
        QFETCH(QPoint, shownAt);
        QFETCH(int, opacity);
        QFETCH(bool, closeShown);
        QFETCH(QList<int>, storedAfter);
        testsupport::Sandbox box;
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        // The platform and stored row must be in place before instance() builds the window, since
        // placement is applied when it is shown.
        mCodeBaseGlv::SETpPlatform(platform);
        if (!stored.isEmpty())
            mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition(
                "wDetail", {stored[0], stored[1], stored[2], stored[3], stored[4]});
        QPointer<wDetail> window = wDetail::instance();
        QVERIFY(window->isVisible());
        // 700 wide by 500 high in every row, whatever size was stored.
        QCOMPARE(window->size(), QSize(700, 500));
        // (-1, -1) marks rows whose position is not checked.
        if (shownAt != QPoint(-1, -1))
            QCOMPARE(window->pos(), shownAt);
        // Opacity is a fraction from 0 to 1; rounding the percent keeps 0.11 comparing equal to
        // 11.
        QCOMPARE(qRound(window->windowOpacity() * 100), opacity);
        // The close button shows only under "M".
        QCOMPARE(window->btnClose->isVisibleTo(window), closeShown);

        window->close();
        // The window is deleted after closing; QTRY_VERIFY runs the event loop until the QPointer
        // goes null, which also lets closing write its row first.
        QTRY_VERIFY(!window);
        auto rows = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllWindowSettings();
        // A null result counts as no rows; otherwise exactly one row is expected.
        QCOMPARE(rows ? rows->recordCount() : 0, storedAfter.isEmpty() ? 0 : 1);
        if (!storedAfter.isEmpty()) {
            QList<int> values;
            // Fields 2 to 6 hold the five values in the row's order; fields 0 and 1 are not
            // compared.
            for (int field = 2; field <= 6; ++field)
                values << rows->idxField(field).toInt();
            QCOMPARE(values, storedAfter);
        }
        QVERIFY(box.dialogs.entries.isEmpty());
    }
    // Its list: the small system font, rows that can be dragged out and reordered.
    void detailList() {
        testsupport::Sandbox box;
        QPointer<wDetail> window = wDetail::instance();
        platform::ListBox* list = window->lstDetail;
        // Point size and family are compared rather than the whole QFont.
        QCOMPARE(list->font().pointSizeF(), platform::smallSystemFont().pointSizeF());
        QCOMPARE(list->font().family(), platform::smallSystemFont().family());
        QVERIFY(list->EnableDrag());
        QVERIFY(list->EnableDragReorder());
        window->close();
        QTRY_VERIFY(!window);
    }
    // Both detail windows are windows to assistive technology, as the main window is.
    void accessibleAsWindows() {
        testsupport::Sandbox box;
        // QPointer entries turn null as each window is deleted after its close.
        QPointer<QWidget> windows[] = {wDetail::instance(), wResultsDetail::instance()};
        for (QWidget* window : windows) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::Window);
            // The accessible name must match the window title.
            QCOMPARE(accessible->text(QAccessible::Name), window->windowTitle());
            window->close();
        }
        QTRY_VERIFY(!windows[0] && !windows[1]);
    }
};

VEMO_TEST_MAIN(TestDetailWindow)
#include "tst_detailwindow.moc"
