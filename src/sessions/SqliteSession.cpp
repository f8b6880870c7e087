/*
 * These are the SQLite session's operations, each run through SQLiteWork on the database behind
 * link(). That link is the one bound to the calling work, or else the session's own. The database
 * object is swapped only under the Link's lock, while open and committing are atomics read without
 * it. Statements need a connected, open link and otherwise fail. Commit, rollback, close and
 * interrupts only need a database object.
 */
#include "sessions/SqliteSession.h"

#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"

using SessionWork::End;
using SessionWork::Result;

namespace {

// Code 0 and an empty message keep engineReported() false: the failure only says that no session
// was open.
Result notOpen() {
    return Result{End::Failed, 0, QString(), 0};
}

} // namespace

// A function-local static, built on the first call and shared by every caller.
SqliteSession& SqliteSession::current() {
    static SqliteSession session;
    return session;
}

std::shared_ptr<platform::SqliteDatabase> SqliteSession::Link::database() const {
    std::lock_guard<std::mutex> guard(lock);
    return db;
}

std::shared_ptr<platform::SqliteDatabase> SqliteSession::Link::connected() const {
    auto current = database();
    // Both the session's open flag and the engine's own connection state must hold, else nullptr.
    return open && current && current->isConnected() ? current : nullptr;
}

Result SqliteSession::open(const QString& path) {
    (void)close();
    auto db = std::make_shared<platform::SqliteDatabase>(path);
    const auto target = link();
    {
        // In place before it opens, so that a stop reaches a wait for another program's lock.
        std::lock_guard<std::mutex> guard(target->lock);
        target->db = db;
    }
    const Result opened = SQLiteWork::connect(*db);
    // A failed connect still leaves the new database object in the link, so database() returns the
    // latest attempt.
    target->open = opened.ok();
    return opened;
}

bool SqliteSession::isOpen() const {
    return link()->open;
}

void SqliteSession::setOpen(bool open) {
    link()->open = open;
}

Session::Changes SqliteSession::changes() const {
    const auto current = link();
    // A commit in flight wins over the engine's state, since its outcome is not known until it
    // returns.
    if (current->committing)
        return Changes::NotKnown;
    const auto db = current->database();
    return current->open && db && db->hasUncommittedChanges() ? Changes::Pending : Changes::None;
}

bool SqliteSession::transactionOpen() const {
    const auto current = link();
    const auto db = current->database();
    return current->open && db && db->transactionOpen();
}

bool SqliteSession::writing() const {
    const auto db = link()->database();
    return db && db->writing();
}

Result SqliteSession::commit() {
    const auto current = link();
    const auto db = current->database();
    // With no database object there is nothing to commit, and the result is a default one, which
    // is Done.
    if (!db)
        return Result{};
    // Set around the commit so that changes(), called meanwhile from another thread, reads
    // NotKnown.
    current->committing = true;
    const Result result = SQLiteWork::commit(*db);
    current->committing = false;
    return result;
}

Result SqliteSession::rollback() {
    const auto db = link()->database();
    return db ? SQLiteWork::rollback(*db) : Result{};
}

Result SqliteSession::command(const QString& sql) {
    const auto db = link()->connected();
    return db ? SQLiteWork::runCommand(*db, sql) : notOpen();
}

Result SqliteSession::query(const QString& sql, SessionWork::RowSink& sink, const SessionWork::Yield& yield) {
    const auto db = link()->connected();
    return db ? SQLiteWork::runQuery(*db, sql, sink, yield) : notOpen();
}

SessionWork::ListResult SqliteSession::list(const QString& sql, const QVariantList& binds) {
    const auto db = link()->connected();
    return db ? SQLiteWork::fetchList(*db, sql, binds) : SessionWork::ListResult{notOpen(), {}};
}

bool SqliteSession::returnsRows(const QString& sql) {
    const auto db = link()->connected();
    return db && SQLiteWork::returnsRows(*db, sql);
}

SessionWork::ListResult SqliteSession::columnNames(const QString& sql) {
    const auto db = link()->connected();
    return db ? SQLiteWork::fetchColumnNames(*db, sql) : SessionWork::ListResult{notOpen(), {}};
}

Result SqliteSession::close() {
    const auto current = link();
    // The database object stays in the link after closing, and only the open flag drops.
    if (const auto db = current->database())
        db->close();
    current->open = false;
    return Result{};
}

void SqliteSession::interrupt() {
    if (const auto db = link()->database())
        db->interrupt();
}

void SqliteSession::interruptAll() {
    if (const auto db = link()->database())
        db->interruptAll();
}

std::shared_ptr<platform::SqliteDatabase> SqliteSession::database() const {
    return link()->database();
}

void SqliteSession::reset() {
    // Running work is stopped before the file closes, and the own link is renewed last, so later
    // calls find a new Link.
    stopAtOnce();
    if (const auto db = database())
        db->close();
    detachLink();
}
