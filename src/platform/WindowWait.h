#pragma once

#include <functional>

// The one way the window's thread waits: for work on another thread, for the keyring, for a thread
// to end. While a wait runs the window paints and answers the desktop, but nothing else starts
// inside it: the user's input, a window's close and a flow's step (sAfterWaits) that come meanwhile
// are held, and run after the outermost wait has ended, in the order they came. So no handler ever
// runs inside another handler's wait.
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

// A modal dialog shows: the steps held for the end of the waits stay held until it has closed (the
// user's input reaches the dialog as usual).
class ModalShown {
  public:
    ModalShown();
    ~ModalShown();
    ModalShown(const ModalShown&) = delete;
    ModalShown& operator=(const ModalShown&) = delete;
};

// A wait runs on the window's thread.
bool fWaiting();

// Runs `step` now; while a wait (or a modal dialog) is under way, once it has ended instead, in turn
// with what else was held. For the steps of a flow that come from a timer or another thread.
void sAfterWaits(std::function<void()> step);

} // namespace platform
