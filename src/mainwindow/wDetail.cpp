#include "mainwindow/wDetail.h"

#include "core/mWindowPlacement.h"
#include "mainwindow/wMain.h"
#include "platform/EdgeLocks.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<wDetail> gInstance;

constexpr int kMaxSize = 32000;
constexpr platform::Locks kAllSides =
    platform::LockLeft | platform::LockTop | platform::LockRight | platform::LockBottom;
// The tab panel's design origin in the window; its pages take the window's coordinates less it.
const QPoint kTabOrigin(20, 14);

QRect onPage(int left, int top, int width, int height) {
    return QRect(left - kTabOrigin.x(), top - kTabOrigin.y(), width, height);
}
} // namespace

wDetail* wDetail::instance() {
    if (!gInstance) {
        gInstance = new wDetail();
        gInstance->Event_Open();
        gInstance->show();
    }
    return gInstance;
}

wDetail* wDetail::existing() {
    return gInstance;
}

// A free-standing window in front of the main window, which it goes with.
wDetail::wDetail() : QWidget(wMain::existing(), Qt::Window) {
    setObjectName(QStringLiteral("wDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    connect(btnClose, &QPushButton::clicked, this, &wDetail::btnClose_Action);
}

wDetail::~wDetail() = default;

void wDetail::Layout() {
    setWindowTitle(QStringLiteral("Further Information"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(kDesignWidth, kDesignHeight);
    setMaximumSize(kMaxSize, kMaxSize);
}

void wDetail::CreateControls() {
    const QFont small = platform::smallSystemFont();

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnClose->setDefault(false);
    platform::placeLocked(btnClose, QRect(310, 460, 80, 20), platform::LockLeft | platform::LockBottom);

    tabDetail = new platform::TabPanel({QStringLiteral("Detail"), QStringLiteral("MetaData")}, true, this);
    tabDetail->setObjectName(QStringLiteral("tabDetail"));
    platform::placeLocked(tabDetail, QRect(kTabOrigin, QSize(660, 424)), kAllSides);
    // The pages take the panel's size only when it is first laid out; the controls on them are
    // locked to their edges, so the pages must have that size before the controls are placed.
    for (int page = 0; page < tabDetail->tabCount(); ++page)
        tabDetail->page(page)->setGeometry(tabDetail->rect());

    lstDetail = new platform::ListBox(tabDetail->page(0));
    lstDetail->setObjectName(QStringLiteral("lstDetail"));
    lstDetail->setColumnCount(2);
    lstDetail->setColumnWidths(QStringLiteral("200"));
    lstDetail->setHasHeading(false);
    lstDetail->setDefaultRowHeight(18);
    lstDetail->setFont(small);
    lstDetail->setGridLinesHorizontal(platform::ListBox::GridThinDotted);
    lstDetail->setGridLinesVertical(platform::ListBox::GridThinDotted);
    lstDetail->setColumnsResizable(true);
    lstDetail->setEnableDrag(true);
    lstDetail->setEnableDragReorder(true);
    lstDetail->setSelectionType(0);
    lstDetail->setScrollBarHorizontal(false);
    lstDetail->setScrollBarVertical(true);
    platform::placeLocked(lstDetail, onPage(27, 53, 646, 380), kAllSides);

    edtMetaData = new QPlainTextEdit(tabDetail->page(1));
    edtMetaData->setObjectName(QStringLiteral("edtMetaData"));
    edtMetaData->setReadOnly(true);
    edtMetaData->setFont(small);
    edtMetaData->setStyleSheet(QStringLiteral("QPlainTextEdit { color: black; background: white; }"));
    edtMetaData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtMetaData->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edtMetaData->setTabChangesFocus(true);
    platform::placeLocked(edtMetaData, onPage(27, 53, 646, 380), kAllSides);
}

void wDetail::btnClose_Action() {
    close();
}

void wDetail::Event_Open() {
    sGetWindowPosition();
}

void wDetail::Event_Close() {
    sSetWindowPosition();
}

void wDetail::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

void wDetail::sGetWindowPosition() {
    if (mWindowPlacement::fKept())
        btnClose->hide();
    mWindowPlacement::sRestore(this, pWindowName);
}

void wDetail::sSetWindowPosition() {
    mWindowPlacement::sStore(this, pWindowName);
}
