#pragma once

#include "core/ServerLogon.h"
#include "core/StoredPlacement.h"
#include "platform/SqliteDatabase.h"

#include <QString>
#include <cstdint>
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

void SQL_s_Cache_UpdateSettingsRecord(const StoredServer& server);
RecordSetPtr SQL_f_Cache_FetchAllSettingsRecords();
RecordSetPtr SQL_f_Cache_FetchSettingsRecord(const QString& name);
void SQL_s_Cache_DeleteSettingsRecord(const QString& name);

RecordSetPtr SQL_f_Cache_FetchAllScriptRecords();
void SQL_s_Cache_DeleteScriptsRecord(const QString& name);
void SQL_s_Cache_UpdateScriptsRecord(const QString& name, const QString& script);
RecordSetPtr SQL_f_Cache_FetchScriptsRecord(const QString& name);

} // namespace mCodeBaseSQL_Cache
