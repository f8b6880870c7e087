#pragma once

#include <functional>

// Execute, Connect and Export keep the window responsive while they run, so their buttons can be
// pressed again meanwhile. One guard held at a time keeps a second one from starting.
namespace platform {

class ActivityGuard {
  public:
    ActivityGuard();
    ~ActivityGuard();
    ActivityGuard(const ActivityGuard&) = delete;
    ActivityGuard& operator=(const ActivityGuard&) = delete;

    // False when another activity was already running; this one must not start.
    bool acquired() const { return mAcquired; }
    static bool busy();
    // Runs `step` now when no guard is held; else once the last one has gone (from the event loop).
    static void sWhenIdle(std::function<void()> step);
    // Told each time a guard is taken (true) or the last one goes (false): what would conflict with
    // the activity is shown disabled meanwhile. One listener; an empty one stops the telling.
    static void sOnBusyChanged(std::function<void(bool busy)> listener);

  private:
    bool mAcquired;
};

} // namespace platform
