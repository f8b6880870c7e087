/*
 * Builds a fixed-design top-level window: a Close button, a tab panel with the caller's page
 * names, and a two-column list on the first page, each placed by a design rectangle and locked to
 * edges so it follows resizes. Its placement is stored under the window name when it closes and
 * restored from that name by Event_Open, which subclasses call.
 */
#include "mainwindow/DetailListWindow.h"

#include "core/mWindowPlacement.h"
#include "platform/AccessibleWindow.h"
#include "platform/EdgeLocks.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {
constexpr platform::Locks kAllSides =
    platform::LockLeft | platform::LockTop | platform::LockRight | platform::LockBottom;
// The tab panel's design origin in the window; its pages take the window's coordinates less it.
const QPoint kTabOrigin(20, 14);
} // namespace

// Shifts window coordinates by the tab origin, so the list's window point (27,53) becomes (7,39)
// on page 0.
QRect DetailListWindow::onPage(int left, int top, int width, int height) {
    return QRect(left - kTabOrigin.x(), top - kTabOrigin.y(), width, height);
}

DetailListWindow::DetailListWindow(QWidget* parent, const QString& windowName, const QString& title,
                                   const QStringList& tabs)
    : QWidget(parent, Qt::Window), pWindowName(windowName) {
    setObjectName(windowName);
    // The window is deleted after it closes, so closeEvent is the last point at which its
    // placement can be stored.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::sMakeAccessibleWindow(this);
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(kDesignWidth, kDesignHeight);
    // The minimum equals the design size, so edge-locked controls never shrink below their design
    // rectangles.
    setMinimumSize(kDesignWidth, kDesignHeight);

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Both flags are off, so the Close button is not the default button that Enter would press.
    btnClose->setAutoDefault(false);
    btnClose->setDefault(false);
    platform::placeLocked(btnClose, QRect(310, 460, 80, 20), platform::LockLeft | platform::LockBottom);
    connect(btnClose, &QPushButton::clicked, this, &DetailListWindow::btnClose_Action);

    tabDetail = new platform::TabPanel(tabs, true, this);
    tabDetail->setObjectName(QStringLiteral("tabDetail"));
    platform::placeLocked(tabDetail, QRect(kTabOrigin, QSize(660, 424)), kAllSides);
    // The pages take the panel's size only when it is first laid out; the controls on them are
    // locked to their edges, so the pages must have that size before the controls are placed.
    tabDetail->layoutPages();

    lstDetail = new platform::ListBox(tabDetail->page(0));
    lstDetail->setObjectName(QStringLiteral("lstDetail"));
    lstDetail->setColumnCount(2);
    lstDetail->setColumnWidths(QStringLiteral("200"));
    lstDetail->setHasHeading(false);
    lstDetail->setDefaultRowHeight(18);
    lstDetail->setFont(platform::smallSystemFont());
    lstDetail->setGridLinesHorizontal(platform::ListBox::GridThinDotted);
    lstDetail->setGridLinesVertical(platform::ListBox::GridThinDotted);
    lstDetail->setColumnsResizable(true);
    lstDetail->setEnableDrag(true);
    lstDetail->setEnableDragReorder(true);
    platform::placeLocked(lstDetail, onPage(27, 53, 646, 380), kAllSides);
}

void DetailListWindow::btnClose_Action() {
    close();
}

void DetailListWindow::Event_Open() {
    sGetWindowPosition();
}

// Stores under the same pWindowName that sGetWindowPosition restores from, so a reopened window
// with that name finds this placement.
void DetailListWindow::Event_Close() {
    sSetWindowPosition();
}

void DetailListWindow::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

void DetailListWindow::sGetWindowPosition() {
    // When fKept is true the Close button is hidden before the stored placement is applied.
    if (mWindowPlacement::fKept())
        btnClose->hide();
    mWindowPlacement::sRestore(this, pWindowName);
}

void DetailListWindow::sSetWindowPosition() {
    mWindowPlacement::sStore(this, pWindowName);
}
