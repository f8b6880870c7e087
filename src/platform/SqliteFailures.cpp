#include "platform/SqliteFailures.h"

#include <QFileInfo>
#include <QString>
#include <sqlite3.h>

namespace platform {

bool fSqliteFileFailure(int code) {
    // Extended codes (SQLITE_IOERR_WRITE and the like) carry their primary code in the low byte.
    switch (code & 0xff) {
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_PERM:
        return true;
    default:
        return false;
    }
}

bool fSqliteFileMissing(int code, const QString& path) {
    return (code & 0xff) == SQLITE_CANTOPEN && !path.isEmpty() && !QFileInfo::exists(path);
}

} // namespace platform
