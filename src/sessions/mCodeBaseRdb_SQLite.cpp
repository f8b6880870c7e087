#include "sessions/mCodeBaseRdb_SQLite.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"

namespace mCodeBaseRdb_SQLite {
namespace {
std::shared_ptr<platform::SqliteDatabase> pDBSQLiteDataBase;
bool pDBSQLiteConnectStatus = false;

const QString kCommitRefused = QStringLiteral("Warning:  Could Not Commit ...");
const QString kRollbackRefused = QStringLiteral("Warning:  Could Not Roll Back ...");

bool endTransaction(bool commit) {
    if (!pDBSQLiteDataBase)
        return true;
    const SessionWork::Result result =
        commit ? SQLiteWork::commit(*pDBSQLiteDataBase) : SQLiteWork::rollback(*pDBSQLiteDataBase);
    if (result.ok())
        return true;
    mCodebaseStd::sDisplayWarningMessage((commit ? kCommitRefused : kRollbackRefused) +
                                         mCodebaseStd::EndOfLine +
                                         ErrorReport::fCodeAndMessage(result.code, result.message));
    return false;
}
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

bool fHoldsUncommittedChanges() {
    return pDBSQLiteConnectStatus && pDBSQLiteDataBase && pDBSQLiteDataBase->hasUncommittedChanges();
}

bool sCommit() {
    return endTransaction(true);
}

bool sRollback() {
    return endTransaction(false);
}

void sRB_SQLite_Close_Database() {
    if (pDBSQLiteDataBase)
        pDBSQLiteDataBase->close();
    pDBSQLiteConnectStatus = false;
}

void sReset() {
    pDBSQLiteDataBase.reset();
    pDBSQLiteConnectStatus = false;
    pLastOpenResult = SessionWork::Result{};
}

} // namespace mCodeBaseRdb_SQLite
