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
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EdgeLocks.h"
#include "platform/ListBox.h"
#include "platform/ScreenFit.h"
#include "platform/Shapes.h"
#include "platform/SingleWindow.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"
#include "platform/WindowClosing.h"
#include "platform/WindowWait.h"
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
const QColor kLampRed(0xFF0000);
const QColor kLampGreen(0x66FF66);
const QString kDisconnected = QStringLiteral("Database Disconnected ...");
const QString kPlacementNotSaved = QStringLiteral("Warning:  The Window Position Could Not Be Saved ...");
const QString kNotForKind = QStringLiteral("This Stored Server Setting is Not for:  ");

// Refills a popup with the first field of each record, leaving no row chosen.
void refill(QComboBox* popup, mCodeBaseSQL_Cache::RecordSetPtr records) {
    const QSignalBlocker quiet(popup);
    popup->clear();
    if (records) {
        for (records->moveFirst(); !records->eof(); records->moveNext()) {
            popup->addItem(records->idxText(1));
            platform::yieldToFramework();
        }
    }
    popup->setCurrentIndex(-1);
}

using Detail = void (*)(const QString&, const QString&);

// Runs a detail routine with the selected name of a list and the owner it shows beside the name;
// nothing when no row is selected.
void withSelectedName(platform::ListBox* list, Detail detail) {
    const QString name = list->Text();
    if (!name.isEmpty())
        detail(name, mCodeBaseStd_Oracle::fListedOwner(list));
}

const QString kHoverOffTag = QStringLiteral("Check the 'Hover Box' Control to View Cell Contents ...");
constexpr int kHoverCharsPerLine = 38;
// More lines than any screen shows.
constexpr qsizetype kHoverMostLines = 20000;
// The start of a value that the hover box shows: at most 39 characters fill a line of the box, so this
// fills over 400 lines (7,000 pixels), more than any screen is high, and a value of megabytes is not
// converted at every move.
constexpr qsizetype kHoverShownCharacters = 16 * 1024;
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

wMain::wMain() {
    setObjectName(QStringLiteral("wMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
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
    connect(lstResults, &platform::ListBox::CellBackgroundPaint, this, &wMain::lstResults_CellBackgroundPaint,
            Qt::DirectConnection);
    connect(lstResults, &platform::ListBox::DoubleClick, this, &wMain::lstResults_DoubleClick);
    connect(lstResults, &platform::ListBox::MouseMove, this, &wMain::lstResults_MouseMove);
    connect(lstResults, &platform::ListBox::MouseExit, this, &wMain::lstResults_MouseExit);
    for (int i = 0; i < 2; ++i)
        connect(radio("rbResults", i), &QRadioButton::clicked, this, &wMain::rbResults_Action);
    // The chosen widths hold for every later result, whatever its number of columns.
    connect(lstResults, &platform::ListBox::ColumnCountChanged, this, &wMain::rbResults_Action);
    connect(edtQuery, &QPlainTextEdit::textChanged, this, &wMain::edtQuery_TextChange);
    edtQuery->installEventFilter(this);
    edtQuery->viewport()->installEventFilter(this);
    edtQuery->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtQuery, &QPlainTextEdit::customContextMenuRequested, this, &wMain::edtQuery_MouseDown);
    connect(tbMain1, &tbMain::Action, this, &wMain::tbMain1_Action);
    connect(slideTransparency, &QSlider::valueChanged, this, &wMain::slideTransparency_ValueChanged);
    connect(timCheckUpdates, &QTimer::timeout, this, &wMain::timCheckUpdates_Action);
    // The list raises its Open event once its scroller is set up; the rows are built then.
    connect(qlistMain, &SourceList::Open, this, &wMain::qlistMain_Open);
    if (qlistMain->isOpened())
        qlistMain_Open();
    timCheckUpdates->start();
    mCodebaseStd::SETpVersionLinesSource([this] { return versionLines(); });
    MainWindowHooks::SETpMainWindow(
        this, [this] { sPopulateServersPopup(); }, [this] { sPopulateScriptsPopup(); });
}

wMain::~wMain() {
    if (SessionView::current() == this)
        SessionView::SETpView(nullptr);
    mCodebaseStd::SETpVersionLinesSource(nullptr);
    MainWindowHooks::SETpMainWindow(nullptr, nullptr, nullptr);
}

QStringList wMain::versionLines() const {
    QStringList lines;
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

bool wMain::refusedWhileWorking() {
    if (!SessionTask::fBusy())
        return false;
    SessionTask::sShowRefused();
    return true;
}

QString wMain::statusShown() const {
    return sttInfo->text();
}

void wMain::showBusy(bool busy) {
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
    return nullptr;
}

QueryText wMain::queryText() const {
    const QTextCursor cursor = edtQuery->textCursor();
    return QueryText{edtQuery->toPlainText(), cursor.selectionStart(),
                     cursor.selectionEnd() - cursor.selectionStart()};
}

FetchChoice wMain::fetchChoice() const {
    QRadioButton* all = radio(QStringLiteral("rbFetch"), 1);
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
    pagPanel1->show();
    pagPanel1->setCurrentIndex(int(page));
}

bool wMain::onQueryPage() const {
    return pagPanel1->isVisible() && pagPanel1->currentIndex() == int(MainPage::Query);
}

bool wMain::currentKindIs(DatabaseKind kind) const {
    // Compared as the window always has: by the exact caption the sidebar gave.
    return pCurrentDBType == DatabaseKinds::fCaption(kind);
}

void wMain::setLamp(Lamp state) {
    mLamp = state;
    dbStat1->SetFillColor(state == Lamp::Connected ? kLampGreen : kLampRed);
}

void wMain::Event_Open() {
    // The drawer is attached below the content first, so that the placement fits the window with
    // it to the screen.
    wSQLHistory* drawer = wSQLHistory::instance();
    drawer->attachTo(this);
    connect(drawer, &wSQLHistory::EntryChosen, edtQuery, &QPlainTextEdit::setPlainText);
    sGetWindowPosition();
    sPopulateServersPopup();
    if (mCodeBaseGlv::GETpPlatform() == "L")
        slideTransparency->hide();
    sOpenFontMenus();
    mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Welcome"));
}

QRect wMain::fFittedPlacement(const QRect& stored, const QSize& chrome, const QList<QRect>& areas) {
    int left = stored.left();
    if (left >= 0 && left <= 44)
        left = 45;
    int top = stored.top();
    if (top >= 0 && top <= 119)
        top = 120;
    const QSize design(kDesignWidth, kDesignHeight);
    const QSize content = stored.size().expandedTo(design);
    if (areas.isEmpty())
        return QRect(QPoint(left, top), content);
    QRect frame(QPoint(left, top), content + chrome);
    if (!platform::fReachable(frame, areas)) {
        frame.moveTopLeft(QPoint(45, 120));
        if (!platform::fReachable(frame, areas))
            frame.moveTopLeft(areas.first().topLeft());
    }
    frame = platform::fFittedFrame(frame, design + chrome, platform::fAreaOf(frame, areas));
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
    if (transparency <= 10) {
        transparency = 100;
        mScreenSettings::SETpWinTransp(100);
    }
    setContentSize(width, height);
    move(left, top);
    setWindowOpacity(transparency / 100.0);
    const QSignalBlocker quiet(slideTransparency);
    slideTransparency->setValue(std::min(transparency, slideTransparency->maximum()));
}

void wMain::Event_Close() {
    Vemo* app = App();
    if (!app || !app->GETpPrefsDelete()) {
        // Saved as restored: the frame's position and the content's size, so the window does not
        // creep by its frame at every start.
        try {
            mScreenSettings::sSavePrefs(QStringLiteral("wMain"),
                                        {.height = mContent->height(),
                                         .width = mContent->width(),
                                         .left = x(),
                                         .top = y(),
                                         .transparency = slideTransparency->value()});
        } catch (const std::exception& e) {
            // Only the placement is lost: say so and close all the same.
            mCodebaseStd::sDisplayWarningMessage(kPlacementNotSaved + mCodebaseStd::EndOfLine +
                                                 QString::fromUtf8(e.what()));
        }
    }
    if (wSQLHistory* drawer = wSQLHistory::existing())
        drawer->close();
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this);
}

void wMain::closeEvent(QCloseEvent* event) {
    // A close asked for during a wait of the window's (a commit, a session's close, the keyring) is
    // held by the wait and comes here once it has ended (platform::waitUntil). Work under way stops
    // first (a script between its statements, a read at once, a write when it has finished), so
    // that the question below is about the session as it stands. A close asked for behind the
    // question is this one; those kept from before are done with.
    const platform::CloseUnderWay closing;
    const bool stopped = SessionTask::sStopAllWork();
    // Either session may hold changes; the window stays open when the user keeps them. This comes
    // first, so that Cancel leaves every window as it was. The other windows close next, each
    // storing its placement, so that none ends with the program unnoticed; one that stays open keeps
    // the program running.
    if (!TransactionFlow::fSettleOracle() || !TransactionFlow::fSettleSQLite() ||
        !platform::closeOtherWindows(this)) {
        if (stopped)
            showStatus(SessionTask::fStoppedStatus());
        event->ignore();
        return;
    }
    // An export cut short leaves no file behind; a finished one is already in place.
    mExport::sStopForQuit();
    Event_Close();
    event->accept();
    QCoreApplication::quit();
}

void wMain::sZoomIn() {
    if (Vemo* app = App())
        app->SETpZoomStatus(QStringLiteral("In"));
    qlistMain->hide();
    grpServer->hide();
    platform::setLockedGeometry(rndPage, QRect(20, rndPage->y(), mContent->width() - 40, rndPage->height()));
}

void wMain::sZoomOut() {
    if (Vemo* app = App())
        app->SETpZoomStatus(QStringLiteral("Out"));
    platform::setLockedGeometry(rndPage,
                                QRect(256, rndPage->y(), mContent->width() - 276, rndPage->height()));
    qlistMain->show();
    grpServer->show();
}

void wMain::timCheckUpdates_Action() {
    if (mGeneralSettings::fIsTrue(mGeneralSettings::GETpUpdateAtStartup()))
        mCodebaseStd::sCheckForUpdates(false, this);
}

void wMain::slideTransparency_ValueChanged() {
    setWindowOpacity(slideTransparency->value() / 100.0);
}

// ---- Sidebar -------------------------------------------------------------------------------

void wMain::qlistMain_Open() {
    auto title = std::make_shared<SourceListTitle>(qlistMain, QStringLiteral("DATABASES"), false);
    qlistMain->setDefaultFolderIcon(BundleIcons::folder().toImage());
    qlistMain->setDefaultItemIcon(BundleIcons::database1().toImage());
    QList<std::shared_ptr<SourceListFolder>> folders;
    for (DatabaseKind kind : DatabaseKinds::fAll()) {
        folders << std::make_shared<SourceListFolder>(qlistMain, QString(), QImage(), QVariant());
        // Set through the caption setter: the constructor would title-case "SQLite".
        folders.last()->setText(DatabaseKinds::fCaption(kind));
    }
    qlistMain->AddTitle(title);
    for (const auto& folder : folders)
        title->AddFolder(folder);
    const QImage database = BundleIcons::database1().toImage();
    for (const auto& folder : folders) {
        if (folder != folders.first())
            qlistMain->AddDivider();
        // Each task's row is tagged with its kind's caption: the kind a choice is for.
        for (SidebarTask task : SidebarTasks::fAll())
            folder->AddItem(SidebarTasks::fCaption(task), database, folder->text());
    }
}

void wMain::qlistMain_FolderDoubleClicked(SourceListFolder* folder) {
    folder->setExpanded(!folder->expanded());
}

void wMain::qlistMain_ItemSelected(SourceListItem* item) {
    if (sListSelected(item->rowTag(), item->text(), 1))
        mChosenRow = qlistMain->selectedRow;
    else
        sRestoreChosenRow();
}

void wMain::qlistMain_ItemDoubleClicked(SourceListItem* item) {
    if (sListSelected(item->rowTag(), item->text(), 2))
        mChosenRow = qlistMain->selectedRow;
    else
        sRestoreChosenRow();
}

void wMain::sRestoreChosenRow() {
    const std::shared_ptr<SourceListRow> row = mChosenRow.lock();
    if (auto* item = dynamic_cast<SourceListItem*>(row.get())) {
        item->setSelected(true);
        qlistMain->selectedRow = row;
    }
}

bool wMain::sListSelected(const QVariant& kind, const QString& caption, int how) {
    // The page of a session at work stays until the work has ended.
    if (refusedWhileWorking())
        return false;
    const QString chosen = kind.toString();
    if (chosen.compare(pCurrentDBType, Qt::CaseInsensitive) != 0 && !sDisconnectCurrentDB(pCurrentDBType))
        return false;
    const std::optional<DatabaseKind> chosenKind = DatabaseKinds::fFromCaption(chosen);
    if (chosenKind == DatabaseKind::Oracle) {
        chkExplain->show();
        pCurrentDBType = chosen;
        mMainChoices::sOracleNew(caption, how);
    } else if (chosenKind == DatabaseKind::SQLite) {
        chkExplain->hide();
        pCurrentDBType = chosen;
        mMainChoices::sSQLite(caption, how);
    }
    return true;
}

bool wMain::sDisconnectCurrentDB(const QString& kind) {
    const std::optional<DatabaseKind> open = DatabaseKinds::fFromCaption(kind);
    if (open == DatabaseKind::Oracle) {
        if (!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1())
            return true;
        if (!TransactionFlow::fSettleOracle())
            return false;
        // The driver's close talks to the server: on the session's thread.
        if (SessionTask::sCloseAndWait(OracleSession::current()) == SessionTask::Waited::Refused)
            return false;
    } else if (open == DatabaseKind::SQLite) {
        if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
            return true;
        if (!TransactionFlow::fSettleSQLite())
            return false;
        // The file is let go, so that other programs may write to it.
        if (SessionTask::sCloseAndWait(SqliteSession::current()) == SessionTask::Waited::Refused)
            return false;
    } else {
        return true;
    }
    setLamp(Lamp::NotConnected);
    sttInfo->setText(kDisconnected);
    return true;
}

// ---- Stored servers and scripts --------------------------------------------------------------

void wMain::sPopulateServersPopup() {
    refill(popupSERVER, mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllSettingsRecords());
}

void wMain::sPopulateScriptsPopup() {
    refill(popupSCRIPTS, mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllScriptRecords());
}

void wMain::sLoadServerSettings() {
    auto record = mCodeBaseSQL_Cache::SQL_f_Cache_FetchSettingsRecord(popupSERVER->currentText());
    if (!record)
        return;
    for (record->moveFirst(); !record->eof(); record->moveNext()) {
        if (pCurrentDBType.isEmpty())
            continue;
        if (record->idxText(2).compare(pCurrentDBType, Qt::CaseInsensitive) == 0) {
            edtIPAddress->setText(record->idxText(3));
            edtPort->setText(record->idxText(4));
            edtDBName->setText(record->idxText(5));
            edtUserName->setText(record->idxText(6));
            edtPassword->setText(record->idxText(7));
        } else {
            mCodebaseStd::sDisplayInformationMessage(kNotForKind + pCurrentDBType);
        }
        platform::yieldToFramework();
    }
}

void wMain::sLoadScripts() {
    auto record = mCodeBaseSQL_Cache::SQL_f_Cache_FetchScriptsRecord(popupSCRIPTS->currentText());
    if (!record)
        return;
    for (record->moveFirst(); !record->eof(); record->moveNext()) {
        edtQuery->setPlainText(record->idxText(2));
        platform::yieldToFramework();
    }
}

void wMain::popupSERVER_Change() {
    sLoadServerSettings();
}

void wMain::popupSCRIPTS_Change() {
    sLoadScripts();
}

// ---- Connection panel and toolbar --------------------------------------------------------------

void wMain::pilConnect_ButtonAction() {
    if (refusedWhileWorking())
        return;
    // The user may keep the open session rather than settle its changes; then nothing connects.
    if (!lampIsRed() && !sDisconnectCurrentDB(pCurrentDBType))
        return;
    sLoadServerSettings();
    // The page decides, also while the page panel is still hidden (the Oracle overview before any
    // choice).
    const auto page = MainPage(pagPanel1->currentIndex());
    const bool query = page == MainPage::Query;
    const bool oracle = page == MainPage::OracleOverview || (query && currentKindIs(DatabaseKind::Oracle));
    const bool sqlite = page == MainPage::SQLiteOverview || (query && currentKindIs(DatabaseKind::SQLite));
    if (oracle)
        mCodeBaseStd_Oracle::sConnect();
    else if (sqlite)
        mCodeBaseStd_SQLite::sConnect();
}

void wMain::pilDisconnect_ButtonAction() {
    // A session at work is never closed from under it.
    if (refusedWhileWorking() || !sDisconnectCurrentDB(pCurrentDBType))
        return;
    setLamp(Lamp::NotConnected);
}

// ---- Object browser, query editor and statement buttons -------------------------------------------

void wMain::lstTables2_Change() {
    const QString table = lstTables2->Text();
    if (table.isEmpty())
        return;
    if (refusedWhileWorking())
        return;
    pTableName = table;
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
    if (!mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1())
        return;
    mCodeBaseStd_Oracle::sDisplayCatalogue(mCodeBaseStd_Oracle::fFetchChoice());
}

void wMain::pilExecute_ButtonAction() {
    if (edtQuery->document()->isEmpty() || !onQueryPage())
        return;
    if (currentKindIs(DatabaseKind::Oracle))
        mCodeBaseStd_Oracle::sExecute0Controller(chkExplain->isChecked());
    else if (currentKindIs(DatabaseKind::SQLite))
        mCodeBaseStd_SQLite::sExecute0Controller();
}

void wMain::endTransaction(bool commit) {
    if (!onQueryPage())
        return;
    // A refusal is shown with the engine's code and message; the transaction stays for another try,
    // unless the engine ended it itself, which the user is told.
    if (currentKindIs(DatabaseKind::Oracle))
        TransactionFlow::sEndTransaction(OracleSession::current(), commit,
                                         mCodeBaseRdb_Oracle::sReportTransactionEnd);
    else if (currentKindIs(DatabaseKind::SQLite))
        TransactionFlow::sEndTransaction(SqliteSession::current(), commit,
                                         mCodeBaseRdb_SQLite::sReportTransactionEnd);
}

void wMain::pilCommit_ButtonAction() {
    endTransaction(true);
}

void wMain::pilRollback_ButtonAction() {
    endTransaction(false);
}

void wMain::edtQuery_TextChange() {
    mSyntaxControl::ChangeText(edtQuery, chkCap->isChecked(), chkBold->isChecked(), chkColour->isChecked(),
                               QColor(0x0000FF));
}

// The filter changes only the end of the text (a ";" and the blanks after it), so it is given the text
// from its last character that is not a blank, and what it leaves out goes as one small edit there:
// the undo history gains one step, the formats of the rest stay, and the cost does not grow with the
// text. The user's selection, which the highlighting pass of that edit takes away, is put back, so
// that a font or size chosen next from the menus still reaches it.
void wMain::edtQuery_LostFocus() {
    QTextDocument* document = edtQuery->document();
    const int end = document->characterCount() - 1;
    int last = end;
    while (last > 0 && document->characterAt(last - 1).isSpace())
        --last;
    if (last == 0)
        return;
    QTextCursor tail(document);
    tail.setPosition(last - 1);
    tail.setPosition(end, QTextCursor::KeepAnchor);
    // Line ends come as paragraph separators, which are blanks to the filter as "\n" is.
    const QString text = tail.selectedText();
    const QString filtered = mCodebaseStd::fCheckAndFilterUserInput(text);
    if (filtered == text)
        return;
    // A cursor follows the document's edits: the selection ends where the ";" stood if it reached it.
    const QTextCursor selection = edtQuery->textCursor();
    tail.beginEditBlock();
    tail.insertText(filtered);
    tail.endEditBlock();
    edtQuery->setTextCursor(selection);
}

// ---- Results grid -------------------------------------------------------------------------------

int wMain::fHoverHeight(const QString& text) {
    // Every line of the value starts a new line of the box, so that each shows. Counting stops
    // where no screen could show more: a value of many megabytes is not read to its end at every
    // move of the pointer, and the height stays well within an int.
    qsizetype lines = 0;
    if (!text.isEmpty()) {
        for (QStringView line : QStringView(text).tokenize(u'\n')) {
            lines += std::max<qsizetype>(1, (line.size() + kHoverCharsPerLine - 1) / kHoverCharsPerLine);
            if (lines >= kHoverMostLines)
                break;
        }
    }
    return int(std::min(lines, kHoverMostLines) - 1) * 18 + 32;
}

bool wMain::lstResults_CellBackgroundPaint(QPainter* g, const QSize& cell, int row, int column) {
    Q_UNUSED(column);
    if (mGeneralSettings::fIsTrue(mGeneralSettings::GETp2ColourGrid()))
        g->fillRect(QRect(QPoint(0, 0), cell), row % 2 == 0 ? QColor(0xB2D5FF) : QColor(0xFFFFFF));
    return false;
}

void wMain::lstResults_DoubleClick() {
    const int row = lstResults->ListIndex();
    if (row < 0 || lstResults->CellPrefix(row, 0, 1).isEmpty())
        return;
    QPointer<platform::ListBox> detail = wResultsDetail::instance()->lstDetail;
    detail->DeleteAllRows();
    for (int c = 1; c < lstResults->ColumnCount() && detail; ++c) {
        detail->AddRow(lstResults->Heading(c));
        // What the window can show of the value, as the grid shows it.
        detail->setCell(detail->LastIndex(), 1, lstResults->CellPrefix(row, c));
        platform::yieldToFramework();
    }
}

void wMain::lstResults_MouseMove(int x, int y) {
    if (!chkHoverbox->isChecked()) {
        lstResults->setHelpTag(kHoverOffTag);
        return;
    }
    lstResults->setHelpTag(QString());
    const int row = lstResults->RowFromXY(x, y);
    const int column = lstResults->ColumnFromXY(x, y);
    wHover* hover = wHover::instance();
    if (row >= 0 && column >= 0 && column <= lstResults->ColumnCount() - 1) {
        const QString text = lstResults->CellPrefix(row, column, kHoverShownCharacters);
        hover->sttHover->setText(text);
        hover->sPlace(
            QPoint(geometry().left() + lstResults->MouseX() + 20, geometry().top() + lstResults->MouseY()),
            fHoverHeight(text));
        hover->setWindowTitle("Column Heading: " + lstResults->Heading(column));
        hover->show();
    } else {
        hover->hide();
    }
}

void wMain::lstResults_MouseExit() {
    wHover::instance()->hide();
}

void wMain::rbResults_Action() {
    const int n = lstResults->ColumnCount();
    if (radio("rbResults", 0)->isChecked())
        lstResults->setColumnWidths(QStringList(n, QStringLiteral("*")).join(','));
    if (radio("rbResults", 1)->isChecked())
        lstResults->setColumnWidths(QStringList(n, QStringLiteral("100")).join(','));
}

void wMain::tbMain1_Action(const QString& itemName) {
    if (itemName == "tooSpeak") {
        if (!onQueryPage())
            return;
        mCodebaseStd::sSpeakOnRequest(edtQuery->toPlainText());
    } else if (itemName == "tooSupport") {
        mCodebaseStd::sEmailSupport();
    } else if (itemName == "tooZoom") {
        if (App() && App()->GETpZoomStatus() == "Out")
            sZoomIn();
        else
            sZoomOut();
    } else if (itemName == "tooHelp") {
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
        if (radio("rbExport", 0)->isChecked())
            mExport::sExportChoice(QStringLiteral("XLS"));
        if (radio("rbExport", 1)->isChecked())
            mExport::sExportChoice(QStringLiteral("TAB"));
        if (radio("rbExport", 2)->isChecked())
            mExport::sExportChoice(QStringLiteral("CSV"));
    }
}

bool wMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtQuery && event->type() == QEvent::FocusOut)
        edtQuery_LostFocus();
    if (watched == edtQuery->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            if (fAcceptsDrop(drag->mimeData()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            edtQuery_DropObject(drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool wMain::fAcceptsDrop(const QMimeData* data) {
    if (data->hasUrls()) {
        for (const QUrl& url : data->urls())
            if (url.isLocalFile() && FileTypes::fMatches(FileTypes::pText(), url.toLocalFile()))
                return true;
        return false;
    }
    return data->hasText();
}

void wMain::edtQuery_DropObject(const QMimeData* mime) {
    if (mime->hasUrls()) {
        QList<QUrl> files;
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile() && FileTypes::fMatches(FileTypes::pText(), url.toLocalFile()))
                files << url;
        QPointer<wMain> alive(this);
        for (const QUrl& url : files) {
            const QString text = fReadDroppedFile(url.toLocalFile());
            if (!alive)
                return;
            if (!text.isNull())
                edtQuery->setPlainText(text);
            platform::yieldToFramework();
        }
    } else if (mime->hasText()) {
        edtQuery->setPlainText(mime->text());
    }
}

QString wMain::fReadDroppedFile(const QString& path) {
    constexpr qint64 kLargestScript = 64 * 1024 * 1024;
    QFile file(path);
    QString problem;
    if (!file.open(QIODevice::ReadOnly))
        problem = "The File Could Not Be Opened ..." + mCodebaseStd::EndOfLine + file.errorString();
    else if (file.size() > kLargestScript)
        problem = QStringLiteral("The File is Too Large to Load into the Query Editor ...");
    if (problem.isEmpty()) {
        const QByteArray bytes = file.readAll();
        // Binary content would load as garbage the user could run by accident.
        if (!bytes.contains('\0'))
            return QString::fromUtf8(bytes);
        problem = QStringLiteral("The File Does Not Hold Text ...");
    }
    platform::dialogs().message(platform::MessageIcon::Plain, QString(),
                                mCodebaseStd::kWarningLine + mCodebaseStd::EndOfLine + problem +
                                    mCodebaseStd::EndOfLine + path);
    return QString();
}

void wMain::edtQuery_MouseDown(const QPoint& position) {
    if (QMenu* edit = mMenu::instance()->menu(QStringLiteral("EditMenu")))
        edit->popup(edtQuery->viewport()->mapToGlobal(position));
}
