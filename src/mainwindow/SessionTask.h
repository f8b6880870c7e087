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

// The guard for a new piece of work; nullptr while other work (or a connect, or an execute) runs.
Guard fBegin();
// True while work runs on a session, or a connect or execute is under way.
bool fBusy();
// Runs `work` on the session's thread and waits for it, the window drawn and answering all but the
// user's input meanwhile, for a caller that needs the outcome before it goes on (the answer to the
// question about uncommitted changes, a session's close). False when the session was at work.
bool sRunAndWait(Session& session, std::function<void()> work);
// Such a wait is under way: the window must not close before it ends.
bool fWaiting();
// Runs `work` on the session's thread, then `then` on the window's. The guard stays held until
// `then` has run (and for as long as `then` passes it on to more work).
void sRun(Session& session, const Guard& guard, std::function<void()> work, std::function<void()> then);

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
    // stop (the window asked it to).
    bool yield();
    // On the session's thread, at the end: hands over what is left.
    void flush() { mSink.flush(); }

  private:
    SessionRunner& mRunner;
    BlockSink mSink;
};

} // namespace SessionTask
