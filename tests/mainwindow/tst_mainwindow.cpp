// The main window's controls, their places and how they follow the window's size; the zoom; the
// choice of a database kind and task in the sidebar; the stored-server and script popups.
#include "MainControls.h"
#include "TestSupport.h"
#include "WorkWait.h"

#include "controls/SourceList.h"
#include "controls/SourceListDivider.h"
#include "controls/SourceListFolder.h"
#include "controls/SourceListItem.h"
#include "controls/SourceListTitle.h"
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/Shapes.h"
#include "platform/TabPanel.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Per-case setup: a sandbox, a cache database made before the window is built, and the window from
// wMain::instance() with its first layout pass done. box is declared first, so it is constructed
// before the window and destroyed after the destructor body has deleted it.
struct Fixture {
    testsupport::Sandbox box;
    wMain* w;
    Fixture() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        QCoreApplication::processEvents();
    }
    ~Fixture() {
        // Both connect flags are reset before the window goes, so a session marked open by one
        // case cannot leak into the next.
        mCodeBaseRdb_Oracle::SETpDBOracleConnectStatus_1(false);
        mCodeBaseRdb_SQLite::SETpDBSQLiteConnectStatus(false);
        delete w;
    }
    // Shows the page and tabs a control lies on, so that its containers are laid out.
    void reveal(int page, int queryTab, int resultsTab) {
        ui(w).pagPanel1()->show();
        if (page >= 0)
            ui(w).pagPanel1()->setCurrentIndex(page);
        if (queryTab >= 0)
            ui(w).tabQR()->setValue(queryTab);
        if (resultsTab >= 0)
            ui(w).tabRT()->setValue(resultsTab);
        QCoreApplication::processEvents();
    }
    // A non-negative index picks one radio button of the group with that name through
    // testsupport::radio. Otherwise this returns the first child of the central widget with the
    // name, or null if there is none.
    QWidget* control(const QString& name, int index) const {
        if (index >= 0)
            return testsupport::radio(w, name, index);
        return w->centralWidget()->findChild<QWidget*>(name);
    }
    // Maps the control's origin into central-widget coordinates, so controls nested in pages and
    // tabs compare against one frame.
    QRect placeOf(QWidget* c) const { return QRect(c->mapTo(w->centralWidget(), QPoint(0, 0)), c->size()); }
    // Resizes relative to the current content size rather than to an absolute one, then processes
    // events so the layout follows before anything is measured.
    void resizeContentBy(int dw, int dh) {
        const QSize now = w->centralWidget()->size();
        w->setContentSize(now.width() + dw, now.height() + dh);
        QCoreApplication::processEvents();
    }
};

// Returns the status lamp's fill as #rrggbb. The cases below expect #ff0000 when no session is
// open and #66ff66 when one is kept.
QString colourOf(const wMain* w) {
    return ui(w).dbStat1()->FillColor().name();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void controlsAtTheirDesignPlaces_data();
    void controlsAtTheirDesignPlaces();
    void controlsFollowTheWindowSize_data();
    void controlsFollowTheWindowSize();
    void startState();
    void sidebarRows();
    void zoomInAndOutAlsoAfterResize();
    void taskSelection_data();
    void taskSelection();
    void choosingTheOtherKindDisconnects_data();
    void choosingTheOtherKindDisconnects();
    void serverPopup_data();
    void serverPopup();
    void scriptPopupLoadsTheEditor();
    void popupsRefillWithNoRowChosen();
    void hiddenFieldsKeepLongTextsSetByCode();
};

// Each row gives a control, a radio index or -1, its expected rectangle in central-widget
// coordinates at the design size, and the page and tabs to reveal first.
void TestMainWindow::controlsAtTheirDesignPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QList<int>>("reveal"); // page, query tab, results tab
    const QList<int> none{-1, -1, -1};
    const QList<int> oracle{0, -1, -1};
    const QList<int> queryTab{1, 0, -1};
    const QList<int> columnsTab{1, 1, 0};
    const QList<int> textTab{1, 1, 1};
    const QList<int> sqlite{3, -1, -1};
    auto row = [](const char* name, int index, int l, int t, int w, int h, const QList<int>& on) {
        // Rows are named "%s %d", so radio buttons that share a name, such as rbFetch 0 and
        // rbFetch 1, still get distinct row names.
        QTest::addRow("%s %d", name, index) << QString(name) << index << QRect(l, t, w, h) << on;
    };
    row("rndPage", -1, 256, 14, 748, 559, none);
    row("pagPanel1", -1, 264, 24, 732, 541, oracle);
    row("rndRect1", -1, 451, 33, 359, 91, oracle);
    row("lstVersion", -1, 459, 43, 343, 74, oracle);
    row("lstTables", -1, 275, 65, 164, 483, oracle);
    row("lstSequences", -1, 822, 33, 164, 91, oracle);
    row("lstViews", -1, 822, 388, 164, 160, oracle);
    row("lstColumns", -1, 451, 388, 359, 160, oracle);
    row("rbFetch", 0, 275, 33, 53, 20, oracle);
    row("rbFetch", 1, 335, 33, 53, 20, oracle);
    row("lstTriggers", -1, 822, 136, 164, 240, oracle);
    row("lstIndexes", -1, 451, 136, 359, 240, oracle);
    row("tabQR", -1, 275, 30, 710, 524, queryTab);
    row("pilExecute", -1, 877, 524, 100, 18, queryTab);
    row("pilCommit", -1, 765, 524, 100, 18, queryTab);
    row("pilRollback", -1, 653, 524, 100, 18, queryTab);
    row("chkExplain", -1, 598, 66, 87, 20, queryTab);
    row("rbExport", 2, 387, 523, 43, 20, columnsTab);
    row("rbExport", 1, 335, 523, 43, 20, columnsTab);
    row("rbExport", 0, 283, 523, 43, 20, columnsTab);
    row("tabRT", -1, 289, 68, 682, 443, columnsTab);
    row("lstResults", -1, 296, 128, 669, 378, columnsTab);
    row("rbResults", 0, 296, 96, 134, 20, columnsTab);
    row("rbResults", 1, 440, 96, 152, 20, columnsTab);
    row("bbFontSizeList", -1, 911, 96, 54, 20, columnsTab);
    row("bbFontTypeList", -1, 696, 96, 203, 20, columnsTab);
    row("chkHoverbox", -1, 608, 96, 76, 20, columnsTab);
    row("edtResultsText", -1, 296, 103, 667, 400, textTab);
    row("edtQuery", -1, 283, 98, 694, 414, queryTab);
    row("chkColour", -1, 465, 524, 59, 20, queryTab);
    row("bbFontSize", -1, 923, 66, 54, 20, queryTab);
    row("bbFontType", -1, 708, 66, 203, 20, queryTab);
    row("chkBold", -1, 406, 524, 47, 20, queryTab);
    row("chkCap", -1, 346, 524, 48, 20, queryTab);
    row("StaticText2", -1, 283, 524, 59, 20, queryTab);
    row("popupSCRIPTS", -1, 331, 66, 255, 20, queryTab);
    row("StaticText1", -1, 283, 66, 40, 20, queryTab);
    row("lstTables2", -1, 278, 39, 202, 515, sqlite);
    row("lstIndexes2", -1, 781, 39, 202, 515, sqlite);
    row("lstColumns2", -1, 492, 39, 277, 515, sqlite);
    row("slideTransparency", -1, 891, 586, 113, 16, none);
    row("qlistMain", -1, 20, 14, 224, 454, none);
    row("sttInfo", -1, 296, 582, 569, 20, none);
    row("proBar1", -1, 20, 582, 224, 20, none);
    // These connection fields are hidden at start, as startState checks, yet each still has a
    // fixed place.
    row("edtIPAddress", -1, 331, 831, 22, 22, none);
    row("edtPort", -1, 367, 831, 22, 22, none);
    row("edtDBName", -1, 402, 831, 22, 22, none);
    row("edtUserName", -1, 440, 831, 22, 22, none);
    row("edtPassword", -1, 474, 831, 22, 22, none);
    row("chkVerbose", -1, 508, 831, 22, 20, none);
    row("grpServer", -1, 20, 480, 224, 90, none);
    row("popupSERVER", -1, 28, 504, 205, 20, none);
    row("pilConnect", -1, 133, 536, 100, 18, none);
    row("pilDisconnect", -1, 28, 536, 100, 18, none);
    row("dbStat1", -1, 264, 582, 20, 20, none);
}

void TestMainWindow::controlsAtTheirDesignPlaces() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QRect, place);
    QFETCH(QList<int>, reveal);
    Fixture f;
    // Places only hold at the design size, so the content size is checked first.
    QCOMPARE(f.w->centralWidget()->size(), QSize(wMain::kDesignWidth, wMain::kDesignHeight));
    f.reveal(reveal[0], reveal[1], reveal[2]);
    QWidget* c = f.control(name, index);
    // QVERIFY2 reports which name was not found instead of failing later on a null pointer.
    QVERIFY2(c, qPrintable(name));
    QCOMPARE(f.placeOf(c), place);
}

void TestMainWindow::controlsFollowTheWindowSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("reveal");
    // Each pair holds multipliers of the size change. With dw = 300, widens {0,1} means the left
    // stays and the width grows by 300, while moves {1,0} means the left shifts by 300 and the
    // width stays.
    QTest::addColumn<QList<int>>("perWidth");  // change of left and of width per pixel of width
    QTest::addColumn<QList<int>>("perHeight"); // change of top and of height per pixel of height
    const QList<int> none{-1, -1, -1};
    const QList<int> oracle{0, -1, -1};
    const QList<int> queryTab{1, 0, -1};
    const QList<int> columnsTab{1, 1, 0};
    const QList<int> sqlite{3, -1, -1};
    const QList<int> stays{0, 0}, widens{0, 1}, moves{1, 0};
    auto row = [](const char* name, const QList<int>& on, const QList<int>& w, const QList<int>& h) {
        QTest::newRow(name) << QString(name) << on << w << h;
    };
    row("rndPage", none, widens, widens);
    row("pagPanel1", oracle, widens, widens);
    row("rndRect1", oracle, widens, stays);
    row("lstVersion", oracle, widens, stays);
    row("lstColumns", oracle, widens, widens);
    row("lstIndexes", oracle, widens, stays);
    // The right-hand column lists move with the right edge. lstSequences at left 822 would sit at
    // 1122 after growing by 300.
    row("lstSequences", oracle, moves, stays);
    row("lstTriggers", oracle, moves, stays);
    row("lstViews", oracle, moves, widens);
    row("lstTables", oracle, stays, widens);
    row("tabQR", queryTab, widens, widens);
    row("edtQuery", queryTab, widens, widens);
    row("pilExecute", queryTab, moves, moves);
    row("chkCap", queryTab, stays, moves);
    row("StaticText2", queryTab, stays, moves);
    row("bbFontType", queryTab, moves, stays);
    row("tabRT", columnsTab, widens, widens);
    row("lstResults", columnsTab, widens, widens);
    row("chkHoverbox", columnsTab, moves, stays);
    row("lstTables2", sqlite, stays, widens);
    row("lstIndexes2", sqlite, moves, widens);
    row("lstColumns2", sqlite, widens, widens);
    row("qlistMain", none, stays, widens);
    row("grpServer", none, stays, moves);
    row("popupSERVER", none, stays, moves);
    row("pilConnect", none, stays, moves);
    row("sttInfo", none, widens, moves);
    row("proBar1", none, stays, moves);
    row("dbStat1", none, stays, moves);
    row("slideTransparency", none, moves, moves);
}

void TestMainWindow::controlsFollowTheWindowSize() {
    QFETCH(QString, name);
    QFETCH(QList<int>, reveal);
    QFETCH(QList<int>, perWidth);
    QFETCH(QList<int>, perHeight);
    Fixture f;
    f.reveal(reveal[0], reveal[1], reveal[2]);
    QWidget* c = f.control(name, -1);
    QVERIFY(c);
    const QRect before = f.placeOf(c);
    // For example, rndPage widens both ways, so it goes from 748 by 559 to 1048 by 729.
    const int dw = 300, dh = 170;
    f.resizeContentBy(dw, dh);
    QCOMPARE(f.w->centralWidget()->size(), QSize(wMain::kDesignWidth + dw, wMain::kDesignHeight + dh));
    const QRect after = f.placeOf(c);
    QCOMPARE(after.left() - before.left(), perWidth[0] * dw);
    QCOMPARE(after.width() - before.width(), perWidth[1] * dw);
    QCOMPARE(after.top() - before.top(), perHeight[0] * dh);
    QCOMPARE(after.height() - before.height(), perHeight[1] * dh);
    // Back to the minimum, everything stands at its design place again.
    f.resizeContentBy(-dw, -dh);
    QCOMPARE(f.placeOf(c), before);
}

// Checks the state right after construction: no panel shown, red lamp, progress bar hidden, first
// tabs, and the default radio and check choices.
void TestMainWindow::startState() {
    Fixture f;
    wMain* w = f.w;
    QCOMPARE(w->windowTitle(), QString("Vemo"));
    QVERIFY(!ui(w).pagPanel1()->isVisible());
    QCOMPARE(colourOf(w), QString("#ff0000"));
    QVERIFY(ui(w).proBar1()->isHidden());
    QCOMPARE(ui(w).tabQR()->Value(), 0);
    QCOMPARE(ui(w).tabRT()->Value(), 0);
    QVERIFY(testsupport::radio(w, "rbFetch", 0)->isChecked());
    QVERIFY(testsupport::radio(w, "rbExport", 1)->isChecked());
    QCOMPARE(testsupport::radio(w, "rbExport", 0)->text(), QString("XLS"));
    QVERIFY(testsupport::radio(w, "rbResults", 0)->isChecked());
    QVERIFY(ui(w).chkCap()->isChecked() && ui(w).chkColour()->isChecked() &&
            ui(w).chkHoverbox()->isChecked());
    QVERIFY(!ui(w).chkBold()->isChecked() && !ui(w).chkExplain()->isChecked() &&
            !ui(w).chkVerbose()->isChecked());
    QCOMPARE(ui(w).slideTransparency()->value(), 100);
    QCOMPARE(ui(w).lstColumns()->ColumnCount(), 5);
    QCOMPARE(ui(w).lstIndexes()->ColumnCount(), 3);
    QCOMPARE(ui(w).popupSERVER()->currentIndex(), -1);
    // The connection fields stay invisible and cannot take focus. The password field masks its
    // text.
    for (QLineEdit* hidden : {ui(w).edtIPAddress(), ui(w).edtPort(), ui(w).edtDBName(), ui(w).edtUserName(),
                              ui(w).edtPassword()}) {
        QVERIFY(!hidden->isVisible());
        QCOMPARE(hidden->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(ui(w).edtPassword()->echoMode(), QLineEdit::Password);
    QVERIFY(ui(w).timCheckUpdates()->isSingleShot());
    // The update-check timer fires once, 3000 ms after it starts.
    QCOMPARE(ui(w).timCheckUpdates()->interval(), 3000);
}

// The sidebar has a DATABASES title with one folder per kind, then a divider. Each folder holds an
// overview item and a query item and starts collapsed.
void TestMainWindow::sidebarRows() {
    Fixture f;
    SourceList* list = ui(f.w).qlistMain();
    QVERIFY(list->isOpened());
    QCOMPARE(list->ListCount(), 2); // the title and the divider
    // Rows() yields shared pointers. dynamic_pointer_cast gives null when a row is of another
    // type, so the QVERIFY also checks the row's type.
    auto title = std::dynamic_pointer_cast<SourceListTitle>(list->Rows()[0]);
    QVERIFY(title);
    QCOMPARE(title->text(), QString("DATABASES"));
    QCOMPARE(title->ListCount(), 2);
    QVERIFY(std::dynamic_pointer_cast<SourceListDivider>(list->Rows()[1]));
    const QStringList kinds{"Oracle 9i/10g/11g", "SQLite"};
    for (int i = 0; i < 2; ++i) {
        auto folder = std::dynamic_pointer_cast<SourceListFolder>(title->Child(i));
        QVERIFY(folder);
        QCOMPARE(folder->text(), kinds[i]);
        QVERIFY(!folder->expanded());
        QCOMPARE(folder->ListCount(), 2);
        auto overview = std::dynamic_pointer_cast<SourceListItem>(folder->Child(0));
        auto query = std::dynamic_pointer_cast<SourceListItem>(folder->Child(1));
        QCOMPARE(overview->text(), QString("Database Overview"));
        QCOMPARE(query->text(), QString("Query The Database"));
        // The query item's tag carries the kind name, the same string that sListSelected receives
        // as its kind.
        QCOMPARE(query->rowTag().toString(), kinds[i]);
        // Emitting the signal drives the window's handler as a real double-click would. The first
        // emission expands the folder and the second collapses it again.
        Q_EMIT ui(f.w).qlistMain()->FolderDoubleClicked(folder.get());
        QVERIFY(folder->expanded());
        Q_EMIT ui(f.w).qlistMain()->FolderDoubleClicked(folder.get());
        QVERIFY(!folder->expanded());
    }
}

// Zooming in hides the sidebar and server group and lets rndPage span the content with 20 pixel
// margins: 1024 - 40 = 984 wide. Zooming out restores left 256 and width content - 276, so 1024 -
// 276 = 748 at design size.
void TestMainWindow::zoomInAndOutAlsoAfterResize() {
    Fixture f;
    wMain* w = f.w;
    ui(w).tbMain1()->tooZoom->trigger();
    QCOMPARE(App()->GETpZoomStatus(), QString("In"));
    QVERIFY(ui(w).qlistMain()->isHidden() && ui(w).grpServer()->isHidden());
    QCOMPARE(ui(w).rndPage()->geometry(), QRect(20, 14, 1024 - 40, 559));
    // The zoomed layout has to keep following the size: +200 by +100 gives 1184 by 659.
    f.resizeContentBy(200, 100);
    QCOMPARE(ui(w).rndPage()->geometry(), QRect(20, 14, 1224 - 40, 659));
    ui(w).tbMain1()->tooZoom->trigger();
    QCOMPARE(App()->GETpZoomStatus(), QString("Out"));
    QVERIFY(!ui(w).qlistMain()->isHidden() && !ui(w).grpServer()->isHidden());
    QCOMPARE(ui(w).rndPage()->geometry(), QRect(256, 14, 1224 - 276, 659));
    f.resizeContentBy(-200, -100);
    QCOMPARE(ui(w).rndPage()->geometry(), QRect(256, 14, 748, 559));
}

// how 1 is a single choice and 2 a double click. An unknown kind or a double click leaves the
// panel hidden and the default status in place.
void TestMainWindow::taskSelection_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("status");
    // chkExplain is hidden for SQLite tasks. For an unknown kind it stays as it was at start,
    // which is shown.
    QTest::addColumn<bool>("explainShown");
    const QString oracle = "Oracle 9i/10g/11g";
    QTest::newRow("oracle overview") << oracle << "Database Overview" << 1 << true << 0
                                     << "View Tables / Columns / Indexes /Views Triggers and Sequences ..."
                                     << true;
    QTest::newRow("oracle query, title-cased")
        << oracle << "Query The Database" << 1 << true << 1 << "Interact with Oracle via SQL ..." << true;
    QTest::newRow("sqlite overview") << "SQLite"
                                     << "Database Overview" << 1 << true << 3
                                     << "View Tables / Columns / Indexes for SQLite Database ..." << false;
    QTest::newRow("sqlite query") << "SQLite"
                                  << "Query The Database" << 1 << true << 1
                                  << "Interact with SQLite via SQL ..." << false;
    QTest::newRow("double click prepares nothing")
        << "SQLite"
        << "Database Overview" << 2 << false << 0 << "Vemo: Database Query and Maintenance Tool" << false;
    QTest::newRow("another kind changes nothing")
        << "MySQL"
        << "Database Overview" << 1 << false << 0 << "Vemo: Database Query and Maintenance Tool" << true;
}

void TestMainWindow::taskSelection() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, how);
    QFETCH(bool, panelShown);
    QFETCH(int, page);
    QFETCH(QString, status);
    QFETCH(bool, explainShown);
    Fixture f;
    wMain* w = f.w;
    w->sListSelected(kind, caption, how);
    QCOMPARE(!ui(w).pagPanel1()->isHidden(), panelShown);
    QCOMPARE(ui(w).pagPanel1()->currentIndex(), page);
    QCOMPARE(ui(w).sttInfo()->text(), status);
    QCOMPARE(!ui(w).chkExplain()->isHidden(), explainShown);
    // Heading(-1) returns every column heading joined by tabs, while Heading(0) returns only the
    // first.
    if (page == 0 && panelShown) {
        QCOMPARE(ui(w).lstColumns()->Heading(-1), QString("Column Name\tDType\tPrec\tScale\tNulls"));
        QCOMPARE(ui(w).lstIndexes()->Heading(-1), QString("Index Name\tIType\tUnique"));
        QCOMPARE(ui(w).lstTriggers()->Heading(0), QString("Triggers"));
    }
    if (page == 3)
        QCOMPARE(ui(w).lstIndexes2()->Heading(0), QString("Indexes"));
    // Choosing a query task always opens the query tab, index 0.
    if (page == 1)
        QCOMPARE(ui(w).tabQR()->Value(), 0);
}

// oracleOpen picks which kind's session is flagged open after the first choice. lamp is the
// expected colour once the second choice has been handled.
void TestMainWindow::choosingTheOtherKindDisconnects_data() {
    QTest::addColumn<bool>("oracleOpen");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("lamp");
    QTest::addColumn<QString>("status");
    QTest::newRow("oracle session, sqlite chosen")
        << true << "Oracle 9i/10g/11g"
        << "SQLite" << 1 << "#ff0000"
        << "View Tables / Columns / Indexes for SQLite Database ...";
    QTest::newRow("sqlite session, oracle double-clicked") << false << "SQLite"
                                                           << "Oracle 9i/10g/11g" << 2 << "#ff0000"
                                                           << "Database Disconnected ...";
    QTest::newRow("same kind keeps the session") << false << "SQLite"
                                                 << "SQLite" << 1 << "#66ff66"
                                                 << "View Tables / Columns / Indexes for SQLite Database ...";
}

void TestMainWindow::choosingTheOtherKindDisconnects() {
    QFETCH(bool, oracleOpen);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, how);
    QFETCH(QString, lamp);
    QFETCH(QString, status);
    Fixture f;
    wMain* w = f.w;
    // Choosing the first kind comes before the session flag is set. Otherwise that choice itself
    // could close the session.
    w->sListSelected(first, "Database Overview", 1);
    // A session of the first kind is open.
    if (oracleOpen)
        mCodeBaseRdb_Oracle::SETpDBOracleConnectStatus_1(true);
    else
        mCodeBaseRdb_SQLite::SETpDBSQLiteConnectStatus(true);
    w->showConnected(true);
    w->sListSelected(second, "Database Overview", how);
    // The session of the other kind closes on its thread.
    QVERIFY(testsupport::waitForWork());
    QCOMPARE(colourOf(w), lamp);
    QCOMPARE(w->lampIsRed(), lamp == "#ff0000");
    QCOMPARE(ui(w).sttInfo()->text(), status);
    const bool stillOpen = oracleOpen ? mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1()
                                      : mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus();
    // The first kind's session survives only when the same kind is chosen again.
    QCOMPARE(stillOpen, first == second);
}

// A stored server fills the fields only when its kind matches the current one, compared without
// case. A mismatch keeps the old text and shows a message, and with no current kind nothing
// changes and nothing is shown.
void TestMainWindow::serverPopup_data() {
    QTest::addColumn<QString>("kind"); // current kind, empty for none
    QTest::addColumn<QString>("server");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("matching kind") << "Oracle 9i/10g/11g"
                                   << "prod" << QStringList{"db.example", "1521", "ORCL", "scott", "tiger"}
                                   << QStringList{};
    QTest::newRow("kind compared without case")
        << "oracle 9I/10g/11g"
        << "prod" << QStringList{"db.example", "1521", "ORCL", "scott", "tiger"} << QStringList{};
    QTest::newRow("other kind") << "Oracle 9i/10g/11g"
                                << "local" << QStringList{"old", "", "", "", ""}
                                << QStringList{"This Stored Server Setting is Not for:  Oracle 9i/10g/11g"};
    QTest::newRow("no kind chosen") << ""
                                    << "prod" << QStringList{"old", "", "", "", ""} << QStringList{};
}

void TestMainWindow::serverPopup() {
    QFETCH(QString, kind);
    QFETCH(QString, server);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, messages);
    Fixture f;
    wMain* w = f.w;
    // Stores two servers, one per kind. The SQLite one gets a path of more than 300 characters to
    // show that long values are kept.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord(
        {"prod", "Oracle 9i/10g/11g", {"db.example", "1521", "ORCL", "scott", "tiger"}});
    const QString longPath = "/data/" + QString(300, 'p') + ".db";
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"local", "SQLite", {longPath, "", "", "", ""}});
    w->sPopulateServersPopup();
    // The popup lists names in sorted order, so local comes before prod at index 0.
    QCOMPARE(ui(w).popupSERVER()->count(), 2);
    QCOMPARE(ui(w).popupSERVER()->itemText(0), QString("local"));
    // Seeds the address field so the case can tell whether the choice wrote the fields.
    ui(w).edtIPAddress()->setText("old");
    w->SETpCurrentDBType(kind);
    // Clears earlier dialogs so only messages raised by the popup choice are compared.
    f.box.dialogs.clear();
    ui(w).popupSERVER()->setCurrentIndex(ui(w).popupSERVER()->findText(server));
    const QStringList got{ui(w).edtIPAddress()->text(), ui(w).edtPort()->text(), ui(w).edtDBName()->text(),
                          ui(w).edtUserName()->text(), ui(w).edtPassword()->text()};
    QCOMPARE(got, fields);
    QCOMPARE(f.box.dialogs.messages(), messages);
    if (!messages.isEmpty())
        QCOMPARE(f.box.dialogs.entries.first().heading, QString("INFORMATION:"));
}

// After the SQLite query task is chosen and its script loading ends, the stored script is listed
// with nothing selected. Choosing it replaces typed text, checked with QTRY since the editor may
// update later.
void TestMainWindow::scriptPopupLoadsTheEditor() {
    Fixture f;
    wMain* w = f.w;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("daily", "select * from t");
    w->sListSelected("SQLite", "Query The Database", 1);
    QVERIFY(testsupport::waitForScriptsWork());
    QCOMPARE(ui(w).popupSCRIPTS()->count(), 1);
    QCOMPARE(ui(w).popupSCRIPTS()->currentIndex(), -1);
    ui(w).edtQuery()->setPlainText("typed text");
    ui(w).popupSCRIPTS()->setCurrentIndex(0);
    // Compared in lower case, so only the script text matters and not its letter case.
    QTRY_COMPARE(ui(w).edtQuery()->toPlainText().toLower(), QString("select * from t"));
}

// Refilling sorts names with upper case before lower ("A", "a", "b") and selects no row. With no
// row chosen, no field is filled and no dialog appears.
void TestMainWindow::popupsRefillWithNoRowChosen() {
    Fixture f;
    wMain* w = f.w;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"b", "SQLite", {"/b", "", "", "", ""}});
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"A", "SQLite", {"/a", "", "", "", ""}});
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateSettingsRecord({"a", "SQLite", {"/a2", "", "", "", ""}});
    w->SETpCurrentDBType("SQLite");
    f.box.dialogs.clear();
    w->sPopulateServersPopup();
    QCOMPARE(ui(w).popupSERVER()->currentIndex(), -1);
    QStringList names;
    for (int i = 0; i < ui(w).popupSERVER()->count(); ++i)
        names << ui(w).popupSERVER()->itemText(i);
    QCOMPARE(names, QStringList({"A", "a", "b"}));
    QCOMPARE(ui(w).edtIPAddress()->text(), QString());
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

// Text set by code into the hidden fields is kept whole: 500 characters for the address and 80 for
// the password, with nothing cut.
void TestMainWindow::hiddenFieldsKeepLongTextsSetByCode() {
    Fixture f;
    const QString longPath(500, 'x');
    ui(f.w).edtIPAddress()->setText(longPath);
    QCOMPARE(ui(f.w).edtIPAddress()->text(), longPath);
    const QString longPassword(80, 'p');
    ui(f.w).edtPassword()->setText(longPassword);
    QCOMPARE(ui(f.w).edtPassword()->text(), longPassword);
}

VEMO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
