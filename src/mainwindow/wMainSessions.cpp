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
const QString kDisconnected = QStringLiteral("Database Disconnected ...");
const QString kPlacementNotSaved = QStringLiteral("Warning:  The Window Position Could Not Be Saved ...");
} // namespace

bool wMain::refusedWhileWorking() {
    if (!SessionTask::fBusy())
        return false;
    SessionTask::sShowRefused();
    return true;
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

// ---- Connection panel and toolbar --------------------------------------------------------------

void wMain::pilConnect_ButtonAction() {
    if (refusedWhileWorking())
        return;
    // The user may keep the open session rather than settle its changes; then nothing connects.
    if (!lampIsRed() && !sDisconnectCurrentDB(pCurrentDBType))
        return;
    sLoadServerSettings([window = QPointer<wMain>(this)] {
        if (window)
            window->sConnectAsShown();
    });
}

void wMain::sConnectAsShown() {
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

void wMain::pilExecute_ButtonAction() {
    if (edtQuery->document()->isEmpty() || !onQueryPage() || refusedWhileEditing())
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
