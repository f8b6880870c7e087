#include "mainwindow/TransactionFlow.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/SessionTask.h"
#include "platform/Dialogs.h"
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
const QString kCancelButton = QStringLiteral("Cancel");

namespace {

enum Answer { Commit = 0, RollBack = 1 };

bool settle(bool (*holdsChanges)(), bool (*commit)(), bool (*rollback)()) {
    if (!holdsChanges())
        return true;
    const int answer = platform::dialogs().choose(
        QApplication::activeWindow(), platform::MessageIcon::Caution, kQuestionHeading, kQuestionText,
        {kCommitButton, kRollBackButton, kCancelButton});
    switch (answer) {
    case Commit:
        return commit();
    case RollBack:
        rollback();
        return true;
    default:
        return false;
    }
}

} // namespace

bool fSettleOracle() {
    return settle(mCodeBaseRdb_Oracle::fHoldsUncommittedChanges, mCodeBaseRdb_Oracle::sCommit,
                  mCodeBaseRdb_Oracle::sRollback);
}

bool fSettleSQLite() {
    return settle(mCodeBaseRdb_SQLite::fHoldsUncommittedChanges, mCodeBaseRdb_SQLite::sCommit,
                  mCodeBaseRdb_SQLite::sRollback);
}

void sEndTransaction(Session& session, bool commit, Report report) {
    const SessionTask::Guard guard = SessionTask::fBegin();
    if (!guard)
        return;
    auto result = std::make_shared<SessionWork::Result>();
    SessionTask::sRun(
        session, guard,
        [&session, result, commit] { *result = commit ? session.commit() : session.rollback(); },
        [result, commit, report = std::move(report)] { report(commit, *result); });
}

} // namespace TransactionFlow
