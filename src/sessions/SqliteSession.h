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
    bool isOpen() const override;
    // Pending while the engine holds changes; not known while a commit runs.
    Changes changes() const override;
    // After a refused commit or rollback: whether the engine still holds the transaction open. It
    // rolls a transaction back itself on some errors (a disk that fails), and the changes are gone.
    bool transactionOpen() const override;
    [[nodiscard]] SessionWork::Result commit() override;
    [[nodiscard]] SessionWork::Result rollback() override;
    [[nodiscard]] SessionWork::Result command(const QString& sql) override;
    [[nodiscard]] SessionWork::Result query(const QString& sql, SessionWork::RowSink& sink,
                                            const SessionWork::Yield& yield = {});
    // The first column of every row of a catalogue query.
    [[nodiscard]] SessionWork::ListResult list(const QString& sql, const QVariantList& binds = {});
    // The engine says that the statement returns rows (it has result columns); nothing runs.
    bool returnsRows(const QString& sql);
    // The names of a query's columns, without reading a row.
    [[nodiscard]] SessionWork::ListResult columnNames(const QString& sql);
    // The engine rolls back what is pending as it closes: nothing to refuse.
    SessionWork::Result close() override;
    void interrupt() override;
    void interruptAll() override;
    bool writing() const override;
    // Counts as closed without letting the file go (tests of a session found closed).
    void setOpen(bool open) override;

    // The database object of the latest open attempt; nullptr before the first.
    std::shared_ptr<platform::SqliteDatabase> database() const;
    // Back to the state at program start, the file let go.
    void reset();

  protected:
    std::shared_ptr<void> currentLink() const override { return mOwnLink.get(); }
    void detachLink() override { mOwnLink.renew(); }

  private:
    // A connection and whether the session counts it open. The database object is replaced only
    // under the lock, so that another thread's interrupt never meets one that is going.
    struct Link {
        mutable std::mutex lock;
        std::shared_ptr<platform::SqliteDatabase> db;
        std::atomic<bool> open{false};
        // A commit runs: until it returns, whether the changes are committed is not known.
        std::atomic<bool> committing{false};
        std::shared_ptr<platform::SqliteDatabase> database() const;
        // The database, when the link is open and connected.
        std::shared_ptr<platform::SqliteDatabase> connected() const;
    };
    // The link of the work on the calling thread, or the session's own.
    std::shared_ptr<Link> link() const { return std::static_pointer_cast<Link>(boundLink()); }

    OwnLink<Link> mOwnLink;
};
