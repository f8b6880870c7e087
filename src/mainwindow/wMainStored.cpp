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
const QString kNotForKind = QStringLiteral("This Stored Server Setting is Not for:  ");
// Counts the loads of a stored server's fields: only the latest one's password is shown.
quint64 gServerLoad = 0;
// Counts the fills of the Scripts popup.
quint64 gScriptsFill = 0;

// Refills a popup with the first field of each record, leaving no row chosen. The stored names are
// few: filled in one go.
void refill(QComboBox* popup, mCodeBaseSQL_Cache::RecordSetPtr records) {
    const QSignalBlocker quiet(popup);
    popup->clear();
    if (records) {
        for (records->moveFirst(); !records->eof(); records->moveNext())
            popup->addItem(records->idxText(1));
    }
    popup->setCurrentIndex(-1);
}
} // namespace

// ---- Stored servers and scripts --------------------------------------------------------------

void wMain::sPopulateServersPopup() {
    refill(popupSERVER, mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllSettingsRecords());
}

// After the scripts' work asked before it, as the Scripts window's list; the latest fill alone shows.
void wMain::sPopulateScriptsPopup() {
    const quint64 fill = ++gScriptsFill;
    mCodeBaseSQL_Cache::SQL_s_Cache_FetchScriptNames(
        [window = QPointer<wMain>(this), fill](mCodeBaseSQL_Cache::RecordSetPtr records) {
            if (window && fill == gScriptsFill)
                refill(window->popupSCRIPTS, std::move(records));
        });
}

void wMain::sLoadServerSettings(std::function<void()> then) {
    // A newer load (another server chosen, Connect pressed again) replaces one still reading.
    const quint64 load = ++gServerLoad;
    edtPassword->setReadOnly(false);
    auto record = mCodeBaseSQL_Cache::SQL_f_Cache_FetchSettingsRecord(popupSERVER->currentText());
    if (!record || !showServer(*record)) {
        if (then)
            then();
        return;
    }
    // The password comes from the keyring: the field takes no typing until it is in, and `then` goes
    // on only once it is.
    edtPassword->setReadOnly(true);
    mCodeBaseSQL_Cache::SQL_s_Cache_ReadPasswords(
        std::move(record),
        [window = QPointer<wMain>(this), load, then](mCodeBaseSQL_Cache::RecordSetPtr servers) {
            if (!window || load != gServerLoad)
                return;
            window->edtPassword->setReadOnly(false);
            if (servers)
                window->showPassword(*servers);
            // What goes on (Connect) may show a message: never over a dialog on screen.
            if (then)
                platform::sWhenNoModal([window, then] {
                    if (window)
                        then();
                });
        });
}

bool wMain::showServer(platform::RecordSet& record) {
    bool shown = false;
    for (record.moveFirst(); !record.eof(); record.moveNext()) {
        if (pCurrentDBType.isEmpty())
            continue;
        if (record.idxText(2).compare(pCurrentDBType, Qt::CaseInsensitive) == 0) {
            edtIPAddress->setText(record.idxText(3));
            edtPort->setText(record.idxText(4));
            edtDBName->setText(record.idxText(5));
            edtUserName->setText(record.idxText(6));
            edtPassword->clear();
            shown = true;
        } else {
            mCodebaseStd::sDisplayInformationMessage(kNotForKind + pCurrentDBType);
        }
    }
    return shown;
}

void wMain::showPassword(platform::RecordSet& record) {
    for (record.moveFirst(); !record.eof(); record.moveNext())
        if (record.idxText(2).compare(pCurrentDBType, Qt::CaseInsensitive) == 0)
            edtPassword->setText(record.idxText(7));
}

void wMain::popupSERVER_Change() {
    sLoadServerSettings();
}
