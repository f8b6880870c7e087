#pragma once

#include <functional>

namespace platform {

// One dialog at a time: runs `step` now when no modal dialog shows, else once the last one has
// closed, in turn with the other steps kept for it. For a flow's warning or question, and for a
// flow's next step, that comes from a signal (work's end, a timer, a late answer).
void sWhenNoModal(std::function<void()> step);

} // namespace platform
