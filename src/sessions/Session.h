#pragma once

#include "sessions/SessionRunner.h"
#include "sessions/SessionWork.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// A session's own link, of the session's kind: handed to work as it starts, and replaced (work left
// behind keeping the old one) only under its lock.
template <class Link> class OwnLink {
  public:
    std::shared_ptr<Link> get() const {
        std::lock_guard<std::mutex> guard(mLock);
        return mLink;
    }
    void renew() {
        std::lock_guard<std::mutex> guard(mLock);
        mLink = std::make_shared<Link>();
    }

  private:
    mutable std::mutex mLock;
    std::shared_ptr<Link> mLink = std::make_shared<Link>();
};

// What a session of either engine offers the window: its own thread, its state, the end of its
// transaction and a way to stop running work. A session owns its connection and state; everything
// that asks the database runs on the session's thread, and the window reads only the state that the
// work leaves behind (open, uncommitted), never the connection itself.
//
// Each piece of work started with start() holds the session's connection of that moment (its link)
// for as long as it runs; an open or close made by the work changes that link. Work left behind
// keeps it, and the session goes on from a new, empty link, so that nothing is shared between the
// two.
class Session {
  public:
    Session();
    virtual ~Session();

    virtual bool isOpen() const = 0;
    // What is known of the session's changes: the one account that every message about them reads
    // (a stop that leaves work behind, a lost connection, the close's question).
    enum class Changes {
        None,       // nothing changed since the session opened
        Pending,    // changes neither committed nor rolled back; a roll back sent and not answered
                    // leaves them so, for nothing commits them after it
        Committed,  // by a commit, or by the server before a definition (Oracle commits before DDL)
        RolledBack, // by a roll back
        NotKnown    // a commit (or a definition) was sent with changes pending and not answered, or
                    // the connection was lost after it was sent: the server may have carried it out
    };
    // Kept also once the session has closed, until it opens again.
    virtual Changes changes() const = 0;
    // The session is open and holds changes that were neither committed nor rolled back.
    bool holdsUncommittedChanges() const { return isOpen() && changes() == Changes::Pending; }
    // The engine holds a transaction open (after a refused commit: whether it rolled back itself).
    virtual bool transactionOpen() const { return holdsUncommittedChanges(); }
    [[nodiscard]] virtual SessionWork::Result commit() = 0;
    [[nodiscard]] virtual SessionWork::Result rollback() = 0;
    // Runs one statement that returns no rows.
    [[nodiscard]] virtual SessionWork::Result command(const QString& sql) = 0;
    // Lets the connection go; uncommitted work is the caller's to settle first. Changes still
    // pending are rolled back first, never committed by the close: a roll back refused is the
    // failure returned, and the connection is then let go without a close that would commit.
    virtual SessionWork::Result close() = 0;
    // From any thread: asks the statement running on the session to end at once, unless cutting it
    // would cost the transaction (a write that the engine would roll back with all before it).
    virtual void interrupt() = 0;
    // From any thread: ends whatever runs, a write too.
    virtual void interruptAll() { interrupt(); }
    // A statement runs that interrupt() lets finish.
    virtual bool writing() const { return false; }
    virtual void setOpen(bool open) = 0;

    // The session's thread, made on first use by the thread that asks (the window's).
    SessionRunner& runner();
    // Work runs on the session's thread, or its end has not been shown yet.
    bool working() const;
    // Runs `work` on the session's thread, bound to the session's connection of this moment, then
    // `done` on this thread. False, and nothing runs, while earlier work has not ended.
    bool start(std::function<void()> work, std::function<void()> done = {},
               SessionRunner::Kind kind = SessionRunner::Kind::Other);

    enum class Stop {
        Ended,     // the work ended when asked (or none ran)
        Cut,       // a write that would not end in time was cut
        LeftBehind // the work did not end: it keeps its connection on its thread, the session is closed
    };
    struct Stopped {
        Stop how = Stop::Ended;
        // Cutting the write made the engine roll back changes made before it.
        bool changesLost = false;
        // Left behind: the account of the changes that went with the work.
        Changes changes = Changes::None;
        // This stop joined one already under way, whose owner says what became of the work.
        bool joined = false;
    };
    struct StopLimits {
        int waitMs = pStopWaitMs;       // for the work to end when asked
        int writeWaitMs = pWriteWaitMs; // for a running write to finish, before it is cut
        // Called once when the stop begins to wait for a running write.
        std::function<void()> waitingForWrite;
    };
    using StopThen = std::function<void(Stopped)>;
    // Asks running work to end and goes on from its return (that work's, not an earlier one's):
    // `then` runs once it has returned (at once when no work runs), and what the work would have
    // shown is dropped. The stop ends there, but `then` runs only with no modal dialog on screen, in
    // turn with the other steps kept for it (platform::sWhenNoModal): no caller waits for a dialog
    // itself. The window's thread never waits meanwhile. A running write is let finish, up to
    // writeWaitMs; work that still does not end (a server that never answers) is left to itself on
    // its thread, with its connection, and the session counts as closed. A stop asked for while one
    // is under way is that stop: its `then` runs with the first one's.
    void sStopWork(const StopLimits& limits, StopThen then);
    void sStopWork(StopThen then) { sStopWork(StopLimits{}, std::move(then)); }
    // A stop is under way.
    bool stopping() const { return mStop != nullptr; }
    // Work runs that only reads (a query's rows, a catalogue list): stopping it loses nothing.
    bool onlyReading() const;
    // Work runs that settles the session (a commit, a rollback, a close) with a limit of its own.
    bool settling() const;

    // How long a stop waits for the work to end when asked (tests lengthen it on a loaded machine).
    static constexpr int kStopWaitMs = 2000;
    static inline int pStopWaitMs = kStopWaitMs;
    // How long a stop waits for the work's own steps, which end when asked (only a fault makes them
    // last): the machine may be slow, but no wait is without an end.
    static constexpr int kOwnStepsWaitMs = 120000;
    // How long a stop lets a running write finish before it cuts it (tests shorten it).
    static inline int pWriteWaitMs = 30000;

  protected:
    // The link of the work running on the calling thread when it is this session's; else the
    // session's own. Only the session's subclass knows what a link holds.
    std::shared_ptr<void> boundLink() const;
    virtual std::shared_ptr<void> currentLink() const = 0;
    // Lets go of the link (work left behind keeps it): the session goes on from a new, closed one.
    virtual void detachLink() = 0;
    // Ends running work at once, a write too, the calling thread blocked a moment: for a reset to the
    // state at program start, where nothing is shown any more. Work that does not end is left behind.
    void stopAtOnce();

  private:
    struct StopUnderWay;
    // The stop looks again: the work interrupted again, its deadlines checked.
    void lookAtStop();
    void endStop(Stopped stopped);
    // Runs a stop's `then`, behind modal dialogs.
    static void goOn(StopThen then, Stopped stopped);

    static constexpr int kInterruptAgainMs = 50;
    QPointer<SessionRunner> mRunner;
    std::unique_ptr<StopUnderWay> mStop;
};
