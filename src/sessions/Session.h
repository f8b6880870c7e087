#pragma once

#include "sessions/SessionWork.h"

#include <QPointer>
#include <QString>

class SessionRunner;

// What a session of either engine offers the window: its own thread, its state, the end of its
// transaction and a way to stop running work. A session owns its connection and state; everything
// that asks the database runs on the session's thread (runner()), and the window reads the state
// only while no work runs.
class Session {
  public:
    virtual ~Session();

    virtual bool isOpen() const = 0;
    // The session is open and holds changes that were neither committed nor rolled back.
    virtual bool holdsUncommittedChanges() const = 0;
    [[nodiscard]] virtual SessionWork::Result commit() = 0;
    [[nodiscard]] virtual SessionWork::Result rollback() = 0;
    // Runs one statement that returns no rows.
    [[nodiscard]] virtual SessionWork::Result command(const QString& sql) = 0;
    // Lets the connection go; uncommitted work is the caller's to settle first.
    virtual void close() = 0;
    // From any thread: makes the statement running on the session end at once.
    virtual void interrupt() = 0;

    // The session's thread, made on first use by the thread that asks (the window's).
    SessionRunner& runner();
    // Asks running work to end and waits until it has; what it would have shown is dropped. Work
    // that does not end within waitMs (a server that never answers) is left to itself on its
    // thread, and the session goes on with a thread of its own anew.
    // False when the work was left behind: the session then counts as closed (abandon()), for its
    // connection is the left-behind work's.
    bool stopWork(int waitMs = kStopWaitMs);
    // Counts the session as closed without a word to its connection, which work left behind holds.
    void abandon() { setOpen(false); }
    virtual void setOpen(bool open) = 0;
    static constexpr int kStopWaitMs = 2000;

  private:
    static constexpr int kInterruptAgainMs = 50;
    QPointer<SessionRunner> mRunner;
};
