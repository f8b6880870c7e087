#include "mainwindow/wMain.h"

#include "controls/SourceList.h"
#include "controls/SourceListItem.h"
#include "core/DatabaseKind.h"
#include "core/Vemo.h"
#include "core/mCodebaseStd.h"
#include "core/mScreenSettings.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/TransactionFlow.h"
#include "mainwindow/mCodeBaseStd_Oracle.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/mExport.h"
#include "mainwindow/mMainChoices.h"
#include "platform/ActivityGuard.h"
#include "platform/CloseRequest.h"
#include "platform/Modals.h"
#include "platform/WindowClosing.h"
#include "sessions/OracleSession.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "windows/wSQLHistory.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSlider>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTimer>

#include <exception>
#include <memory>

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

void wMain::Event_Close(std::function<void()> finished) {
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
    mCodebaseStd::sFXWindowTransition(QStringLiteral("Flip"), QStringLiteral("Left"), 1, 0, this,
                                      std::move(finished));
}

// Closing the window, and Quit, is one request (platform::CloseRequest) from the close's ask until
// it has been carried out or the user calls it off; a second close meanwhile is that request. Its
// steps go on one from the end of the other, the window answering all the while: the running work
// stops (a script between its statements, a read at once, a write when it has finished; a commit,
// rollback or close under way is let end within its limit), the flows under way end, and only then,
// with no dialog on screen and no session at work, is the question about uncommitted changes asked,
// so that it is about the sessions as they stand. Its answer is carried out; then the other windows
// close, a running export ends, and the window closes.
void wMain::closeEvent(QCloseEvent* event) {
    if (platform::CloseRequest::fAsk(this))
        event->accept();
    else
        event->ignore();
}

namespace {

// The question comes with no settling work pending, no dialog on screen and no session at work:
// whatever the flows ended in (a warning answered late, a session left behind), the close goes on.
void whenReadyToAsk(std::function<void()> ask) {
    if (SessionTask::fSettlingPending()) {
        SessionTask::sWhenSettled([ask] { whenReadyToAsk(ask); });
        return;
    }
    platform::sWhenNoModal([ask] {
        if (SessionTask::fSettlingPending() || platform::fModalShown()) {
            whenReadyToAsk(ask);
            return;
        }
        // Work that a flow started after the close's own stop (none should) is stopped as it was.
        if (SqliteSession::current().working() || OracleSession::current().working()) {
            SessionTask::sStopAllWork([ask](bool) { whenReadyToAsk(ask); });
            return;
        }
        platform::CloseRequest::sHold(SessionTask::fBeginClosing());
        ask();
    });
}

void settleThen(void (*settle)(TransactionFlow::Settled), const platform::CloseRequest::Next& next,
                const platform::CloseRequest::CallOff& callOff) {
    whenReadyToAsk([settle, next, callOff] {
        settle([next, callOff](bool mayClose) {
            if (mayClose)
                next();
            else
                callOff();
        });
    });
}

} // namespace

void wMain::sSetCloseSteps() {
    using platform::CloseRequest;
    const QPointer<wMain> window(this);
    std::vector<CloseRequest::Step> steps{
        // The running work stops; a commit the user pressed now has the limit a Disconnect's has.
        [](CloseRequest::Next next, CloseRequest::CallOff) {
            SessionTask::sLimitSettlingWork();
            SessionTask::sStopAllWork([next](bool stopped) {
                if (stopped)
                    CloseRequest::sSetCalledOffStatus(SessionTask::fStoppedStatus());
                next();
            });
        },
        // The flows under way notice the close at their next step and end; past the limit the close
        // goes on without waiting further for them.
        [](CloseRequest::Next next, CloseRequest::CallOff) {
            CloseRequest::sWaitAtMost(pCloseIdleWaitMs, &platform::ActivityGuard::sWhenIdle, next);
        },
        // Either session may hold changes; the window stays open when the user keeps them. This comes
        // before the other windows, so that Cancel leaves every window as it was.
        [](CloseRequest::Next next, CloseRequest::CallOff callOff) {
            settleThen(&TransactionFlow::sSettleOracle, next, callOff);
        },
        [](CloseRequest::Next next, CloseRequest::CallOff callOff) {
            settleThen(&TransactionFlow::sSettleSQLite, next, callOff);
        },
        // The other windows close, each storing its placement; one that stays open by its own
        // question keeps the program running.
        [window](CloseRequest::Next next, CloseRequest::CallOff callOff) {
            if (window && platform::closeOtherWindows(window))
                next();
            else
                callOff();
        },
        // A running export is written whole, or the user is told it was not.
        [](CloseRequest::Next next, CloseRequest::CallOff) { mExport::sEndForQuit(next); },
        [window](CloseRequest::Next next, CloseRequest::CallOff) {
            if (window)
                window->Event_Close(next);
        },
    };
    CloseRequest::sSetSteps(this, std::move(steps), [window](const QString& status) {
        if (window)
            window->showStatus(status);
    });
}

void wMain::qlistMain_ItemSelected(SourceListItem* item) {
    sListSelectedByUser(item, 1);
}

void wMain::qlistMain_ItemDoubleClicked(SourceListItem* item) {
    sListSelectedByUser(item, 2);
}

void wMain::sListSelectedByUser(SourceListItem* item, int how) {
    sListSelected(item->rowTag(), item->text(), how,
                  [window = QPointer<wMain>(this),
                   row = std::weak_ptr<SourceListRow>(qlistMain->selectedRow)](bool taken) {
                      if (!window)
                          return;
                      if (taken)
                          window->mChosenRow = row;
                      else
                          window->sRestoreChosenRow();
                  });
}

void wMain::sRestoreChosenRow() {
    const std::shared_ptr<SourceListRow> row = mChosenRow.lock();
    if (auto* item = dynamic_cast<SourceListItem*>(row.get())) {
        item->setSelected(true);
        qlistMain->selectedRow = row;
    }
}

bool wMain::sListSelected(const QVariant& kind, const QString& caption, int how,
                          std::function<void(bool)> then) {
    const QString chosen = kind.toString();
    const auto choose = [window = QPointer<wMain>(this), chosen, caption, how, then](bool closed) {
        if (window && closed)
            window->sChooseKind(chosen, caption, how);
        if (then)
            then(window && closed);
    };
    // Another kind's session closes first (a read it runs is stopped; its changes are asked about).
    if (chosen.compare(pCurrentDBType, Qt::CaseInsensitive) != 0 && fConnected(pCurrentDBType)) {
        auto atOnce = std::make_shared<int>(-1);
        auto inTurn = std::make_shared<bool>(true);
        sDisconnectCurrentDB(pCurrentDBType, [choose, atOnce, inTurn](bool closed) {
            if (*inTurn)
                *atOnce = closed ? 1 : 0;
            choose(closed);
        });
        *inTurn = false;
        return *atOnce == 1;
    }
    // The page of a session at work stays until the work has ended.
    if (refusedWhileWorking()) {
        choose(false);
        return false;
    }
    choose(true);
    return true;
}

void wMain::sChooseKind(const QString& chosen, const QString& caption, int how) {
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
}

bool wMain::fConnected(const QString& kind) {
    const std::optional<DatabaseKind> open = DatabaseKinds::fFromCaption(kind);
    if (open == DatabaseKind::Oracle)
        return mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1();
    if (open == DatabaseKind::SQLite)
        return mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus();
    return false;
}

namespace {

// A Disconnect (or what closes a session for another) under way: it holds the window's activity
// guard, so that nothing else starts meanwhile, and lets it go before it tells how it ended.
struct Disconnecting {
    SessionTask::Guard guard;
    std::function<void(bool)> then;
    void end(bool closed) {
        guard.reset();
        if (std::function<void(bool)> next = std::exchange(then, nullptr))
            next(closed);
    }
};

} // namespace

void wMain::sDisconnectCurrentDB(const QString& kind, std::function<void(bool closed)> then) {
    const std::optional<DatabaseKind> open = DatabaseKinds::fFromCaption(kind);
    if (!fConnected(kind) || !open) {
        then(true);
        return;
    }
    const bool oracle = open == DatabaseKind::Oracle;
    Session& session = oracle ? static_cast<Session&>(OracleSession::current())
                              : static_cast<Session&>(SqliteSession::current());
    // The session's stop is under way (a commit's past its limit, another Disconnect's): its flow
    // tells what became of the work and its changes; this action goes on once that flow has ended,
    // from where the session then stands.
    if (session.stopping()) {
        SessionTask::sAfterStop(session, [window = QPointer<wMain>(this), kind, then = std::move(then)] {
            if (window && !platform::fCloseUnderWay())
                window->sDisconnectCurrentDB(kind, then);
            else
                then(false);
        });
        return;
    }
    auto flow = std::make_shared<Disconnecting>();
    flow->then = std::move(then);
    // A query that only reads is stopped: nothing is lost. Work that writes is waited for.
    SessionTask::sStopReading(
        session, [window = QPointer<wMain>(this), flow, oracle, &session](bool stopped) {
            if (!window || !stopped) {
                flow->end(false);
                return;
            }
            flow->guard = SessionTask::fBegin();
            if (!flow->guard) {
                flow->end(false);
                return;
            }
            const auto close = [window, flow, &session](bool mayClose) {
                if (!window || !mayClose) {
                    flow->end(false);
                    return;
                }
                // The driver's close talks to the server, and the file is let go so that other programs
                // may write to it: on the session's thread.
                SessionTask::sCloseThen(session, [window, flow](SessionTask::Waited waited) {
                    if (!window || waited == SessionTask::Waited::Refused) {
                        flow->end(false);
                        return;
                    }
                    window->setLamp(Lamp::NotConnected);
                    window->sttInfo->setText(kDisconnected);
                    flow->end(true);
                });
            };
            if (oracle)
                TransactionFlow::sSettleOracle(close);
            else
                TransactionFlow::sSettleSQLite(close);
        });
}

// ---- Connection panel and toolbar --------------------------------------------------------------

void wMain::pilConnect_ButtonAction() {
    const auto connectNow = [window = QPointer<wMain>(this)] {
        if (window)
            window->sLoadServerSettings([window] {
                if (window)
                    window->sConnectAsShown();
            });
    };
    if (lampIsRed()) {
        if (!refusedWhileWorking())
            connectNow();
        return;
    }
    // The user may keep the open session rather than settle its changes; then nothing connects.
    sDisconnectCurrentDB(pCurrentDBType, [connectNow](bool closed) {
        if (closed)
            connectNow();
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
    // A session at work that writes is never closed from under it; a read is stopped.
    if (!fConnected(pCurrentDBType)) {
        refusedWhileWorking();
        return;
    }
    sDisconnectCurrentDB(pCurrentDBType, [window = QPointer<wMain>(this)](bool closed) {
        if (window && closed)
            window->setLamp(Lamp::NotConnected);
    });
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
