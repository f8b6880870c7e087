/*
 * Wraps the program's single SQLite session for the window's thread. Opening a file, ending a
 * transaction, closing, and reading or setting the open flag all go to SqliteSession::current(),
 * and each failure becomes exactly one warning shown here. An open returns 0 or 1 and words its
 * warning through sReportOpenFailure. Commit and rollback both pass through sReportTransactionEnd,
 * which asks the session afterwards whether a transaction is still open, to tell a plain refusal
 * from one the engine ended itself.
 */
#include "sessions/mCodeBaseRdb_SQLite.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "platform/SqliteFailures.h"
#include "sessions/SqliteSession.h"

namespace mCodeBaseRdb_SQLite {

// Appended only to a refused commit's warning, and only when no transaction is left open
// afterwards.
const QString kChangesLost = QStringLiteral(
    "The Database Rolled the Changes Back Itself: They Are Lost and Nothing is Left to Commit ...");

namespace {

const QString kCouldNotConnect = QStringLiteral("Warning:  Could Not Connect to SQLite (3) ...");
const QString kCommitRefused = QStringLiteral("Warning:  Could Not Commit ...");
const QString kRollbackRefused = QStringLiteral("Warning:  Could Not Roll Back ...");
const QString kNoSuchFile = QStringLiteral("The File Does Not Exist: ");
// Every routine here goes through this accessor, so they all act on the same current session
// object.
SqliteSession& session() {
    return SqliteSession::current();
}

} // namespace

// Failure is 1, not -1; the warning has already been shown when this returns, so callers only
// branch on the number.
int sRB_SQLite_Open_Database(const QString& path) {
    const SessionWork::Result opened = session().open(path);
    if (opened.ok())
        return 0;
    sReportOpenFailure(opened, path);
    return 1;
}

// The warning is built in order: the fixed heading, then the missing-file line only when
// fSqliteFileMissing judges the code and path to mean that, then the engine's code and message as
// ErrorReport formats them.
void sReportOpenFailure(const SessionWork::Result& failure, const QString& path) {
    QString text = kCouldNotConnect + mCodebaseStd::EndOfLine;
    if (platform::fSqliteFileMissing(failure.code, path))
        text += kNoSuchFile + path + mCodebaseStd::EndOfLine;
    mCodebaseStd::sDisplayWarningMessage(text + ErrorReport::fCodeAndMessage(failure.code, failure.message));
}

bool GETpDBSQLiteConnectStatus() {
    return session().isOpen();
}

void SETpDBSQLiteConnectStatus(bool value) {
    session().setOpen(value);
}

std::shared_ptr<platform::SqliteDatabase> GETpDBSQLiteDatabase() {
    return session().database();
}

bool fHoldsUncommittedChanges() {
    return session().holdsUncommittedChanges();
}

// The session is asked about an open transaction only after a failure, so the answer is the state
// the failed commit or rollback left behind. True lets a caller go on when the engine closed the
// transaction; false means it is still open and still needs settling.
bool sReportTransactionEnd(bool commit, const SessionWork::Result& result) {
    if (result.ok())
        return true;
    QString text = (commit ? kCommitRefused : kRollbackRefused) + mCodebaseStd::EndOfLine +
                   ErrorReport::fCodeAndMessage(result.code, result.message);
    // Some failures (a disk that fails mid-commit) make the engine roll back on its own.
    const bool endedByEngine = !session().transactionOpen();
    // Only a commit gets the changes-lost line; for a rollback, the engine ending the transaction
    // is the outcome that was asked for.
    if (endedByEngine && commit)
        text += mCodebaseStd::EndOfLine + kChangesLost;
    mCodebaseStd::sDisplayWarningMessage(text);
    return endedByEngine;
}

bool sCommit() {
    return sReportTransactionEnd(true, session().commit());
}

bool sRollback() {
    return sReportTransactionEnd(false, session().rollback());
}

// The close's result is dropped: nothing is shown and nothing returned.
void sRB_SQLite_Close_Database() {
    (void)session().close();
}

void sReset() {
    session().reset();
}

} // namespace mCodeBaseRdb_SQLite
