#pragma once

#include <functional>

class QAction;
class QObject;
class QWidget;

// The one way the window's thread waits: for work on another thread, for the keyring, for a thread
// to end. While a wait runs the window paints and answers the desktop, but nothing else starts
// inside it: the user's input, a window's close and a flow's step (sAfterWaits) that come meanwhile
// are held, and run after the outermost wait (and a modal dialog shown after it) has ended, in the
// order they came. So no handler ever runs inside another handler's wait.
//
// Held input goes only to the widget it was meant for, and only while that widget can still take it
// (shown, enabled, not behind a modal dialog); a mouse press goes only with its release. A close of
// a window asked for during a wait or behind a modal dialog (which the framework would refuse) is
// kept, and carried out once the last of them has ended; flows ask fCloseAsked before their next step.
namespace platform {

// Handles the thread's events until `done` returns true, or for at most waitMs (negative: no limit).
// Returns what `done` returned last. A thread that makes `done` true wakes the window's thread
// (QAbstractEventDispatcher::wakeUp) or posts to it; the wait also looks again every few
// milliseconds.
bool waitUntil(const std::function<bool()>& done, int waitMs);

// Several waits that count as one: what comes between them is held as during them.
class HeldWaits {
  public:
    HeldWaits();
    ~HeldWaits();
    HeldWaits(const HeldWaits&) = delete;
    HeldWaits& operator=(const HeldWaits&) = delete;
};

// A wait runs on the window's thread.
bool fWaiting();

// Steps given to sAfterWaits now would be held: a wait runs, or a modal dialog shows.
bool fStepsHeld();

// Runs `step` now; while a wait (or a modal dialog) is under way, once it has ended instead, in turn
// with what else was held. For the steps of a flow that come from a timer or another thread.
void sAfterWaits(std::function<void()> step);


} // namespace platform
