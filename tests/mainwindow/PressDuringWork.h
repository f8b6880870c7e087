#pragma once

// What the user presses while a session works, for the tests that check it is refused: the
// buttons of the window, a change of kind (to `otherKind`) or of task (within `ownKind`), a click on
// the overview's table list, the "All" choice.
#include "MainControls.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"

#include <QRadioButton>
#include <QTest>

namespace worktest {

inline void press(wMain* w, const QString& action, const QString& ownKind, const QString& otherKind,
                  platform::ListBox* tables) {
    if (action == "Execute")
        testsupport::press(ui(w).pilExecute());
    else if (action == "Connect")
        testsupport::press(ui(w).pilConnect());
    else if (action == "Disconnect")
        testsupport::press(ui(w).pilDisconnect());
    else if (action == "Commit")
        testsupport::press(ui(w).pilCommit());
    else if (action == "Roll Back")
        testsupport::press(ui(w).pilRollback());
    else if (action == "change of kind")
        QVERIFY(!w->sListSelected(otherKind, "Database Overview", 1));
    else if (action == "change of task")
        QVERIFY(!w->sListSelected(ownKind, "Database Overview", 1));
    else if (action == "table click")
        tables->setListIndex(0);
    else if (action == "All")
        testsupport::radio(w, "rbFetch", 1)->click();
    else
        QFAIL(qPrintable("no such action: " + action));
}

} // namespace worktest
