#pragma once

#include "core/DatabaseKind.h"
#include "mainwindow/SessionView.h"
#include "mainwindow/SidebarTasks.h"
#include "windows/MenuItemAccessors.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class QCheckBox;
class QMimeData;
class QPainter;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QPlainTextEdit;
class QTimer;
class PillButton;
class SourceList;
class SourceListFolder;
class SourceListItem;
class SourceListRow;
class SourceListScroller;
class tbMain;
class wSQLHistory;
namespace platform {
class ActivityGuard;
class BevelButton;
class ListBox;
class Oval;
class RecordSet;
class RoundRectangle;
class ScriptEdit;
class TabPanel;
} // namespace platform

// The program's main window: the sidebar of database kinds and tasks, the server panel, the
// catalogue and query pages, the status strip, the toolbar and the menu bar. Its controls are its
// own: the rest of the program reaches them through the operations below, the session flows through
// SessionView; tests find them by their object names.
class wMain : public QMainWindow, public MenuItemAccessors<wMain>, public SessionView {
    Q_OBJECT
  public:
    // The single main window, created (and opened) on the first call.
    static wMain* instance();
    // The window if it exists, without creating it.
    static wMain* existing();
    ~wMain() override;

    // The design size of the content area, which is also its minimum.
    static constexpr int kDesignWidth = 1024;
    static constexpr int kDesignHeight = 625;
    // How long the close waits for the flows under way to end before it goes on without waiting
    // further for them (tests shorten it).
    static constexpr int kCloseIdleWaitMs = 30000;
    static inline int pCloseIdleWaitMs = kCloseIdleWaitMs;

    QString GETpCurrentDBType() const { return pCurrentDBType; }
    void SETpCurrentDBType(const QString& kind) { pCurrentDBType = kind; }
    // Where a stored placement puts the window, kept on the screens' free areas (the primary one
    // first): the frame's position kept when the window can be seen and grabbed there, else the
    // default position; then the window with its chrome (menu bar, toolbar, drawer, frame) made to
    // fit the area it is on, no larger than it and wholly on it, its content never under the design
    // size. Returns the frame's position with the content's size.
    static QRect fFittedPlacement(const QRect& stored, const QSize& chrome, const QList<QRect>& areas);

    // Refill the stored-server and stored-script popups; other windows call these after they
    // write the local store.
    void sPopulateServersPopup();
    void sPopulateScriptsPopup();

    // The window's transparency in percent, as its slider shows it.
    int transparencyPercent() const;
    // Sizes the window so that its content area has this size.
    void setContentSize(int width, int height);
    // The lamp shows that no session is open.
    bool lampIsRed() const { return mLamp == Lamp::NotConnected; }

    // A kind and task chosen in the sidebar (the row's tag, its caption; how 1 for a click, 2 for
    // a double click). An open session of another kind closes first: its read is stopped, its
    // uncommitted changes asked about and settled on its thread. `then` is told whether the choice
    // was taken: false when the user kept the open session of the other kind (Cancel at the
    // question), or work that writes runs: nothing changed. Returns whether it was taken by the time
    // this returns (false while the session still closes).
    bool sListSelected(const QVariant& kind, const QString& caption, int how,
                       std::function<void(bool taken)> then = {});
    // Shows the page panel at that page (the sidebar's task).
    void showPage(MainPage page);
    // The table last selected in either table list: the table of a column's detail; and the owner
    // the Oracle list showed for it (empty for the session's own table, and for SQLite).
    QString GETpTableName() const { return pTableName; }
    QString GETpTableOwner() const { return pTableOwner; }

    static bool fAcceptsDrop(const QMimeData* data);
    // A dropped file's text, or a null text after telling the user why it cannot be loaded.
    static QString fReadDroppedFile(const QString& path);
    // The hover window's height for a cell's text: 32 pixels for one line of 38 characters, 18 more
    // for each further line; each of the text's own lines starts a new line. Lines past 20000 are
    // not counted: no screen shows them.
    static int fHoverHeight(const QString& text);
    // The product's web site: the maker's domain (the mail domain's setting) over https.
    static QUrl fWebsiteAddress();
    // The sizes each font size menu offers: above the query editor, above the results grid.
    static const QStringList& fEditorSizes();
    static const QStringList& fGridSizes();

    // The session flows' view of the window.
    void showStatus(const QString& text) override;
    void addToStatus(const QString& note) override;
    QString statusShown() const override;
    void showBusy(bool busy) override;
    void showConnected(bool connected) override { setLamp(connected ? Lamp::Connected : Lamp::NotConnected); }
    bool connectedShown() const override { return !lampIsRed(); }
    platform::ListBox* resultsGrid() override;
    void showResultText(const QString& text) override;
    void showQueryTab(QueryTab tab) override;
    platform::ListBox* catalogueList(CatalogueList list) override;
    QueryText queryText() const override;
    FetchChoice fetchChoice() const override;
    ServerLogon serverLogon() const override;

    // No context menu over the toolbar or the drawer: the toolbar and the drawer stay for the whole run.
    QMenu* createPopupMenu() override { return nullptr; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    wMain();
    void Layout();
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void Event_Open();
    // Stores the placement, closes the drawer and plays the closing transition; `finished` runs once
    // it has ended.
    void Event_Close(std::function<void()> finished);
    // The close's steps (platform/CloseRequest.h owns the request): given once, at start-up.
    void sSetCloseSteps();
    void sListSelectedByUser(SourceListItem* item, int how);
    void sChooseKind(const QString& chosen, const QString& caption, int how);
    // The session of that kind is open.
    static bool fConnected(const QString& kind);
    void AddMenuHandlers();
    void sOpenFontMenus();
    void endTransaction(bool commit);
    void connectObjectBrowser();
    // Shows the sidebar row of the current kind as chosen again, after a change was called off.
    void sRestoreChosenRow();
    // A member of a radio-button array ("rbFetch", "rbExport", "rbResults") by its index.
    QRadioButton* radio(const QString& array, int index) const;
    void setFetchChoice(FetchChoice choice);
    // The lines of the connected server's version banner (lstVersion).
    QStringList versionLines() const;
    // The query page shows.
    bool onQueryPage() const;
    bool currentKindIs(DatabaseKind kind) const;
    // While a session works: the status line says that the action must wait, and true.
    bool refusedWhileWorking();

    // The connection lamp: red while no session is open, green once a connect succeeded. The window
    // keeps the state; the colour only shows it.
    enum class Lamp { NotConnected, Connected };
    void setLamp(Lamp state);

    void sGetWindowPosition();
    // Fills the server panel's fields from the stored server chosen in the popup, its password read
    // from the keyring; `then` runs once they are filled.
    void sLoadServerSettings(std::function<void()> then = {});
    // The stored server's fields but its password; false when none is for the current kind.
    bool showServer(platform::RecordSet& record);
    void showPassword(platform::RecordSet& record);
    void sLoadScripts();
    // Closes the session of that kind, if open, after the user settled its uncommitted changes (a read
    // it runs is stopped first), then `then` is told whether it closed. False when it stays open: the
    // user chose Cancel, the engine refused the commit, or work that writes runs.
    void sDisconnectCurrentDB(const QString& kind, std::function<void(bool closed)> then);
    void sZoomIn();
    void sZoomOut();

    // The controls' handlers.
    void qlistMain_Open();
    void qlistMain_FolderDoubleClicked(SourceListFolder* folder);
    void qlistMain_ItemSelected(SourceListItem* item);
    void qlistMain_ItemDoubleClicked(SourceListItem* item);
    void popupSERVER_Change();
    void popupSCRIPTS_Change();
    void pilConnect_ButtonAction();
    // Connects with the server panel's fields, to the kind the page shows.
    void sConnectAsShown();
    void pilDisconnect_ButtonAction();
    void tbMain1_Action(const QString& itemName);
    void lstTables2_Change();
    void lstTables_Change();
    void lstTables_DoubleClick();
    void lstViews_DoubleClick();
    void lstSequences_DoubleClick();
    void lstTriggers_DoubleClick();
    void lstIndexes_DoubleClick();
    void lstColumns_DoubleClick();
    void rbFetch_Action(int index);
    void pilExecute_ButtonAction();
    void pilCommit_ButtonAction();
    void pilRollback_ButtonAction();
    void edtQuery_LostFocus();
    void edtQuery_TextChange();
    bool lstResults_CellBackgroundPaint(QPainter* g, const QSize& cell, int row, int column);
    void lstResults_DoubleClick();
    void lstResults_MouseMove(int x, int y);
    void lstResults_MouseExit();
    void rbResults_Action();
    void edtQuery_MouseDown(const QPoint& position);
    // Dropped text replaces the editor's text; of dropped text files, the last that reads loads.
    void edtQuery_DropObject(const QMimeData* mime);
    // The history's pick loads into the editor; a change of the editor's that goes over turns shows
    // on the status line.
    void connectEditor(wSQLHistory* history);
    void edtQuery_ChangeProgress(int percent);
    void edtQuery_ChangeEnded();
    // While the editor's text is still changing: the status line says that the action must wait,
    // and true.
    bool refusedWhileEditing();
    platform::ScriptEdit* editor() const;
    void slideTransparency_ValueChanged();
    void timCheckUpdates_Action();

    // The menu commands the window handles (the Edit items and Quit are the framework's); each
    // returns true, the command handled.
    bool TovPreferences_Action();
    bool FileCheckForUpdates_Action();
    bool HelpSendFeedback_Action();
    bool HelpVisitOurWebsite_Action();
    bool HelpAboutVemo_Action();
    bool HelpVemoHelp_Action();
    bool EnvironmentViewWindowSettings_Action();

    // The font menus above the query editor (acting on its selection) and above the results grid
    // (acting on the whole grid).
    void bbFontType_Open();
    void bbFontType_Action();
    void bbFontSize_Open();
    void bbFontSize_Action();
    void bbFontTypeList_Open();
    void bbFontTypeList_Action();
    void bbFontSizeList_Open();
    void bbFontSizeList_Action();

    // The content area, where every control is placed by the window's coordinates.
    QWidget* mContent = nullptr;
    SourceList* qlistMain = nullptr;
    SourceListScroller* SourceListScroller1 = nullptr;
    platform::RoundRectangle* rndPage = nullptr;
    QStackedWidget* pagPanel1 = nullptr;
    platform::RoundRectangle* rndRect1 = nullptr;
    platform::ListBox* lstVersion = nullptr;
    platform::ListBox* lstTables = nullptr;
    platform::ListBox* lstSequences = nullptr;
    platform::ListBox* lstViews = nullptr;
    platform::ListBox* lstColumns = nullptr;
    platform::ListBox* lstTriggers = nullptr;
    platform::ListBox* lstIndexes = nullptr;
    platform::TabPanel* tabQR = nullptr;
    PillButton* pilExecute = nullptr;
    PillButton* pilCommit = nullptr;
    PillButton* pilRollback = nullptr;
    QCheckBox* chkExplain = nullptr;
    platform::TabPanel* tabRT = nullptr;
    platform::ListBox* lstResults = nullptr;
    platform::BevelButton* bbFontSizeList = nullptr;
    platform::BevelButton* bbFontTypeList = nullptr;
    QCheckBox* chkHoverbox = nullptr;
    QPlainTextEdit* edtResultsText = nullptr;
    QPlainTextEdit* edtQuery = nullptr;
    // The status line before the editor's change under way, and what the change put there.
    QString mStatusBeforeEdit;
    QString mEditStatus;
    // The focus left the editor while its text was changing.
    bool mLeftDuringEdit = false;
    QCheckBox* chkColour = nullptr;
    platform::BevelButton* bbFontSize = nullptr;
    platform::BevelButton* bbFontType = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkCap = nullptr;
    QLabel* StaticText2 = nullptr;
    QComboBox* popupSCRIPTS = nullptr;
    QLabel* StaticText1 = nullptr;
    platform::ListBox* lstTables2 = nullptr;
    platform::ListBox* lstIndexes2 = nullptr;
    platform::ListBox* lstColumns2 = nullptr;
    tbMain* tbMain1 = nullptr;
    QSlider* slideTransparency = nullptr;
    QLabel* sttInfo = nullptr;
    QProgressBar* proBar1 = nullptr;
    QLineEdit* edtIPAddress = nullptr;
    QLineEdit* edtPort = nullptr;
    QLineEdit* edtDBName = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QCheckBox* chkVerbose = nullptr;
    QGroupBox* grpServer = nullptr;
    QComboBox* popupSERVER = nullptr;
    PillButton* pilConnect = nullptr;
    PillButton* pilDisconnect = nullptr;
    platform::Oval* dbStat1 = nullptr;
    QTimer* timCheckUpdates = nullptr;

    QString pWindowName = QStringLiteral("wIMain");
    QString pTableName;
    QString pTableOwner;
    QString pCurrentDBType;
    Lamp mLamp = Lamp::NotConnected;
    std::weak_ptr<SourceListRow> mChosenRow;                 // the sidebar row of the current kind
    FetchChoice mFetchChoiceBeforeClick = FetchChoice::User; // rbFetch's choice as a click on it began
};
