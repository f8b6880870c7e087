#include "mainwindow/wResultsDetail.h"

#include "core/mWindowPlacement.h"
#include "platform/EdgeLocks.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"

#include <QCloseEvent>
#include <QPointer>
#include <QPushButton>

namespace {
QPointer<wResultsDetail> gInstance;
} // namespace

wResultsDetail* wResultsDetail::instance() {
    if (!gInstance) {
        gInstance = new wResultsDetail();
        gInstance->Event_Open();
        gInstance->show();
    }
    return gInstance;
}

wResultsDetail* wResultsDetail::existing() {
    return gInstance;
}

wResultsDetail::wResultsDetail() : QWidget(nullptr, Qt::Window) {
    using namespace platform;
    setObjectName(QStringLiteral("wResultsDetail"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("View Single Row"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    resize(700, 500);
    setMinimumSize(700, 500);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    placeLocked(btnClose, QRect(310, 460, 80, 20), LockLeft | LockBottom);
    tabDetail = new TabPanel({QStringLiteral("Single Row Detail")}, true, this);
    tabDetail->setObjectName(QStringLiteral("tabDetail"));
    placeLocked(tabDetail, QRect(20, 14, 660, 424), LockLeft | LockTop | LockRight | LockBottom);
    tabDetail->layoutPages();
    lstDetail = new ListBox(tabDetail->page(0));
    lstDetail->setObjectName(QStringLiteral("lstDetail"));
    placeLocked(lstDetail, QRect(27 - 20, 53 - 14, 646, 380), LockLeft | LockTop | LockRight | LockBottom);
    lstDetail->setColumnCount(2);
    lstDetail->setColumnWidths(QStringLiteral("200"));
    lstDetail->setHasHeading(false);
    lstDetail->setDefaultRowHeight(18);
    lstDetail->setFont(smallSystemFont());
    lstDetail->setGridLinesHorizontal(ListBox::GridThinDotted);
    lstDetail->setGridLinesVertical(ListBox::GridThinDotted);
    lstDetail->setColumnsResizable(true);
    lstDetail->setEnableDrag(true);
    lstDetail->setEnableDragReorder(true);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void wResultsDetail::Event_Open() {
    sGetWindowPosition();
}

void wResultsDetail::Event_Close() {
    sSetWindowPosition();
}

void wResultsDetail::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
}

void wResultsDetail::sGetWindowPosition() {
    if (mWindowPlacement::fKept())
        btnClose->hide();
    mWindowPlacement::sRestore(this, pWindowName);
}

void wResultsDetail::sSetWindowPosition() {
    mWindowPlacement::sStore(this, pWindowName);
}
