#include "sessions/mCodeBaseRdb_SQLite.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"

namespace mCodeBaseRdb_SQLite {
namespace {
std::shared_ptr<platform::SqliteDatabase> pDBSQLiteDataBase;
bool pDBSQLiteConnectStatus = false;
SessionWork::Result pLastOpenResult;
} // namespace

int sRB_SQLite_Open_Database(const QString& path) {
    SQLiteWork::Opened opened = SQLiteWork::open(path);
    pDBSQLiteDataBase = std::move(opened.db);
    pDBSQLiteConnectStatus = opened.result.ok();
    pLastOpenResult = opened.result;
    if (pDBSQLiteConnectStatus)
        return 0;
    mCodebaseStd::sDisplayWarningMessage(
        "Warning:  Could Not Connect to SQLite (3) ..." + mCodebaseStd::EndOfLine +
        ErrorReport::fCodeAndMessage(opened.result.code, opened.result.message));
    return 1;
}

SessionWork::Result fLastOpenFailure() {
    return pLastOpenResult;
}

bool GETpDBSQLiteConnectStatus() {
    return pDBSQLiteConnectStatus;
}

void SETpDBSQLiteConnectStatus(bool value) {
    pDBSQLiteConnectStatus = value;
}

std::shared_ptr<platform::SqliteDatabase> GETpDBSQLiteDatabase() {
    return pDBSQLiteDataBase;
}

void sReset() {
    pDBSQLiteDataBase.reset();
    pDBSQLiteConnectStatus = false;
    pLastOpenResult = SessionWork::Result{};
}

} // namespace mCodeBaseRdb_SQLite
