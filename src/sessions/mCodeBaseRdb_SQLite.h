#pragma once

#include "sessions/SessionWork.h"

#include <QString>
#include <memory>

namespace platform {
class SqliteDatabase;
}

// The SQLite session: the database object of the latest open and whether the session counts as
// open.
namespace mCodeBaseRdb_SQLite {

// Opens an existing database file as the session: 0 opened, 1 failed (after its warning). A missing
// file is a failed open, never a new empty database.
int sRB_SQLite_Open_Database(const QString& path);
// Why the last open failed: the engine's code and message (ok after an open that succeeded).
SessionWork::Result fLastOpenFailure();

bool GETpDBSQLiteConnectStatus();
void SETpDBSQLiteConnectStatus(bool value);
// The database object of the latest open attempt; nullptr before the first.
std::shared_ptr<platform::SqliteDatabase> GETpDBSQLiteDatabase();

// The session is open and a statement has written since the last commit or rollback.
bool fHoldsUncommittedChanges();
// End the session's open transaction: true when it ended or none was open. A refusal is shown with
// the engine's code and message, and the transaction stays so that it may be tried again.
bool sCommit();
bool sRollback();
// Closes the session's database file, so that it is free for other programs; the object stays,
// unconnected.
void sRB_SQLite_Close_Database();

// Back to the state at program start, the file let go (tests).
void sReset();

} // namespace mCodeBaseRdb_SQLite
