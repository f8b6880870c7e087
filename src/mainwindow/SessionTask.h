#pragma once

#include "sessions/BlockSink.h"
#include "sessions/Session.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace platform {
class ActivityGuard;
class ListBox;
} // namespace platform

// How the window gives a session work: the work runs on the session's thread, and what it shows
// runs on the window's thread after it. While any such work runs, the window's activity guard is
// held, and the actions that would start more work on a session, or end it, are refused.
namespace SessionTask {

using Guard = std::shared_ptr<platform::ActivityGuard>;

// The guard for a new piece of work; nullptr while other work (or a connect, or an execute) runs:
// the status line then says that the running work must end first, until it has.
Guard fBegin();
// The guard of the window's close, which holds it while it settles the sessions: nothing else starts
// meanwhile (fBegin refuses while a close is under way).
Guard fBeginClosing();
// True while work runs on a session, or a connect or execute is under way.
bool fBusy();
// Tells the user, on the status line and without a dialog, that an action waits for the running
// work; what the status line showed comes back when the work ends, unless the work wrote its own.
void sShowRefused();

// How a piece of work that a flow goes on from ended.
enum class Waited {
    Done,      // the work ran to its end: its outcome is there
    Refused,   // other work ran on the session: nothing ran (the user has been told)
    Stopped,   // the work took too long and was stopped: its outcome is there, as the engine ended it
    LeftBehind // the work did not stop either: it was left on its thread, and the session is closed
};
using WaitedThen = std::function<void(Waited)>;
// Runs `work` on the session's thread, and `then` on the window's once it has ended, for a flow that
// needs the outcome before it goes on (the answer to the question about uncommitted changes, a
// session's close). The window's thread does not wait meanwhile. After waitMs the work is stopped as
// a close stops it; work that does not stop is left behind, and the user is told so with
// `leftBehind`. A refused start calls `then(Refused)` at once.
// `from`: the limit runs from the start (Start), or only once the window's close has asked (Close:
// a Commit or Roll Back the user pressed, which may take as long as the server needs, but which a
// close waits for no longer than for a Disconnect's).
inline constexpr int kWaitMs = 10000;
enum class LimitFrom { Start, Close };
void sRunThen(Session& session, std::function<void()> work, const QString& leftBehind, WaitedThen then,
              int waitMs = kWaitMs, LimitFrom from = LimitFrom::Start);
// Work run by sRunThen whose flow has not gone on yet: the close waits for it before its question.
bool fSettlingPending();
// Runs `then` once no such work is pending (at once when none is).
void sWhenSettled(std::function<void()> then);
// The window's close has asked: the work that waited for it starts its limit.
void sLimitSettlingWork();
// Closes the session on its thread and goes on as sRunThen does. A roll back that the close was
// refused is told (kCloseRollBackRefused): the session closed without committing it.
void sCloseThen(Session& session, WaitedThen then);

// Runs `work` on the session's thread, then `then` on the window's. The guard stays held until
// `then` has run (and for as long as `then` passes it on to more work). The work itself must hold no
// guard: work left behind would keep it. A start refused (other work runs) says so, hides the busy
// bar and lets the guard go.
// `kind`: Reads for a query's rows, which what ends the session may stop.
void sRun(Session& session, const Guard& guard, std::function<void()> work, std::function<void()> then,
          SessionRunner::Kind kind = SessionRunner::Kind::Other);

// Stops the work of both sessions, as closing the window does: a script stops between its statements,
// a read or a wait for a lock ends at once, a running write is let finish (the status line says so
// meanwhile) and cut only when it takes too long, the window answering all the while. What the work
// would still show is dropped and the busy bar goes. The user is told of work left behind, and of
// changes the engine rolled back when a write was cut. Then `then` runs, told whether work was
// running.
void sStopAllWork(std::function<void(bool stoppedAny)> then);
// Before an action that ends or replaces the session (Disconnect, Connect, a change of kind): work
// that only reads is stopped, and `then(true)` runs once it has ended (at once when none runs); work
// that writes is let be, the user is told to wait, and `then(false)` runs. Not for a session whose
// stop is under way (sAfterStop).
void sStopReading(Session& session, std::function<void(bool)> then);
// For an action that comes while the session's stop is under way: `then` runs once that stop and the
// flow that owns it have ended, to go on from where the session then stands. Nothing is said here of
// the stopped work or its changes: the stop's owner says it.
void sAfterStop(Session& session, std::function<void()> then);
// From work that a stop ends: it was a script that ended between two statements, none of them cut.
void sStoppedBetweenStatements();
// The status line after the last stop of all work, for a close that was then called off: what the
// stop did to the running work.
QString fStoppedStatus();

// The message of work that did not stop when asked, by what is known of the session's changes:
// pending (kWorkLeftBehind), none, or not known.
extern const QString kWorkLeftBehind;
extern const QString kWorkLeftBehindNoChanges;
extern const QString kWorkLeftBehindNotKnown;
QString fWorkLeftBehind(Session::Changes changes);
// A close whose roll back the server refused: the connection was let go without a close, which
// would commit.
extern const QString kCloseRollBackRefused;
// The messages of a commit or rollback sent to the server that gave no answer: its outcome is not
// known, the server may still carry it out.
extern const QString kCommitUnanswered;
extern const QString kRollBackUnanswered;
// The message of a close that the server did not answer, with no changes pending.
extern const QString kCloseUnanswered;
// The status line after the running work was stopped (a close that was then cancelled).
extern const QString kWorkStopped;
// The same after work that a stop ended between two statements (a script's), the one running then
// let finish.
extern const QString kStoppedAfterStatement;
// The status line of an action refused while work runs.
extern const QString kWaitForWork;

// Rows that a query on a session's thread hands to a list box in blocks, as they come: a catalogue
// list shows the cells as they are; a grid numbers its rows in a first column headed "Row" and heads
// the others with the result's column names. The list may go away meanwhile (the user closed the
// window): the rows then go nowhere.
//
// Made on the window's thread, it keeps the session's thread of that moment: work that is left to
// its thread (Session::stopWork) still asks that thread, which tells it to stop and drops its rows,
// while the session goes on with a thread anew.
class ListFeed {
  public:
    enum class Shape { List, Grid, GridUpperCaseHeadings };
    ListFeed(Session& session, platform::ListBox* list, Shape shape);

    // On the session's thread: where the rows go.
    BlockSink& sink() { return mSink; }
    // On the session's thread, between rows: hands rows over when due; false once the work should
    // stop (the window asked it to, or the rows reached the sink's bound).
    bool yield();
    // On the session's thread, at the end: hands over what is left.
    void flush() { mSink.flush(); }

  private:
    SessionRunner& mRunner;
    BlockSink mSink;
};

} // namespace SessionTask
