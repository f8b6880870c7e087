#pragma once

#include "sessions/SessionWork.h"

#include <QString>

#include <memory>

namespace platform {
class SqliteDatabase;
}

// The routines of the program's one SQLite session (SqliteSession::current()), on the window's
// thread: each shows what went wrong itself.
namespace mCodeBaseRdb_SQLite {

// Said when the engine rolled the open transaction back itself (a refused commit, a write cut).
extern const QString kChangesLost;

// Opens an existing database file as the session here, waiting for it: 0 opened, 1 failed (after
// its warning). A missing file is a failed open, never a new empty database.
int sRB_SQLite_Open_Database(const QString& path);
// The warning of a failed open of the file at `path`: that the file does not exist when so, and the
// engine's code and message.
void sReportOpenFailure(const SessionWork::Result& failure, const QString& path);

bool GETpDBSQLiteConnectStatus();
void SETpDBSQLiteConnectStatus(bool value);
// The database object of the latest open attempt; nullptr before the first.
std::shared_ptr<platform::SqliteDatabase> GETpDBSQLiteDatabase();
// The session is open and a statement has written since the last commit or rollback.
bool fHoldsUncommittedChanges();

// End the session's open transaction here, waiting for it: true when it ended or none was open. A
// refusal is shown (sReportTransactionEnd).
bool sCommit();
bool sRollback();
// Shows how an end of the transaction went: a refusal with the engine's code and message; when
// the engine rolled the transaction back itself, that the changes are lost. True when there is
// nothing left to settle (it ended, or the engine ended it).
bool sReportTransactionEnd(bool commit, const SessionWork::Result& result);

// Closes the session's database file, so that it is free for other programs; the object stays,
// unconnected.
void sRB_SQLite_Close_Database();
// Back to the state at program start, the file let go (tests).
void sReset();

} // namespace mCodeBaseRdb_SQLite
