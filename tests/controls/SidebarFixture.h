#pragma once

// A small window holding a source list and its scroll bar with the main window's design values,
// shared by the source list's tests.

#include "controls/SourceList.h"
#include "controls/SourceListDivider.h"
#include "controls/SourceListFolder.h"
#include "controls/SourceListItem.h"
#include "controls/SourceListScroller.h"
#include "controls/SourceListTitle.h"
#include "platform/EdgeLocks.h"
#include "platform/SystemQueries.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <memory>

// A source list that counts its repaint requests.
class CountingList : public SourceList {
  public:
    using SourceList::getDragItemForRow;
    using SourceList::SourceList;
    int refreshes = 0;
    int erasingRefreshes = 0;
    void Refresh(bool erase) override {
        ++refreshes;
        if (erase)
            ++erasingRefreshes;
        SourceList::Refresh(erase);
    }
    void resetCounts() { refreshes = erasingRefreshes = 0; }
};

// The list's window; it notes the keys that the list leaves unhandled.
class SidebarWindow : public QWidget {
  public:
    int unhandledKeys = 0;

  protected:
    void keyPressEvent(QKeyEvent*) override { ++unhandledKeys; }
};

struct Sidebar {
    static constexpr int ListWidth = 224;

    SidebarWindow window;
    CountingList* list;
    SourceListScroller* scroller;

    explicit Sidebar(int listHeight = 454) {
        window.resize(ListWidth + 40, listHeight + 28);
        list = new CountingList(&window);
        list->setObjectName(QStringLiteral("qlistMain"));
        platform::placeLocked(list, QRect(20, 14, ListWidth, listHeight),
                              platform::LockLeft | platform::LockTop | platform::LockBottom);
        scroller = new SourceListScroller(list);
        scroller->setObjectName(QStringLiteral("SourceListScroller1"));
        scroller->setGeometry(ListWidth - 16, 167, 16, 100);
        scroller->setRange(0, 0);
        scroller->setValue(0);
        scroller->setSingleStep(1);
        scroller->setPageStep(20);
        scroller->setTracking(true);
        scroller->setFocusPolicy(Qt::NoFocus);
        list->setRowHeight(20);
        list->setMargin(10);
        list->setIndentAmount(12);
        list->setFont(QStringLiteral("SmallSystem"));
        list->setTextSize(0);
        list->refreshing = false;
    }

    // Shows the window, active unless told otherwise.
    void show(bool active = true) {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (active) {
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        list->setFocus();
    }

    QImage image() const { return list->grab().toImage(); }

    // Presses and releases with the list's own coordinates.
    void press(int y, int x = 100) { QTest::mousePress(list, Qt::LeftButton, {}, QPoint(x, y)); }
    void release(int y, int x = 100) { QTest::mouseRelease(list, Qt::LeftButton, {}, QPoint(x, y)); }
    void click(int y, int x = 100) {
        press(y, x);
        release(y, x);
    }
    void key(Qt::Key k) { QTest::keyClick(list, k); }
    // Whether the list accepted the turn.
    bool wheel(int notches) {
        QWheelEvent turn(QPointF(50, 50), list->mapToGlobal(QPointF(50, 50)), QPoint(),
                         QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &turn);
        return turn.isAccepted();
    }
};

// Builds: "DATABASES" (title, not expandable) holding the open folder "Oracle" with the items
// "Overview" and "Query", and the closed folder "SQLite" with one item; then a divider and a
// top-level item "Extra". Row tops: title 0, Oracle 20, Overview 40, Query 60, SQLite 80,
// divider 100, Extra 120.
struct SampleRows {
    std::shared_ptr<SourceListTitle> title;
    std::shared_ptr<SourceListFolder> oracle;
    std::shared_ptr<SourceListFolder> sqlite;
    SourceListItem* overview = nullptr;
    SourceListItem* query = nullptr;
    SourceListItem* sqliteItem = nullptr;
    SourceListItem* extra = nullptr;

    explicit SampleRows(SourceList* list) {
        title = std::make_shared<SourceListTitle>(list, QStringLiteral("Databases"), false);
        oracle = std::make_shared<SourceListFolder>(list, QStringLiteral("Oracle"));
        sqlite = std::make_shared<SourceListFolder>(list, QStringLiteral("SQLite"));
        list->AddTitle(title);
        title->AddFolder(oracle);
        title->AddFolder(sqlite);
        oracle->AddItem(QStringLiteral("Overview"), QImage(), QStringLiteral("Oracle"));
        oracle->AddItem(QStringLiteral("Query"), QImage(), QStringLiteral("Oracle"));
        sqlite->AddItem(QStringLiteral("Overview"), QImage(), QStringLiteral("SQLite"));
        list->AddDivider();
        list->AddItem(QStringLiteral("Extra"), QImage(), QVariant());
        oracle->setExpanded(true);
        overview = itemOf(oracle->Child(0));
        query = itemOf(oracle->Child(1));
        sqliteItem = itemOf(sqlite->Child(0));
        extra = itemOf(list->Item(list->ListCount() - 1));
    }
    static SourceListItem* itemOf(const SourceListRowPtr& row) {
        return dynamic_cast<SourceListItem*>(row.get());
    }
};

// Sets the desktop's double-click interval and a tick clock the test moves by hand.
struct ManualClock {
    int32_t now = 1000;
    int previousInterval;
    explicit ManualClock(int intervalMilliseconds = 500) {
        previousInterval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(intervalMilliseconds);
        platform::setTickSource([this] { return now; });
    }
    ~ManualClock() {
        platform::setTickSource({});
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(previousInterval);
    }
};
