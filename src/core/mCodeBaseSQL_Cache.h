#pragma once

#include "core/ServerLogon.h"
#include "core/StoredPlacement.h"
#include "platform/SqliteDatabase.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The operations on the local store. Fetches return a record set on its first row, or nullptr when
// nothing matched or something failed (after a warning). Names are bound as values, so any name,
// quotes included, addresses exactly its own rows.
namespace mCodeBaseSQL_Cache {

using RecordSetPtr = std::unique_ptr<platform::RecordSet>;

// A stored server: the name it is listed under, its kind's caption, and its logon.
struct StoredServer {
    QString name;
    QString type;
    ServerLogon logon;
};

void SQL_s_Cache_FetchWindowPosition(const QString& windowKey);
void SQL_s_Cache_DeleteWindowRecord(const QString& windowKey);
void SQL_s_Cache_UpdateWindowPosition(const QString& windowKey, const StoredPlacement& placement);
RecordSetPtr SQL_f_Cache_FetchAllWindowSettings();

// The password goes to the keyring; with `keepStoredPassword` the keyring's entry is left as it is
// (the password was never read, so the field's empty text is no choice of the user's). Where the
// store's column still keeps a password (the keyring has not taken it), the column keeps the one
// written until the keyring has taken it.
void SQL_s_Cache_UpdateSettingsRecord(const StoredServer& server, bool keepStoredPassword = false);
RecordSetPtr SQL_f_Cache_FetchAllSettingsRecords();
// The stored server of that name, without the password the keyring keeps for it (only one still
// found in the store's column): SQL_s_Cache_ReadPasswords reads that.
RecordSetPtr SQL_f_Cache_FetchSettingsRecord(const QString& name);
// Reads the keyring's passwords of the fetched servers into their rows, then hands the record set,
// back on its first row, to `then`: once the keyring has answered, at once when no answer is needed.
using WithRecord = std::function<void(RecordSetPtr record)>;
void SQL_s_Cache_ReadPasswords(RecordSetPtr servers, WithRecord then);
// The stored server of that name with its password: nullptr when there is none.
void SQL_s_Cache_FetchSettingsRecord(const QString& name, WithRecord then);
void SQL_s_Cache_DeleteSettingsRecord(const QString& name);

// The stored scripts' names (column `sql_name`), ordered by name; the texts only by their name.
RecordSetPtr SQL_f_Cache_FetchAllScriptRecords();
void SQL_s_Cache_DeleteScriptsRecord(const QString& name);
void SQL_s_Cache_UpdateScriptsRecord(const QString& name, const QString& script);
RecordSetPtr SQL_f_Cache_FetchScriptsRecord(const QString& name);
// Runs `work` (the scripts' fetches, writes and deletes above) on a thread of the store's own, in the
// order asked, so that a script of megabytes never holds the window and no write or delete overtakes
// another; `then` runs on the window's thread once the work has ended, after the warnings it gave.
void SQL_s_Cache_ScriptsWork(std::function<void()> work, std::function<void()> then);
// The stored scripts' names, read on the scripts' thread after the work asked before (read beside a
// write under way, the store would be found locked); `then` gets them on the window's thread.
void SQL_s_Cache_FetchScriptNames(std::function<void(RecordSetPtr)> then);

} // namespace mCodeBaseSQL_Cache
