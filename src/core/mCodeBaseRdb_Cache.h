#pragma once

#include <QString>

#include <memory>

namespace platform {
class SqliteDatabase;
}

// The local store ("Local Cache"): one SQLite file of stored servers, scripts and window placements.
namespace mCodeBaseRdb_Cache {

// Creates the store with its tables when the file does not exist.
void sRBDB_CreateCacheDatabaseIfNotExist();
// Opens the store to see that it can be; warns "(3)" and returns false when it cannot.
bool fRBDB_ConnectToLocalCache();

bool GETpDBCacheConnectStatus();
void SETpDBCacheConnectStatus(bool value);

// Full path of the store file.
QString fCacheFilePath();

} // namespace mCodeBaseRdb_Cache
