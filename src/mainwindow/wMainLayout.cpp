// The main window's controls, created in their design order with their design values. Positions
// are given in the window's content coordinates, as designed; each container's own design origin
// turns them into the container's coordinates.
#include "mainwindow/wMain.h"

#include "controls/PillButton.h"
#include "controls/SourceList.h"
#include "controls/SourceListScroller.h"
#include "core/mProgramInfo.h"
#include "mainwindow/tbMain.h"
#include "platform/BevelButton.h"
#include "platform/Controls.h"
#include "platform/EdgeLocks.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/ScriptEdit.h"
#include "platform/Shapes.h"
#include "platform/TabPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

using namespace platform;

namespace {

// A container and the window position of its top left corner in the design.
struct Box {
    // The widget that controls placed in this box are parented to.
    QWidget* widget;
    // Subtracted from each design position in make: a control designed at window x 459 in a box
    // whose origin is 451 lands at x 8 inside it.
    QPoint origin;
};

// Returns the control with the type it was passed as, so a caller can go on setting it up. Only
// left and top are shifted by the box's origin; width and height pass through as designed.
template <typename T>
T* make(T* control, const char* name, const Box& in, int left, int top, int width, int height, Locks locks) {
    control->setObjectName(QString::fromLatin1(name));
    control->setParent(in.widget);
    placeLocked(control, QRect(left - in.origin.x(), top - in.origin.y(), width, height), locks);
    // Not shown here: showing polishes a control, and the sidebar opens (binds its scroll bar)
    // when polished. Controls not hidden show with their window.
    return control;
}

// Each set combines the Lock flags its letters name (L left, T top, R right, B bottom); all of
// them go to placeLocked along with the rectangle.
constexpr Locks LT = LockLeft | LockTop;
constexpr Locks LTR = LockLeft | LockTop | LockRight;
constexpr Locks LTB = LockLeft | LockTop | LockBottom;
constexpr Locks LTRB = LockLeft | LockTop | LockRight | LockBottom;
constexpr Locks TR = LockTop | LockRight;
constexpr Locks TRB = LockTop | LockRight | LockBottom;
constexpr Locks RB = LockRight | LockBottom;
constexpr Locks LB = LockLeft | LockBottom;
constexpr Locks LRB = LockLeft | LockRight | LockBottom;
constexpr Locks B = LockBottom;

// The window's lists are designed with 14-pixel rows unless their row says otherwise.
constexpr int kListRowHeight = 14;

// Every call here passes nullptr, because make reparents the list into its box afterwards.
ListBox* listBox(QWidget* parent) {
    auto* list = new ListBox(parent);
    list->setDefaultRowHeight(kListRowHeight);
    return list;
}

// The index is both the button's "Index" property and its id in the group, so the group's checked
// id is the designed index. The array name is not used.
QRadioButton* radioMember(const char* array, int index, const QString& caption, bool value,
                          QButtonGroup* group) {
    auto* button = new QRadioButton(caption);
    button->setProperty("Index", index);
    button->setChecked(value);
    group->addButton(button, index);
    Q_UNUSED(array);
    return button;
}

// Created without a parent; make gives it its container.
QCheckBox* checkBox(const QString& caption, bool value) {
    auto* box = new QCheckBox(caption);
    box->setChecked(value);
    return box;
}

// The small system font is set on the button itself, not taken from its container.
BevelButton* bevelButton() {
    auto* button = new BevelButton;
    button->setFont(smallSystemFont());
    return button;
}

PillButton* pill(const QString& caption) {
    auto* button = new PillButton;
    button->setCaption(caption);
    return button;
}

// Read-only and never focused, so these fields take no typing from the user; masked fields show
// their text as a password does.
QLineEdit* hiddenField(int limit, bool masked) {
    auto* field = new QLineEdit;
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    setTypingLimit(field, limit);
    if (masked)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

// Dark text on white, as designed, whatever the desktop's colours: the keyword colours are chosen
// for a white ground.
void keepDarkOnWhite(QWidget* editor) {
    QPalette paper = editor->palette();
    // The Active, Inactive and Disabled groups are all set, so the ground stays white even when
    // the editor loses focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        paper.setColor(group, QPalette::Base, Qt::white);
        paper.setColor(group, QPalette::Text, Qt::black);
    }
    editor->setPalette(paper);
}

// A QObject child of the owner, so it is deleted with the owner.
QButtonGroup* radioGroup(QObject* owner, const char* name) {
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

} // namespace

// The two halves run in this order, and CreateControls1 places its controls in mContent after
// CreateControls0 has set mContent's font.
void wMain::CreateControls() {
    CreateControls0();
    CreateControls1();
}

void wMain::CreateControls0() {
    // With origin 0,0, design positions are used unchanged.
    const Box window{mContent, {0, 0}};
    // Controls use the small system font unless designed with the system font.
    mContent->setFont(smallSystemFont());

    // The page box's origin equals rndPage's own design corner, so the controls placed in it sit
    // relative to that corner.
    rndPage = make(new RoundRectangle, "rndPage", window, 256, 14, 748, 559, LTRB);
    rndPage->SetFillColor(QColor(0xE8E8E8));
    rndPage->SetOvals(16, 16);
    const Box page{rndPage, {256, 14}};

    // At window 264,24 this lands at 8,10 inside rndPage.
    pagPanel1 = make(new QStackedWidget, "pagPanel1", page, 264, 24, 732, 541, LTRB);
    // One empty page for each of kMainPageCount; MainPage values are used as indexes into the
    // stack.
    for (int i = 0; i < kMainPageCount; ++i) {
        auto* pageWidget = new QWidget;
        pagPanel1->addWidget(pageWidget);
        // Sized now: the controls placed on it keep their distances to its true edges.
        pageWidget->setGeometry(pagPanel1->rect());
    }
    pagPanel1->setCurrentIndex(int(MainPage::OracleOverview));
    // Starts hidden, with the Oracle overview page current.
    pagPanel1->hide();
    // Each of the three boxes uses the stack's design corner as its origin.
    const Box oracle{pagPanel1->widget(int(MainPage::OracleOverview)), {264, 24}};
    const Box query{pagPanel1->widget(int(MainPage::Query)), {264, 24}};
    const Box sqlite{pagPanel1->widget(int(MainPage::SQLiteOverview)), {264, 24}};

    rndRect1 = make(new RoundRectangle, "rndRect1", oracle, 451, 33, 359, 91, LTR);
    rndRect1->SetFillColor(Qt::white);
    rndRect1->SetOvals(16, 16);
    // Its box is rndRect1, so the list sits 8,10 inside the white rounded rectangle. The -1 below
    // replaces the 14-pixel row height that listBox set.
    lstVersion = make(listBox(nullptr), "lstVersion", {rndRect1, {451, 33}}, 459, 43, 343, 74, LTR);
    lstVersion->setHasHeading(false);
    lstVersion->setFrameShape(QFrame::NoFrame);
    lstVersion->setEnabled(false);
    lstVersion->setFocusPolicy(Qt::NoFocus);
    lstVersion->setDefaultRowHeight(-1);
    lstTables = make(listBox(nullptr), "lstTables", oracle, 275, 65, 164, 483, LTB);
    lstSequences = make(listBox(nullptr), "lstSequences", oracle, 822, 33, 164, 91, TR);
    lstViews = make(listBox(nullptr), "lstViews", oracle, 822, 388, 164, 160, TRB);
    lstColumns = make(listBox(nullptr), "lstColumns", oracle, 451, 388, 359, 160, LTRB);
    lstColumns->setColumnCount(5);
    lstColumns->setColumnWidths("155,77,31,50");
    lstColumns->setGridLinesVertical(ListBox::GridThinSolid);

    auto* fetch = radioGroup(this, "rbFetch");
    // Both buttons share the object name rbFetch; only their group id and Index property tell them
    // apart.
    make(radioMember("rbFetch", 0, "User", true, fetch), "rbFetch", oracle, 275, 33, 53, 20, LT);
    make(radioMember("rbFetch", 1, "All", false, fetch), "rbFetch", oracle, 335, 33, 53, 20, LT);
    lstTriggers = make(listBox(nullptr), "lstTriggers", oracle, 822, 136, 164, 240, TR);
    lstIndexes = make(listBox(nullptr), "lstIndexes", oracle, 451, 136, 359, 240, LTR);
    lstIndexes->setColumnCount(3);
    lstIndexes->setColumnWidths("140,100");

    // The tab bar uses the system font and both pages use the small one, and the pages are laid
    // out once those fonts are set.
    tabQR = make(new TabPanel({"Query", "Results"}, false), "tabQR", query, 275, 30, 710, 524, LTRB);
    tabQR->setFont(systemFont());
    tabQR->page(0)->setFont(smallSystemFont());
    tabQR->page(1)->setFont(smallSystemFont());
    tabQR->layoutPages();
    const Box queryTab{tabQR->page(0), {275, 30}};
    const Box resultsTab{tabQR->page(1), {275, 30}};
    // The three pills step left by 112 pixels (877, 765, 653): each is 100 wide with a 12-pixel
    // gap, and all stay locked to the right and bottom edges.
    pilExecute = make(pill("Execute"), "pilExecute", queryTab, 877, 524, 100, 18, RB);
    pilCommit = make(pill("Commit"), "pilCommit", queryTab, 765, 524, 100, 18, RB);
    pilRollback = make(pill("Rollback"), "pilRollback", queryTab, 653, 524, 100, 18, RB);
    chkExplain = make(checkBox("Explain Plan", false), "chkExplain", queryTab, 598, 66, 87, 20, LT);

    auto* exportGroup = radioGroup(this, "rbExport");
    // From left to right the buttons are XLS at 283, TAB at 335 and CSV at 387, so their ids 0, 1,
    // 2 follow screen order even though they are made in reverse; TAB starts checked.
    make(radioMember("rbExport", 2, "CSV", false, exportGroup), "rbExport", resultsTab, 387, 523, 43, 20, LB)
        ->setToolTip("Output as Comma Seperated");
    make(radioMember("rbExport", 1, "TAB", true, exportGroup), "rbExport", resultsTab, 335, 523, 43, 20, LB)
        ->setToolTip("Output as Tab Delimited");
    make(radioMember("rbExport", 0, "XLS", false, exportGroup), "rbExport", resultsTab, 283, 523, 43, 20, LB)
        ->setToolTip("Output as XLS");

    tabRT = make(new TabPanel({"Columns", "Text"}, true), "tabRT", resultsTab, 289, 68, 682, 443, LTRB);
    tabRT->layoutPages();
    const Box columnsTab{tabRT->page(0), {289, 68}};
    const Box textTab{tabRT->page(1), {289, 68}};
    // 11-point Verdana with 20-pixel rows matches the rule of bbFontSizeList_Action, where the row
    // height is the text size plus 9 (11 + 9 = 20).
    lstResults = make(listBox(nullptr), "lstResults", columnsTab, 296, 128, 669, 378, LTRB);
    lstResults->setTextFont("Verdana");
    lstResults->setTextSize(11);
    lstResults->setDefaultRowHeight(20);
    lstResults->setScrollBarHorizontal(true);
    lstResults->setColumnsResizable(true);
    lstResults->setEnableDrag(true);
    lstResults->setEnableDragReorder(true);
    lstResults->setGridLinesHorizontal(ListBox::GridThinDotted);
    lstResults->setGridLinesVertical(ListBox::GridThinSolid);
    auto* resultsGroup = radioGroup(this, "rbResults");
    make(radioMember("rbResults", 0, "Fit Columns to Width", true, resultsGroup), "rbResults", columnsTab,
         296, 96, 134, 20, LT);
    make(radioMember("rbResults", 1, "Use Horizontal Scrollbar", false, resultsGroup), "rbResults",
         columnsTab, 440, 96, 152, 20, LT);
    // Empty here; sOpenFontMenus later fills both grid font menus and sets their captions.
    bbFontSizeList = make(bevelButton(), "bbFontSizeList", columnsTab, 911, 96, 54, 20, TR);
    bbFontTypeList = make(bevelButton(), "bbFontTypeList", columnsTab, 696, 96, 203, 20, TR);
    chkHoverbox = make(checkBox("Hover Box", true), "chkHoverbox", columnsTab, 608, 96, 76, 20, TR);
    edtResultsText = make(new QPlainTextEdit, "edtResultsText", textTab, 296, 103, 667, 400, LTRB);
    edtResultsText->setReadOnly(true);

    // Lays out only the lines it shows, so that a long script pastes at once; takes plain text only.
    edtQuery = make(new platform::ScriptEdit, "edtQuery", queryTab, 283, 98, 694, 414, LTRB);
    // Tab moves the focus instead of typing a tab character.
    edtQuery->setTabChangesFocus(true);
    keepDarkOnWhite(edtQuery);
    chkColour = make(checkBox("Colour", true), "chkColour", queryTab, 465, 524, 59, 20, LB);
    bbFontSize = make(bevelButton(), "bbFontSize", queryTab, 923, 66, 54, 20, TR);
    bbFontType = make(bevelButton(), "bbFontType", queryTab, 708, 66, 203, 20, TR);
    chkBold = make(checkBox("Bold", false), "chkBold", queryTab, 406, 524, 47, 20, LB);
    chkCap = make(checkBox("Caps", true), "chkCap", queryTab, 346, 524, 48, 20, LB);
    StaticText2 = make(new QLabel("Keywords"), "StaticText2", queryTab, 283, 524, 59, 20, LB);
    // Its current text is the name that sLoadScripts looks up.
    popupSCRIPTS = make(new QComboBox, "popupSCRIPTS", queryTab, 331, 66, 255, 20, LT);
    popupSCRIPTS->setFont(systemFont());
    StaticText1 = make(new QLabel("Scripts"), "StaticText1", queryTab, 283, 66, 40, 20, LT);

    lstTables2 = make(listBox(nullptr), "lstTables2", sqlite, 278, 39, 202, 515, LTB);
    lstIndexes2 = make(listBox(nullptr), "lstIndexes2", sqlite, 781, 39, 202, 515, TRB);
    lstColumns2 = make(listBox(nullptr), "lstColumns2", sqlite, 492, 39, 277, 515, LTRB);

    // A window toolbar, added through addToolBar rather than make, so it has no design position or
    // locks.
    tbMain1 = new tbMain(this);
    tbMain1->setObjectName("tbMain1");
    addToolBar(Qt::TopToolBarArea, tbMain1);

    // 891 + 113 = 1004, the right edge of rndPage (256 + 748), so the slider lines up under the
    // page.
    slideTransparency =
        make(platform::transparencySlider(nullptr), "slideTransparency", window, 891, 586, 113, 16, RB);
    slideTransparency->setFocusPolicy(Qt::NoFocus);

    // Spans x 20 to 244, the same 224-pixel column that grpServer and proBar1 use.
    qlistMain = make(new SourceList, "qlistMain", window, 20, 14, 224, 454, LTB);
    // Placed in the list's box, the scroller lands at x 208 inside it, the list's rightmost 16
    // pixels. Locks 0 pins none of its edges, and its range of 0 to 0 starts it with nothing to
    // scroll.
    SourceListScroller1 =
        make(new SourceListScroller, "SourceListScroller1", {qlistMain, {20, 14}}, 228, 167, 16, 100, 0);
    SourceListScroller1->setRange(0, 0);
    SourceListScroller1->setValue(0);
    SourceListScroller1->setSingleStep(1);
    SourceListScroller1->setPageStep(20);
    SourceListScroller1->setTracking(true);
    SourceListScroller1->setFocusPolicy(Qt::NoFocus);
    // Set once the scroll bar exists: the list opens (binds its scroll bar) when first polished.
    qlistMain->setRowHeight(20);
    // Row height, margin and indent are all set in pixels.
    qlistMain->setMargin(10);
    qlistMain->setIndentAmount(12);
    qlistMain->setFont(QStringLiteral("SmallSystem"));
    qlistMain->setTextSize(0);

    // Plain text format keeps the description from being read as rich text.
    sttInfo = make(new QLabel(mProgramInfo::kDescription), "sttInfo", window, 296, 582, 569, 20, LRB);
    QFont bold = sttInfo->font();
    bold.setBold(true);
    sttInfo->setFont(bold);
    sttInfo->setStyleSheet("color: #333333");
    sttInfo->setTextFormat(Qt::PlainText);

    // Runs from 0 to 100 with no text and starts hidden.
    proBar1 = make(new QProgressBar, "proBar1", window, 20, 582, 224, 20, LB);
    proBar1->setRange(0, 100);
    proBar1->setValue(0);
    proBar1->setTextVisible(false);
    proBar1->hide();

    // These fields are placed, then hidden; edtPort takes at most 5 characters.
    edtIPAddress = make(hiddenField(200, false), "edtIPAddress", window, 331, 831, 22, 22, B);
    edtIPAddress->hide();
    edtPort = make(hiddenField(5, false), "edtPort", window, 367, 831, 22, 22, B);
    edtPort->hide();
}

void wMain::CreateControls1() {
    const Box window{mContent, {0, 0}};

    // Carries on the same hidden row at y 831 begun in CreateControls0.
    edtDBName = make(hiddenField(40, false), "edtDBName", window, 402, 831, 22, 22, B);
    edtDBName->hide();
    edtUserName = make(hiddenField(40, false), "edtUserName", window, 440, 831, 22, 22, B);
    edtUserName->hide();
    edtPassword = make(hiddenField(40, true), "edtPassword", window, 474, 831, 22, 22, B);
    edtPassword->hide();
    // No caption, disabled, never focused and hidden, so the user cannot change it.
    chkVerbose = make(checkBox(QString(), false), "chkVerbose", window, 508, 831, 22, 20, B);
    chkVerbose->setEnabled(false);
    chkVerbose->setFocusPolicy(Qt::NoFocus);
    chkVerbose->hide();

    // Starts at y 480, 12 pixels below qlistMain's bottom edge (14 + 454 = 468).
    grpServer = make(new QGroupBox("Server"), "grpServer", window, 20, 480, 224, 90, LB);
    const Box server{grpServer, {20, 480}};
    // In the group's box this lands at 8,24 inside grpServer.
    popupSERVER = make(new QComboBox, "popupSERVER", server, 28, 504, 205, 20, LB);
    popupSERVER->setFont(systemFont());
    pilConnect = make(pill("Connect"), "pilConnect", server, 133, 536, 100, 18, LB);
    pilDisconnect = make(pill("Disconnect"), "pilDisconnect", server, 28, 536, 100, 18, LB);

    // The lamp's starting state is set right after its oval is made.
    dbStat1 = make(new Oval, "dbStat1", window, 264, 582, 20, 20, LB);
    setLamp(Lamp::NotConnected);

    // A single-shot 3-second timer owned by the window; nothing here starts it.
    timCheckUpdates = new QTimer(this);
    timCheckUpdates->setObjectName("timCheckUpdates");
    timCheckUpdates->setSingleShot(true);
    timCheckUpdates->setInterval(3000);
}
