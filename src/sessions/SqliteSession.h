#pragma once

#include "sessions/Session.h"

#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
class SqliteDatabase;
}

// The SQLite session: one database file, opened with automatic commit off, and its state.
class SqliteSession : public Session {
  public:
    // The program's SQLite session.
    static SqliteSession& current();

    // Opens an existing file (never a new empty database); a session already open is closed first.
    [[nodiscard]] SessionWork::Result open(const QString& path);
    bool isOpen() const override { return mOpen; }
    bool holdsUncommittedChanges() const override;
    // After a refused commit or rollback: whether the engine still holds the transaction open. It
    // rolls a transaction back itself on some errors (a disk that fails), and the changes are gone.
    bool transactionOpen() const;
    [[nodiscard]] SessionWork::Result commit() override;
    [[nodiscard]] SessionWork::Result rollback() override;
    [[nodiscard]] SessionWork::Result command(const QString& sql) override;
    [[nodiscard]] SessionWork::Result query(const QString& sql, SessionWork::RowSink& sink,
                                            const SessionWork::Yield& yield = {});
    // The first column of every row of a catalogue query.
    [[nodiscard]] SessionWork::ListResult list(const QString& sql, const QVariantList& binds = {});
    // The names of a query's columns, without reading a row.
    [[nodiscard]] SessionWork::ListResult columnNames(const QString& sql);
    void close() override;
    void interrupt() override;
    // Counts as closed without letting the file go (tests of a session found closed).
    void setOpen(bool open) override { mOpen = open; }

    // The database object of the latest open attempt; nullptr before the first.
    std::shared_ptr<platform::SqliteDatabase> database() const { return mDb; }
    // Back to the state at program start, the file let go.
    void reset();

  private:
    std::shared_ptr<platform::SqliteDatabase> connected() const;

    std::shared_ptr<platform::SqliteDatabase> mDb;
    std::atomic<bool> mOpen{false}; // see OracleSession
    // Held while the handle changes, so that an interrupt from another thread never meets a handle
    // that is going.
    mutable std::mutex mHandleLock;
};
