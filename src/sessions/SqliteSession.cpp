#include "sessions/SqliteSession.h"

#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"

using SessionWork::End;
using SessionWork::Result;

SqliteSession& SqliteSession::current() {
    static SqliteSession session;
    return session;
}

Result SqliteSession::open(const QString& path) {
    close();
    SQLiteWork::Opened opened = SQLiteWork::open(path);
    {
        std::lock_guard<std::mutex> lock(mHandleLock);
        mDb = std::move(opened.db);
    }
    mOpen = opened.result.ok();
    return opened.result;
}

std::shared_ptr<platform::SqliteDatabase> SqliteSession::connected() const {
    return mOpen && mDb && mDb->isConnected() ? mDb : nullptr;
}

bool SqliteSession::holdsUncommittedChanges() const {
    return mOpen && mDb && mDb->hasUncommittedChanges();
}

bool SqliteSession::transactionOpen() const {
    return mOpen && mDb && mDb->transactionOpen();
}

Result SqliteSession::commit() {
    return mDb ? SQLiteWork::commit(*mDb) : Result{};
}

Result SqliteSession::rollback() {
    return mDb ? SQLiteWork::rollback(*mDb) : Result{};
}

Result SqliteSession::command(const QString& sql) {
    const auto db = connected();
    return db ? SQLiteWork::runCommand(*db, sql) : Result{End::Failed, 0, QString(), 0};
}

Result SqliteSession::query(const QString& sql, SessionWork::RowSink& sink, const SessionWork::Yield& yield) {
    const auto db = connected();
    return db ? SQLiteWork::runQuery(*db, sql, sink, yield) : Result{End::Failed, 0, QString(), 0};
}

SessionWork::ListResult SqliteSession::list(const QString& sql, const QVariantList& binds) {
    const auto db = connected();
    return db ? SQLiteWork::fetchList(*db, sql, binds)
              : SessionWork::ListResult{Result{End::Failed, 0, QString(), 0}, {}};
}

SessionWork::ListResult SqliteSession::columnNames(const QString& sql) {
    const auto db = connected();
    return db ? SQLiteWork::fetchColumnNames(*db, sql)
              : SessionWork::ListResult{Result{End::Failed, 0, QString(), 0}, {}};
}

void SqliteSession::close() {
    std::lock_guard<std::mutex> lock(mHandleLock);
    if (mDb)
        mDb->close();
    mOpen = false;
}

void SqliteSession::interrupt() {
    std::lock_guard<std::mutex> lock(mHandleLock);
    if (mDb)
        mDb->interrupt();
}

void SqliteSession::reset() {
    stopWork();
    std::lock_guard<std::mutex> lock(mHandleLock);
    mDb.reset();
    mOpen = false;
}
