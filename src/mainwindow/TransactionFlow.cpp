#include "mainwindow/TransactionFlow.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/SessionView.h"
#include "platform/Dialogs.h"
#include "sessions/OracleSession.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QApplication>

namespace TransactionFlow {

const QString kQuestionHeading = QStringLiteral("Uncommitted Changes ...");
const QString kQuestionText = "The Session Holds Changes That Are Not Committed ..." +
                              mCodebaseStd::EndOfLine +
                              "Commit Them or Roll Them Back Before the Session Closes?";
const QString kCommitButton = QStringLiteral("Commit");
const QString kRollBackButton = QStringLiteral("Roll Back");
const QString kCommitRefusedStatus = QStringLiteral("Could Not Commit ...");
const QString kRollBackRefusedStatus = QStringLiteral("Could Not Roll Back ...");
const QString kCommittedStatus = QStringLiteral("The Changes Were Committed ...");
const QString kRolledBackStatus = QStringLiteral("The Changes Were Rolled Back ...");

namespace {

enum Answer { Commit = 0, RollBack = 1 };

// A refused commit or rollback leaves no earlier success ("All Commands Executed Successfully ...")
// on the status line; one that succeeds after a refusal leaves no refusal there.
void showOutcome(bool commit, const SessionWork::Result& result) {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    // A connection lost has said what is known of the changes, and shows the session lost.
    if (result.connectionLost)
        return;
    if (!result.ok()) {
        view->showStatus(commit ? kCommitRefusedStatus : kRollBackRefusedStatus);
        return;
    }
    const QString shown = view->statusShown();
    if (shown == kCommitRefusedStatus || shown == kRollBackRefusedStatus)
        view->showStatus(commit ? kCommittedStatus : kRolledBackStatus);
}

void settle(Session& session, const Report& report, const Settled& then) {
    // Work that still runs is stopped first (closing the window does): nothing to settle under it.
    if (session.working()) {
        SessionTask::sShowRefused();
        then(false);
        return;
    }
    if (!session.holdsUncommittedChanges()) {
        then(true);
        return;
    }
    const int answer = platform::dialogs().choose(
        QApplication::activeWindow(), platform::MessageIcon::Caution, kQuestionHeading, kQuestionText,
        {kCommitButton, kRollBackButton, platform::kCancelCaption});
    if (answer != Commit && answer != RollBack) {
        then(false);
        return;
    }
    const bool commit = answer == Commit;
    // The session's own thread ends the transaction: it may wait for another program's lock.
    auto result = std::make_shared<SessionWork::Result>();
    SessionTask::sRunThen(
        session, [&session, result, commit] { *result = commit ? session.commit() : session.rollback(); },
        commit ? SessionTask::kCommitUnanswered : SessionTask::kRollBackUnanswered,
        [result, commit, report, then](SessionTask::Waited waited) {
            switch (waited) {
            case SessionTask::Waited::Refused:
                then(false);
                return;
            case SessionTask::Waited::LeftBehind:
                // The user has been told: the session is closed, nothing more can be done for the changes.
                then(true);
                return;
            case SessionTask::Waited::Done:
            case SessionTask::Waited::Stopped:
                break;
            }
            const bool settled = report(commit, *result);
            showOutcome(commit, *result);
            // A refused rollback has shown its warning; nothing more can be done for those changes.
            then(settled || !commit);
        });
}

} // namespace

void sSettleOracle(Settled then) {
    settle(OracleSession::current(), mCodeBaseRdb_Oracle::sReportTransactionEnd, then);
}

void sSettleSQLite(Settled then) {
    settle(SqliteSession::current(), mCodeBaseRdb_SQLite::sReportTransactionEnd, then);
}

void sEndTransaction(Session& session, bool commit, Report report) {
    SessionTask::Guard guard = SessionTask::fBegin();
    if (!guard)
        return;
    // Work that settles the session: a close lets it end rather than stop it, and waits for it as
    // for a Disconnect's; left behind then, its outcome is said as not known.
    auto result = std::make_shared<SessionWork::Result>();
    SessionTask::sRunThen(
        session, [&session, result, commit] { *result = commit ? session.commit() : session.rollback(); },
        commit ? SessionTask::kCommitUnanswered : SessionTask::kRollBackUnanswered,
        [guard, result, commit, report = std::move(report)](SessionTask::Waited waited) {
            switch (waited) {
            case SessionTask::Waited::Refused:
            case SessionTask::Waited::LeftBehind:
                return;
            case SessionTask::Waited::Done:
            case SessionTask::Waited::Stopped:
                break;
            }
            report(commit, *result);
            showOutcome(commit, *result);
        },
        SessionTask::kWaitMs, SessionTask::LimitFrom::Close);
}

} // namespace TransactionFlow
