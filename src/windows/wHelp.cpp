/*
 * Runs the Help window, a QMainWindow held single by gWindow. Construction builds the shared menu
 * bar, the help toolbar and a content area of 461 x 314, with each control locked to edges so it
 * follows later resizes. When a new window opens, it is shown, restores its position, fills the
 * topic popup without firing its change signal and shows a prompt. Choosing a topic replaces the
 * text with fixed paragraphs, which the toolbar can speak or print. A close from the user stores
 * the placement and plays a flip, and the close is accepted only once the flip reports back; a
 * close from the program is accepted at once. The placement is also stored when the application
 * quits.
 */
#include "windows/wHelp.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mWindowPlacement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/EdgeLocks.h"
#include "platform/Fonts.h"
#include "platform/SingleWindow.h"
#include "platform/StyledTextPrinter.h"
#include "windows/MainWindowHooks.h"
#include "windows/tbHelp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QSlider>

namespace {
// Holds the single Help window behind instance() and existing().
platform::SingleWindow<wHelp> gWindow;

constexpr int kMaxSize = 32000;
// The group box's design origin in the window; the controls inside take the window's coordinates
// less it.
const QPoint kGroupOrigin(20, 14);

const QString kTitle = QStringLiteral("Help");
const QString kGroupCaption = QStringLiteral("Vemo Help System");
const QString kPrompt = QStringLiteral("Please select a Help Topic from the Menu above ...");
const QString kNothingToPrint = QStringLiteral("There is Nothing to Print ...");
const QString kPrintFailed = QStringLiteral("The Help Text Could Not Be Printed ...");
const QString kPrintDocumentName = QStringLiteral("Vemo Help");

// The topic captions. sPopulateMenu fills the popup with these, and popupHELP_Change matches
// against them ignoring case, so both sides must use the same constants.
const QString kIntroduction = QStringLiteral("Introduction");
const QString kQuickStart = QStringLiteral("Quick Start");
const QString kWindows = QStringLiteral("Windows");
const QString kMenus = QStringLiteral("Menus");
const QString kRemoving = QStringLiteral("Removing Vemo");

const QString kIntroductionText = QStringLiteral("Vemo is a Database Management Tool for Linux ...");
const QString kMainWindowText = QStringLiteral(
    "The Main Window:  This is where the majority of interaction with Vemo is carried out. Each toolbar "
    "button has a tooltip which is visible when you hover your mouse cursor over the button for a "
    "second.  Note  the \u2018slider\u2019 in the bottom left of the window.  This slider controls the "
    "transparency settings for the window.  Transparency settings as well as window size and position "
    "are saved when your quit the software.");
const QString kHelpWindowText = QStringLiteral(
    "The Help Window:  The Help Window is accessed from either the Help option on the Menu or via the "
    "Help button on the Toolbar.  You can choose a number of help topics from the drop down menu.");
const QString kAboutWindowText = QStringLiteral(
    "The About Window:  The About Window is accessed from the Menu and displays information relating to "
    "Vemo, Copyright, Version and other information.");
// What the steps leave is said: the folders the installed files shared with other programs.
const QString kRemoveText =
    QStringLiteral("As cmake --install lists every file it puts in place, Vemo is easy to remove:");
const QString kRemoveServersStepText = QStringLiteral(
    "1. In Vemo's Servers window, delete your stored servers: their passwords leave the desktop keyring "
    "with them.");
const QString kRemoveStepText =
    QStringLiteral("2. In the folder of Vemo's sources, delete the files that cmake --install listed:  "
                   "xargs -d '\\n' rm -- < build/default/install_manifest.txt");
const QString kRemoveFolderStepText = QStringLiteral(
    "3. Delete the program folder this leaves empty, share/vemo under the prefix Vemo was installed to:  "
    "rmdir ~/.local/share/vemo/Resources ~/.local/share/vemo  (or the same under /usr/local)");
const QString kRemoveDataStepText = QStringLiteral(
    "4. Delete Vemo's own files in ~/.local/share/Vemo (or in the folder given with --data-dir).");
const QString kRemovedText = QStringLiteral(
    "Vemo is now removed from your computer. The folders its files shared with other programs (bin, "
    "share/applications, share/icons and share/metainfo under the prefix) stay, even where they are now "
    "empty.");

// Each paragraph is followed by an empty line.
QString paragraphs(const QStringList& texts) {
    // Two line ends follow each text: {A, B} becomes A, two line ends, B, two line ends. An empty
    // text adds just the blank line.
    const QString end = mCodebaseStd::EndOfLine + mCodebaseStd::EndOfLine;
    QString joined;
    for (const QString& text : texts)
        joined += text + end;
    return joined;
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QRect inGroup(int left, int top, int width, int height) {
    // With the group origin at (20, 14), inGroup(32, 48, 397, 20) gives (12, 34, 397, 20) inside
    // the box.
    return QRect(left - kGroupOrigin.x(), top - kGroupOrigin.y(), width, height);
}
} // namespace

wHelp* wHelp::instance() {
    // The window is shown before Event_Open restores its position and fills the popup.
    return gWindow.instance([] { return new wHelp(); },
                            [](wHelp* window) {
                                window->show();
                                window->Event_Open();
                            });
}

wHelp* wHelp::existing() {
    return gWindow.existing();
}

wHelp::wHelp() {
    setObjectName(QStringLiteral("wHelp"));
    // An accepted close destroys the window, which is why sCloseWindow's callback holds a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout creates the content area that CreateControls fills. sizeToDesign needs the menu bar
    // and toolbar in place to measure what they take, and the connections need the controls.
    Layout();
    CreateControls();
    sizeToDesign();
    connect(slideTransparency, &QSlider::valueChanged, this, &wHelp::slideTransparency_ValueChanged);
    connect(popupHELP, &QComboBox::currentIndexChanged, this, &wHelp::popupHELP_Change);
    connect(tbHelp1, &tbHelp::Action, this, &wHelp::tbHelp1_Action);
    // Replaces the text field's own context menu with the program's Edit menu (see
    // edtHelpText_MouseDown).
    edtHelpText->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edtHelpText, &QPlainTextEdit::customContextMenuRequested, this, &wHelp::edtHelpText_MouseDown);
    // The program may end with the window open; its placement is kept all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &wHelp::sStorePlacement);
}

wHelp::~wHelp() = default;

void wHelp::Layout() {
    setWindowTitle(kTitle);
    mMenuBar = new QMenuBar(this);
    mMenuBar->setObjectName(QStringLiteral("menuBar"));
    MainWindowHooks::sShareMenus(mMenuBar);
    setMenuBar(mMenuBar);
    tbHelp1 = new tbHelp(this);
    addToolBar(Qt::TopToolBarArea, tbHelp1);
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("content"));
    // The controls are placed on the content area at its design size; their locks follow it after.
    mContent->resize(kDesignWidth, kDesignHeight);
    mContent->setMinimumSize(kDesignWidth, kDesignHeight);
    mContent->setMaximumSize(kMaxSize, kMaxSize);
    setCentralWidget(mContent);
}

// The menu bar and toolbar settle around the content as the window is laid out, so the window is
// corrected until the content has its design size.
void wHelp::sizeToDesign() {
    // At most three passes. For example, if the content comes out 461 x 290 after activation, the
    // window grows by 0 x 24 and is measured again; a zero difference ends the loop early.
    const QSize wanted(kDesignWidth, kDesignHeight);
    for (int pass = 0; pass < 3; ++pass) {
        layout()->activate();
        const QSize missing = wanted - mContent->size();
        if (missing.isNull())
            break;
        resize(size() + missing);
    }
}

void wHelp::CreateControls() {
    constexpr platform::Locks kAllSides =
        platform::LockLeft | platform::LockTop | platform::LockRight | platform::LockBottom;

    grpHelp = new QGroupBox(kGroupCaption, mContent);
    grpHelp->setObjectName(QStringLiteral("grpHelp"));
    grpHelp->setFont(platform::smallSystemFont());
    // Locked on all four sides, the group box grows and shrinks with the window.
    platform::placeLocked(grpHelp, QRect(kGroupOrigin, QSize(421, 260)), kAllSides);

    popupHELP = new QComboBox(grpHelp);
    popupHELP->setObjectName(QStringLiteral("popupHELP"));
    popupHELP->setFont(platform::systemFont());
    // Locked only left and top, the popup keeps its width and place as the window resizes.
    platform::placeLocked(popupHELP, inGroup(32, 48, 397, 20), platform::LockLeft | platform::LockTop);

    edtHelpText = new QPlainTextEdit(grpHelp);
    edtHelpText->setObjectName(QStringLiteral("edtHelpText"));
    edtHelpText->setReadOnly(true);
    edtHelpText->setFont(QFont(QStringLiteral("Verdana"), 11));
    edtHelpText->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #333333; background: #FFFFFF; }"));
    edtHelpText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtHelpText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtHelpText->setTabChangesFocus(true);
    // Locked on all sides, the text field takes up any extra size the group box gains.
    platform::placeLocked(edtHelpText, inGroup(32, 87, 397, 174), kAllSides);
    // The text comes first in the tab order, and has the focus when the window opens.
    setTabOrder(edtHelpText, popupHELP);
    edtHelpText->setFocus();

    slideTransparency = platform::transparencySlider(mContent);
    // With no focus, the slider stays out of the tab order, so Tab moves only between the text and
    // the popup.
    slideTransparency->setFocusPolicy(Qt::NoFocus);
    platform::placeLocked(slideTransparency, QRect(20, 286, 100, 16),
                          platform::LockLeft | platform::LockBottom);
}

QAction* wHelp::menuItem(const QString& name) const {
    return fMenuItemIn(mMenuBar, name);
}

// ---- Opening and closing -------------------------------------------------------------------

void wHelp::Event_Open() {
    sSetupWindow();
}

void wHelp::sSetupWindow() {
    sGetWindowPosition();
    sPopulateMenu();
    edtHelpText->setPlainText(kPrompt);
    // Under platform code L the slider is hidden and the popup is made taller: inGroup(32, 43,
    // 397, 30) places it at (12, 29) with height 30.
    if (mCodeBaseGlv::GETpPlatform() == QLatin1String("L")) {
        slideTransparency->hide();
        platform::setLockedGeometry(popupHELP, inGroup(32, 43, 397, 30));
    }
}

// Position and transparency only: the window opens at its design size, with its slider at 100.
void wHelp::sGetWindowPosition() {
    mWindowPlacement::sRestore(this, pWindowName, mWindowPlacement::Form::Short,
                               mWindowPlacement::Guard::Always);
}

void wHelp::sPopulateMenu() {
    // Blocks currentIndexChanged while filling, so adding items does not choose a topic. Index -1
    // leaves nothing chosen, so the prompt stays.
    const QSignalBlocker quiet(popupHELP);
    popupHELP->addItems({kIntroduction, kQuickStart, kWindows, kMenus, kRemoving});
    popupHELP->setCurrentIndex(-1);
}

void wHelp::Event_Close() {
    sCloseWindow();
}

void wHelp::closeEvent(QCloseEvent* event) {
    // A close the program asks for (a quit, the main window's close) wants its answer now, without
    // the flip; so does one that comes while the window flips away, or once it has.
    if (!event->spontaneous() || mClosing != Closing::No) {
        // Placement is stored here only when no flip has started; a flipping close already stored
        // it in sCloseWindow.
        if (mClosing == Closing::No)
            sStorePlacement();
        event->accept();
        return;
    }
    // The user's own close: the window goes once the flip has played (at once when none plays).
    mClosing = Closing::Flipping;
    // The flag tells flipped() not to call close() again if the transition ends inside
    // Event_Close. In that case mClosing is already Flipped, and this event is accepted directly.
    mInCloseEvent = true;
    Event_Close();
    mInCloseEvent = false;
    if (mClosing == Closing::Flipped)
        event->accept();
    else
        event->ignore();
}

void wHelp::sCloseWindow() {
    sStorePlacement();
    // The callback holds a QPointer, so a window destroyed before the transition ends is left
    // untouched.
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this,
                                      [window = QPointer<wHelp>(this)] {
                                          if (window)
                                              window->flipped();
                                      });
}

void wHelp::flipped() {
    // If the flip ends after closeEvent has returned, close() runs again, and closeEvent then
    // accepts because mClosing is no longer No.
    mClosing = Closing::Flipped;
    if (!mInCloseEvent)
        close();
}

// The content's size and the frame's position, as the main window keeps its own; the transparency
// is stored as opaque whatever the slider shows.
void wHelp::sStorePlacement() {
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition(pWindowName, {.height = mContent->height(),
                                                                       .width = mContent->width(),
                                                                       .left = x(),
                                                                       .top = y(),
                                                                       .transparency = 100});
}

// ---- Controls ------------------------------------------------------------------------------

void wHelp::slideTransparency_ValueChanged() {
    // The slider value over 100 gives the opacity: 75 gives 0.75, and 100 is fully opaque.
    setWindowOpacity(slideTransparency->value() / 100.0);
}

bool wHelp::edtHelpText_MouseDown(const QPoint& position) {
    // Pops up the Edit menu from this window's menu bar at the click point, mapped from the
    // viewport to the screen; nothing happens when that menu is absent. The signal ignores the
    // returned value.
    if (QAction* edit = menuItem(QStringLiteral("EditMenu")); edit && edit->menu())
        edit->menu()->popup(edtHelpText->viewport()->mapToGlobal(position));
    return false;
}

void wHelp::popupHELP_Change() {
    const QString chosen = popupHELP->currentText();
    // Case is ignored. With index -1 the text is empty, which matches no topic and leaves the
    // field as it is.
    if (sameText(chosen, kQuickStart))
        hQuickStart();
    else if (sameText(chosen, kIntroduction))
        hIntroduction();
    else if (sameText(chosen, kWindows))
        hWindows();
    else if (sameText(chosen, kMenus))
        hMenus();
    else if (sameText(chosen, kRemoving))
        hRemove();
}

void wHelp::tbHelp1_Action(const QString& itemName) {
    // Toolbar item names are compared case-sensitively; any other name does nothing.
    if (itemName == QLatin1String("tooSpeak"))
        sSpeak();
    else if (itemName == QLatin1String("tooPrint"))
        sPrint();
}

// ---- Topics --------------------------------------------------------------------------------

void wHelp::hIntroduction() {
    // The empty second paragraph adds one more blank line after the introduction.
    edtHelpText->setPlainText(paragraphs({kIntroductionText, QString()}));
}

void wHelp::hQuickStart() {
    edtHelpText->setPlainText(paragraphs({QString()}));
}

void wHelp::hWindows() {
    edtHelpText->setPlainText(paragraphs({kMainWindowText, kHelpWindowText, kAboutWindowText}));
}

void wHelp::hMenus() {
    edtHelpText->setPlainText(paragraphs({QString()}));
}

void wHelp::hRemove() {
    edtHelpText->setPlainText(paragraphs({kRemoveText, kRemoveServersStepText, kRemoveStepText,
                                          kRemoveFolderStepText, kRemoveDataStepText, kRemovedText}));
}

// ---- Speech and printing -------------------------------------------------------------------

void wHelp::sSpeak() {
    mCodebaseStd::sSpeakOnRequest(edtHelpText->toPlainText());
}

void wHelp::sPrint() {
    const QString text = edtHelpText->toPlainText();
    // Checked before the print dialog, so the user is never asked to choose a printer for an empty
    // field.
    if (text.isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage(kNothingToPrint);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(kPrintDocumentName);
    // A cancelled dialog ends the print without a message.
    if (!platform::dialogs().print(this, &printer))
        return;
    // The page is laid out on this size whatever paper was chosen.
    printer.setFullPage(true);
    // A full page of exactly 540 x 648 points with zero margins, so the only margin is the
    // kPageMargin offset each block is drawn at.
    printer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer)) {
        mCodebaseStd::sDisplayWarningMessage(kPrintFailed);
        return;
    }
    // In one go: the help's topics are a few pages, each drawn in a few milliseconds.
    platform::StyledTextPrinter styled(text, edtHelpText->font(), QColor(0x33, 0x33, 0x33), &printer,
                                       kPageWidth - kBlockInset);
    while (!styled.eof()) {
        // Each block starts at (36, 36) and fills at most 648 - 48 = 600 points of height.
        styled.drawBlock(painter, kPageMargin, kPageMargin, kPageHeight - kBlockInset);
        // A new page is started only while text remains, so no blank page trails the last block.
        if (!styled.eof())
            printer.newPage();
    }
    // Ending the painter finishes the job and sends it to the printer.
    painter.end();
}
