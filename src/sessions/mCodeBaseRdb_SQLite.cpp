#include "sessions/mCodeBaseRdb_SQLite.h"

#include "core/mCodebaseStd.h"
#include "platform/SqliteDatabase.h"

namespace mCodeBaseRdb_SQLite {
namespace {
std::shared_ptr<platform::SqliteDatabase> pDBSQLiteDataBase;
bool pDBSQLiteConnectStatus = false;
} // namespace

int sRB_SQLite_Open_Database(const QString& path) {
    pDBSQLiteDataBase = std::make_shared<platform::SqliteDatabase>(path);
    if (pDBSQLiteDataBase->connect()) {
        pDBSQLiteConnectStatus = true;
        pDBSQLiteDataBase->setAutoCommit(false);
        return 0;
    }
    pDBSQLiteConnectStatus = false;
    mCodebaseStd::sDisplayWarningMessage(
        "Warning:  Could Not Connect to SQLite (3) ..." + mCodebaseStd::EndOfLine +
        "Code: " + QString::number(pDBSQLiteDataBase->errorCode()) + mCodebaseStd::EndOfLine +
        "Message: " + pDBSQLiteDataBase->errorMessage());
    return 1;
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

void SETpDBSQLiteDatabase(std::shared_ptr<platform::SqliteDatabase> database) {
    pDBSQLiteDataBase = std::move(database);
}

} // namespace mCodeBaseRdb_SQLite
