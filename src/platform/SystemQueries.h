#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The few answers the controls ask of the system: a tick clock, the double-click interval and the
// system version. Tests replace the clock and the version answer through the setters below.
namespace platform {

// Ticks (sixtieths of a second) since the program started; a signed 32-bit count that wraps.
int32_t ticks();
// The desktop's double-click interval in ticks, read afresh at every call.
int32_t doubleClickTicks();
// The system version as the controls' buffering decision asks for it; nothing when the system
// has no such answer (Linux: its window system offers no version that would turn buffering off).
std::optional<int32_t> systemVersion();

// Replace the clock or the version answer; an empty function restores the real one.
void setTickSource(std::function<int32_t()> source);
void setSystemVersionSource(std::function<std::optional<int32_t>()> source);

// Milliseconds to ticks, truncated toward zero.
int32_t millisecondsToTicks(int64_t milliseconds);

} // namespace platform
