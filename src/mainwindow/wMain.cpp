/*
 * Implements the main window. The constructor builds the content area, its controls and the menu
 * handlers, registers the window as the session flows' view, and wires every control's signal to a
 * handler. The destructor removes each global registration again. Event_Open attaches the history
 * drawer, places the window from the stored screen settings and fills the servers popup. The
 * SessionView operations only forward to the controls. The sidebar's rows are built when its list
 * opens. The object-browser handlers refuse to act while a session works, and otherwise pass the
 * selected name, and the owner where there is one, to the Oracle or SQLite code.
 */
#include "mainwindow/wMain.h"

#include "controls/BundleIcons.h"
#include "controls/PillButton.h"
#include "controls/SourceList.h"
#include "controls/SourceListFolder.h"
#include "controls/SourceListItem.h"
#include "controls/SourceListTitle.h"
#include "core/DatabaseKind.h"
#include "core/FileTypes.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/SidebarTasks.h"
#include "mainwindow/TransactionFlow.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/mExport.h"
#include "mainwindow/mMainChoices.h"
#include "mainwindow/mMenu.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wHover.h"
#include "mainwindow/wResultsDetail.h"
#include "platform/ActivityGuard.h"
#include "platform/CloseRequest.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EdgeLocks.h"
#include "platform/ListBox.h"
#include "platform/Modals.h"
#include "platform/ScreenFit.h"
#include "platform/Shapes.h"
#include "platform/SingleWindow.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"
#include "platform/WindowClosing.h"
#include "sessions/OracleSession.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "windows/MainWindowHooks.h"
#include "windows/wHelp.h"
#include "windows/wSQLHistory.h"
#include "windows/wScripts.h"
#include "windows/wServers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <exception>

namespace {
platform::SingleWindow<wMain> gWindow;
// Red while no session is open, green once one is; setLamp picks between them.
const QColor kLampRed(0xFF0000);
const QColor kLampGreen(0x66FF66);

using Detail = void (*)(const QString&, const QString&);

// Runs a detail routine with the selected name of a list and the owner it shows beside the name;
// nothing when no row is selected.
void withSelectedName(platform::ListBox* list, Detail detail) {
    // An empty text means no row is selected, so the detail routine is not called.
    const QString name = list->Text();
    if (!name.isEmpty())
        detail(name, mCodeBaseStd_Oracle::fListedOwner(list));
}

} // namespace

wMain* wMain::instance() {
    return gWindow.instance([] { return new wMain(); },
                            [](wMain* window) {
                                // Placed (and its drawer attached) before it shows, so it does not
                                // jump into place.
                                window->Event_Open();
                                window->show();
                            });
}

wMain* wMain::existing() {
    return gWindow.existing();
}

// Layout must come before CreateControls, which places the controls on the content area that
// Layout creates. The connections below need the controls to exist.
wMain::wMain() {
    setObjectName(QStringLiteral("wMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    // Registers this window as the view the session flows report to. The destructor clears it only
    // if it is still this window.
    SessionView::SETpView(this);

    connect(qlistMain, &SourceList::FolderDoubleClicked, this, &wMain::qlistMain_FolderDoubleClicked);
    connect(qlistMain, &SourceList::ItemSelected, this, &wMain::qlistMain_ItemSelected);
    connect(qlistMain, &SourceList::ItemDoubleClicked, this, &wMain::qlistMain_ItemDoubleClicked);
    connect(popupSERVER, &QComboBox::currentIndexChanged, this, &wMain::popupSERVER_Change);
    connect(popupSCRIPTS, &QComboBox::currentIndexChanged, this, &wMain::popupSCRIPTS_Change);
    connect(pilConnect, &PillButton::ButtonAction, this, &wMain::pilConnect_ButtonAction);
    connect(pilDisconnect, &PillButton::ButtonAction, this, &wMain::pilDisconnect_ButtonAction);
    connect(pilExecute, &PillButton::ButtonAction, this, &wMain::pilExecute_ButtonAction);
    connect(pilCommit, &PillButton::ButtonAction, this, &wMain::pilCommit_ButtonAction);
    connect(pilRollback, &PillButton::ButtonAction, this, &wMain::pilRollback_ButtonAction);
    connect(lstTables2, &platform::ListBox::Change, this, &wMain::lstTables2_Change);
    connectObjectBrowser();
    // A direct connection, so the handler runs inside the grid's own paint call and its bool
    // result is used there, not queued for later.
    connect(lstResults, &platform::ListBox::CellBackgroundPaint, this, &wMain::lstResults_CellBackgroundPaint,
            Qt::DirectConnection);
    connect(lstResults, &platform::ListBox::DoubleClick, this, &wMain::lstResults_DoubleClick);
    connect(lstResults, &platform::ListBox::MouseMove, this, &wMain::lstResults_MouseMove);
    connect(lstResults, &platform::ListBox::MouseExit, this, &wMain::lstResults_MouseExit);
    // The two rbResults buttons, indexes 0 and 1, share one handler, which reads the choice from
    // the buttons.
    for (int i = 0; i < 2; ++i)
        connect(radio("rbResults", i), &QRadioButton::clicked, this, &wMain::rbResults_Action);
    // The chosen widths hold for every later result, whatever its number of columns.
    connect(lstResults, &platform::ListBox::ColumnCountChanged, this, &wMain::rbResults_Action);
    connect(edtQuery, &QPlainTextEdit::textChanged, this, &wMain::edtQuery_TextChange);
    // The filter goes on both the editor and its viewport, because mouse and drop events arrive at
    // the viewport and key and focus events at the editor.
    edtQuery->installEventFilter(this);
    edtQuery->viewport()->installEventFilter(this);
    // A right click requests a custom menu, which goes to edtQuery_MouseDown with the click's
    // position.
    edtQuery->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtQuery, &QPlainTextEdit::customContextMenuRequested, this, &wMain::edtQuery_MouseDown);
    connect(tbMain1, &tbMain::Action, this, &wMain::tbMain1_Action);
    connect(slideTransparency, &QSlider::valueChanged, this, &wMain::slideTransparency_ValueChanged);
    connect(timCheckUpdates, &QTimer::timeout, this, &wMain::timCheckUpdates_Action);
    // The list raises its Open event once its scroller is set up; the rows are built then.
    connect(qlistMain, &SourceList::Open, this, &wMain::qlistMain_Open);
    // If the list opened before this connection was made, its Open signal has already gone, so the
    // rows are built now.
    if (qlistMain->isOpened())
        qlistMain_Open();
    timCheckUpdates->start();
    // The lambda captures this; the destructor clears the source so it cannot outlive the window.
    mCodebaseStd::SETpVersionLinesSource([this] { return versionLines(); });
    MainWindowHooks::SETpMainWindow(
        this, [this] { sPopulateServersPopup(); }, [this] { sPopulateScriptsPopup(); });
    // While work runs, what would start more of it on the session, or end its transaction, is greyed.
    sSetCloseSteps();
    // Work starting sets busy to true and disables the three statement buttons; when it ends they
    // are enabled again. The callback is cleared in the destructor.
    platform::ActivityGuard::sOnBusyChanged([this](bool busy) {
        for (PillButton* button : {pilExecute, pilCommit, pilRollback})
            button->setEnabled(!busy);
    });
}

wMain::~wMain() {
    // Undoes each global registration the constructor made, so nothing calls into a destroyed
    // window.
    platform::ActivityGuard::sOnBusyChanged(nullptr);
    // A close under way goes with the window.
    platform::CloseRequest::sForget(this);
    // Cleared only if still this window, so a view registered later is left alone.
    if (SessionView::current() == this)
        SessionView::SETpView(nullptr);
    mCodebaseStd::SETpVersionLinesSource(nullptr);
    MainWindowHooks::SETpMainWindow(nullptr, nullptr, nullptr);
}

QStringList wMain::versionLines() const {
    QStringList lines;
    // Only column 0 of each row is read: one line per row.
    for (int row = 0; row < lstVersion->ListCount(); ++row)
        lines << lstVersion->Cell(row, 0);
    return lines;
}

void wMain::Layout() {
    setMenuBar(mMenu::instance());
    setWindowTitle(QStringLiteral("Vemo"));
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("content"));
    // The controls are placed on the content area at its design size; their locks follow it after.
    mContent->resize(kDesignWidth, kDesignHeight);
    mContent->setMinimumSize(kDesignWidth, kDesignHeight);
    setCentralWidget(mContent);
}

void wMain::setContentSize(int width, int height) {
    // The menu bar, toolbar and drawer around the content settle as the window is laid out, so
    // the window is corrected until the content has the size asked for.
    const QSize wanted(width, height);
    // Example: asked for 1100 by 700 while the content is 1024 by 625, the missing size is 76 by
    // 75 and the window grows by that. The next pass checks again, because the chrome can settle
    // differently. It stops when nothing is missing, or after three passes.
    for (int pass = 0; pass < 3; ++pass) {
        // Invalidated first: a window not yet shown gets no resize event to lay it out again.
        layout()->invalidate();
        layout()->activate();
        const QSize missing = wanted - mContent->size();
        if (missing.isNull())
            break;
        resize(size() + missing);
    }
}

QRadioButton* wMain::radio(const QString& array, int index) const {
    // The array's members share one object name and differ by their "Index" property. nullptr is
    // returned when no member has that index.
    for (QRadioButton* button : mContent->findChildren<QRadioButton*>(array))
        if (button->property("Index").toInt() == index)
            return button;
    return nullptr;
}

int wMain::transparencyPercent() const {
    return slideTransparency->value();
}

void wMain::showStatus(const QString& text) {
    sttInfo->setText(text);
}

void wMain::addToStatus(const QString& note) {
    sttInfo->setText(sttInfo->text() + note);
}

QString wMain::statusShown() const {
    return sttInfo->text();
}

void wMain::showBusy(bool busy) {
    // A range of 0 to 0 turns the bar into a busy indicator with no progress. Hiding it leaves the
    // range as it is.
    if (busy)
        proBar1->setRange(0, 0);
    proBar1->setVisible(busy);
}

platform::ListBox* wMain::resultsGrid() {
    return lstResults;
}

void wMain::showResultText(const QString& text) {
    edtResultsText->setPlainText(text);
}

void wMain::showQueryTab(QueryTab tab) {
    // Tab 1 is Results; every other value shows tab 0.
    tabQR->setValue(tab == QueryTab::Results ? 1 : 0);
}

platform::ListBox* wMain::catalogueList(CatalogueList list) {
    switch (list) {
    case CatalogueList::Version:
        return lstVersion;
    case CatalogueList::Tables:
        return lstTables;
    case CatalogueList::Views:
        return lstViews;
    case CatalogueList::Sequences:
        return lstSequences;
    case CatalogueList::Triggers:
        return lstTriggers;
    case CatalogueList::Columns:
        return lstColumns;
    case CatalogueList::Indexes:
        return lstIndexes;
    case CatalogueList::SQLiteTables:
        return lstTables2;
    case CatalogueList::SQLiteColumns:
        return lstColumns2;
    case CatalogueList::SQLiteIndexes:
        return lstIndexes2;
    }
    // Reached only for a value outside the enum's cases.
    return nullptr;
}

QueryText wMain::queryText() const {
    const QTextCursor cursor = edtQuery->textCursor();
    // Gives the whole text, the selection's start and its length. With nothing selected, start and
    // end are both the cursor position, so the length is 0.
    return QueryText{edtQuery->toPlainText(), cursor.selectionStart(),
                     cursor.selectionEnd() - cursor.selectionStart()};
}

FetchChoice wMain::fetchChoice() const {
    QRadioButton* all = radio(QStringLiteral("rbFetch"), 1);
    // All only when button 1 exists and is checked; anything else counts as User.
    return all && all->isChecked() ? FetchChoice::All : FetchChoice::User;
}

void wMain::setFetchChoice(FetchChoice choice) {
    radio(QStringLiteral("rbFetch"), choice == FetchChoice::All ? 1 : 0)->setChecked(true);
}

ServerLogon wMain::serverLogon() const {
    return ServerLogon{edtIPAddress->text(), edtPort->text(), edtDBName->text(), edtUserName->text(),
                       edtPassword->text()};
}

void wMain::showPage(MainPage page) {
    // The panel is shown first, in case zooming or start-up left it hidden.
    pagPanel1->show();
    pagPanel1->setCurrentIndex(int(page));
}

bool wMain::onQueryPage() const {
    // Both conditions are needed: the panel can hold the query page as current while the panel
    // itself is not visible.
    return pagPanel1->isVisible() && pagPanel1->currentIndex() == int(MainPage::Query);
}

bool wMain::currentKindIs(DatabaseKind kind) const {
    // Compared as the window always has: by the exact caption the sidebar gave.
    return pCurrentDBType == DatabaseKinds::fCaption(kind);
}

void wMain::setLamp(Lamp state) {
    // The state is stored before the colour is set: lampIsRed reads the state, not the colour.
    mLamp = state;
    dbStat1->SetFillColor(state == Lamp::Connected ? kLampGreen : kLampRed);
}

void wMain::Event_Open() {
    // The drawer is attached below the content first, so that the placement fits the window with
    // it to the screen.
    wSQLHistory* drawer = wSQLHistory::instance();
    // The drawer is attached first so that sGetWindowPosition measures it as part of the chrome it
    // fits to the screen.
    drawer->attachTo(this);
    connectEditor(drawer);
    sGetWindowPosition();
    sPopulateServersPopup();
    // On platform code "L" the transparency slider is hidden.
    if (mCodeBaseGlv::GETpPlatform() == "L")
        slideTransparency->hide();
    sOpenFontMenus();
    mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Welcome"));
}

QRect wMain::fFittedPlacement(const QRect& stored, const QSize& chrome, const QList<QRect>& areas) {
    // Example: a stored rectangle at (10, 50), 800 by 600. Left 10 is within 0 to 44, so it
    // becomes 45. Top 50 is within 0 to 119, so it becomes 120. The size grows to the 1024 by 625
    // design size. Negative positions are kept as stored.
    int left = stored.left();
    if (left >= 0 && left <= 44)
        left = 45;
    int top = stored.top();
    if (top >= 0 && top <= 119)
        top = 120;
    const QSize design(kDesignWidth, kDesignHeight);
    const QSize content = stored.size().expandedTo(design);
    // With no screen areas known, the adjusted rectangle is returned without any fitting.
    if (areas.isEmpty())
        return QRect(QPoint(left, top), content);
    QRect frame(QPoint(left, top), content + chrome);
    // When the frame cannot be reached where it was stored, it tries the default position (45,
    // 120), and then the top-left corner of the first area.
    if (!platform::fReachable(frame, areas)) {
        frame.moveTopLeft(QPoint(45, 120));
        if (!platform::fReachable(frame, areas))
            frame.moveTopLeft(areas.first().topLeft());
    }
    // The fit may shrink the frame to its area, but never below the design size plus chrome.
    frame = platform::fFittedFrame(frame, design + chrome, platform::fAreaOf(frame, areas));
    // The chrome is taken off again, so the rectangle pairs the frame's position with the
    // content's size.
    return QRect(frame.topLeft(), frame.size() - chrome);
}

void wMain::sGetWindowPosition() {
    // Sizes are the content area's; the position is the frame's. What surrounds the content (menu
    // bar, toolbar, drawer, the window system's frame) is measured at the design size.
    setContentSize(kDesignWidth, kDesignHeight);
    const QSize chrome =
        (size() - mContent->size()).expandedTo(QSize(0, 0)).grownBy(platform::fFrameMargins(this));
    const QRect placement = fFittedPlacement(
        platform::fBoundedRect(mScreenSettings::GETpWinLeft(), mScreenSettings::GETpWinTop(),
                               mScreenSettings::GETpWinWidth(), mScreenSettings::GETpWinHeight()),
        chrome, platform::availableScreenAreas());
    const int width = placement.width();
    const int height = placement.height();
    const int left = placement.left();
    const int top = placement.top();
    int transparency = mScreenSettings::GETpWinTransp();
    // A stored transparency of 10 or less is replaced by 100, and that is written back, so the
    // window opens fully opaque.
    if (transparency <= 10) {
        transparency = 100;
        mScreenSettings::SETpWinTransp(100);
    }
    setContentSize(width, height);
    move(left, top);
    setWindowOpacity(transparency / 100.0);
    // The signal is blocked so that setting the slider does not set the opacity a second time. The
    // value is capped at the slider's maximum.
    const QSignalBlocker quiet(slideTransparency);
    slideTransparency->setValue(std::min(transparency, slideTransparency->maximum()));
}

void wMain::sZoomIn() {
    if (Vemo* app = App())
        app->SETpZoomStatus(QStringLiteral("In"));
    qlistMain->hide();
    grpServer->hide();
    // Zoomed in, the page spans the content width with 20-pixel margins on both sides, taking the
    // space of the hidden sidebar and server panel.
    platform::setLockedGeometry(rndPage, QRect(20, rndPage->y(), mContent->width() - 40, rndPage->height()));
}

void wMain::sZoomOut() {
    if (Vemo* app = App())
        app->SETpZoomStatus(QStringLiteral("Out"));
    // Zoomed out, the page starts at x 256, beside the sidebar, and keeps a 20-pixel margin on the
    // right.
    platform::setLockedGeometry(rndPage,
                                QRect(256, rndPage->y(), mContent->width() - 276, rndPage->height()));
    qlistMain->show();
    grpServer->show();
}

void wMain::timCheckUpdates_Action() {
    // The update check runs only when the update-at-startup setting is true.
    if (mGeneralSettings::fIsTrue(mGeneralSettings::GETpUpdateAtStartup()))
        mCodebaseStd::sCheckForUpdates(false, this);
}

void wMain::slideTransparency_ValueChanged() {
    // The slider's percent becomes an opacity from 0.0 to 1.0, so 75 gives 0.75.
    setWindowOpacity(slideTransparency->value() / 100.0);
}

// ---- Sidebar -------------------------------------------------------------------------------

void wMain::qlistMain_Open() {
    auto title = std::make_shared<SourceListTitle>(qlistMain, QStringLiteral("DATABASES"), false);
    qlistMain->setDefaultFolderIcon(BundleIcons::folder().toImage());
    qlistMain->setDefaultItemIcon(BundleIcons::database1().toImage());
    QList<std::shared_ptr<SourceListFolder>> folders;
    for (DatabaseKind kind : DatabaseKinds::fAll()) {
        // One folder per database kind, in the order fAll gives them.
        folders << std::make_shared<SourceListFolder>(qlistMain, QString(), QImage(), QVariant());
        // Set through the caption setter: the constructor would title-case "SQLite".
        folders.last()->setText(DatabaseKinds::fCaption(kind));
    }
    // The title is added to the list before the folders are attached to it.
    qlistMain->AddTitle(title);
    for (const auto& folder : folders)
        title->AddFolder(folder);
    const QImage database = BundleIcons::database1().toImage();
    for (const auto& folder : folders) {
        // A divider goes before every folder but the first, so there is one between each pair.
        if (folder != folders.first())
            qlistMain->AddDivider();
        // Each task's row is tagged with its kind's caption: the kind a choice is for.
        for (SidebarTask task : SidebarTasks::fAll())
            folder->AddItem(SidebarTasks::fCaption(task), database, folder->text());
    }
}

// A double click on a folder toggles it between open and closed.
void wMain::qlistMain_FolderDoubleClicked(SourceListFolder* folder) {
    folder->setExpanded(!folder->expanded());
}

// ---- Object browser, query editor and statement buttons -------------------------------------------

void wMain::lstTables2_Change() {
    const QString table = lstTables2->Text();
    // With nothing selected, or while a session works, pTableName keeps the table chosen before.
    if (table.isEmpty())
        return;
    if (refusedWhileWorking())
        return;
    pTableName = table;
    // SQLite tables have no owner, so any owner left by the Oracle list is cleared.
    pTableOwner.clear();
    mCodeBaseStd_SQLite::sDisplayColumnsAndIndexes(table);
}

void wMain::connectObjectBrowser() {
    connect(lstTables, &platform::ListBox::Change, this, &wMain::lstTables_Change);
    connect(lstTables, &platform::ListBox::DoubleClick, this, &wMain::lstTables_DoubleClick);
    connect(lstViews, &platform::ListBox::DoubleClick, this, &wMain::lstViews_DoubleClick);
    connect(lstSequences, &platform::ListBox::DoubleClick, this, &wMain::lstSequences_DoubleClick);
    connect(lstTriggers, &platform::ListBox::DoubleClick, this, &wMain::lstTriggers_DoubleClick);
    connect(lstIndexes, &platform::ListBox::DoubleClick, this, &wMain::lstIndexes_DoubleClick);
    connect(lstColumns, &platform::ListBox::DoubleClick, this, &wMain::lstColumns_DoubleClick);
    // pressed comes before clicked, so the choice is saved before the click changes it.
    // rbFetch_Action can then restore it when the click is refused.
    for (int index : {0, 1}) {
        QRadioButton* button = radio(QStringLiteral("rbFetch"), index);
        // Before the click changes the choice: a click refused while a session works is undone.
        connect(button, &QRadioButton::pressed, this, [this] { mFetchChoiceBeforeClick = fetchChoice(); });
        connect(button, &QRadioButton::clicked, this, [this, index] { rbFetch_Action(index); });
    }
}

void wMain::lstTables_Change() {
    const QString table = lstTables->Text();
    if (table.isEmpty())
        return;
    if (refusedWhileWorking())
        return;
    pTableName = table;
    // The owner as the Oracle list shows it beside the name; empty for the session's own table.
    pTableOwner = mCodeBaseStd_Oracle::fListedOwner(lstTables);
    mCodeBaseStd_Oracle::sDisplayColumnsAndIndexes(table, pTableOwner);
}

void wMain::lstTables_DoubleClick() {
    withSelectedName(lstTables, mCodeBaseStd_Oracle::sFetchTableDataAndMetaData);
}

void wMain::lstViews_DoubleClick() {
    withSelectedName(lstViews, mCodeBaseStd_Oracle::sFetchViewDataAndMetaData);
}

void wMain::lstSequences_DoubleClick() {
    withSelectedName(lstSequences, mCodeBaseStd_Oracle::sFetchSequenceDataAndMetaData);
}

void wMain::lstTriggers_DoubleClick() {
    withSelectedName(lstTriggers, mCodeBaseStd_Oracle::sFetchTriggerDataAndMetaData);
}

// The indexes and columns listed are those of the selected table, and belong to its owner.
void wMain::lstIndexes_DoubleClick() {
    const QString index = lstIndexes->Text();
    if (!index.isEmpty())
        mCodeBaseStd_Oracle::sFetchIndexDataAndMetaData(index, pTableOwner);
}

void wMain::lstColumns_DoubleClick() {
    const QString column = lstColumns->Text();
    if (!column.isEmpty())
        mCodeBaseStd_Oracle::sFetchColumnData({.column = column, .table = pTableName, .owner = pTableOwner});
}

void wMain::rbFetch_Action(int index) {
    Q_UNUSED(index); // the choice is read from the buttons
    // The lists being filled keep the choice they were asked for, and the buttons show it.
    if (refusedWhileWorking()) {
        setFetchChoice(mFetchChoiceBeforeClick);
        return;
    }
    // With no Oracle session open there is nothing to list again, so the new choice waits for the
    // next fetch.
    if (!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1())
        return;
    mCodeBaseStd_Oracle::sDisplayCatalogue(mCodeBaseStd_Oracle::fFetchChoice());
}

void wMain::tbMain1_Action(const QString& itemName) {
    // The buttons are told apart by their object names as the toolbar sets them. Speak and Export
    // act only while the query page shows.
    if (itemName == "tooSpeak") {
        if (!onQueryPage())
            return;
        mCodebaseStd::sSpeakOnRequest(edtQuery->toPlainText());
    } else if (itemName == "tooSupport") {
        mCodebaseStd::sEmailSupport();
    } else if (itemName == "tooZoom") {
        // "Out" zooms in. Any other status, and a missing App(), zooms out.
        if (App() && App()->GETpZoomStatus() == "Out")
            sZoomIn();
        else
            sZoomOut();
    } else if (itemName == "tooHelp") {
        // Shown, raised and activated, so an already open help window comes to the front with the
        // focus.
        wHelp* help = wHelp::instance();
        help->show();
        help->raise();
        help->activateWindow();
    } else if (itemName == "tooServers") {
        wServers::instance()->Show();
    } else if (itemName == "tooScripts") {
        wScripts::instance()->Show();
    } else if (itemName == "tooExport") {
        if (!onQueryPage())
            return;
        // Each of the three export buttons is checked in turn; the format of whichever is checked
        // is exported.
        if (radio("rbExport", 0)->isChecked())
            mExport::sExportChoice(QStringLiteral("XLS"));
        if (radio("rbExport", 1)->isChecked())
            mExport::sExportChoice(QStringLiteral("TAB"));
        if (radio("rbExport", 2)->isChecked())
            mExport::sExportChoice(QStringLiteral("CSV"));
    }
}
