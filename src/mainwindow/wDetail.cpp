/*
 * Builds the single "Further Information" window on DetailListWindow, in front of the main window,
 * with a "Detail" and a "MetaData" tab. The list on the first tab is set up for display only, and
 * a read-only text box is added to the second. instance() goes through the shared SingleWindow
 * holder: its first step creates the window, and its second runs Event_Open and then shows it.
 */
#include "mainwindow/wDetail.h"

#include "mainwindow/wMain.h"
#include "platform/EdgeLocks.h"
#include "platform/Fonts.h"
#include "platform/ListBox.h"
#include "platform/SingleWindow.h"
#include "platform/TabPanel.h"

#include <QPlainTextEdit>

namespace {
platform::SingleWindow<wDetail> gWindow;
constexpr int kMaxSize = 32000;
} // namespace

wDetail* wDetail::instance() {
    return gWindow.instance([] { return new wDetail(); },
                            [](wDetail* window) {
                                // Event_Open runs before show, so the window is set up before it
                                // first appears.
                                window->Event_Open();
                                window->show();
                            });
}

wDetail* wDetail::existing() {
    return gWindow.existing();
}

// A free-standing window in front of the main window, which it goes with.
wDetail::wDetail()
    : DetailListWindow(wMain::existing(), QStringLiteral("wDetail"), QStringLiteral("Further Information"),
                       {QStringLiteral("Detail"), QStringLiteral("MetaData")}) {
    // The size is capped at 32000 by 32000 pixels.
    setMaximumSize(kMaxSize, kMaxSize);

    lstDetail->setSelectionType(0);
    lstDetail->setScrollBarHorizontal(false);
    lstDetail->setScrollBarVertical(true);

    // Page 1 is the second tab, "MetaData", by the order of the tab captions passed to the base.
    edtMetaData = new QPlainTextEdit(tabDetail->page(1));
    edtMetaData->setObjectName(QStringLiteral("edtMetaData"));
    edtMetaData->setReadOnly(true);
    edtMetaData->setFont(platform::smallSystemFont());
    edtMetaData->setStyleSheet(QStringLiteral("QPlainTextEdit { color: black; background: white; }"));
    // There is never a horizontal scroll bar. The vertical one appears only when the DDL is taller
    // than the box.
    edtMetaData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edtMetaData->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves the focus on rather than typing into the read-only text.
    edtMetaData->setTabChangesFocus(true);
    // Locked on all four edges, so the text box grows and shrinks with its page.
    platform::placeLocked(edtMetaData, onPage(27, 53, 646, 380),
                          platform::LockLeft | platform::LockTop | platform::LockRight |
                              platform::LockBottom);
}
