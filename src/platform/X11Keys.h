#pragma once

#include <QKeyCombination>

#include <cstdint>
#include <vector>

// Keys as the X11 window system reports them. A key pressed into a window that a modal dialog blocks
// is dropped by the framework before any of the program's filters sees it; the native event is all
// that is left of it.
namespace platform {

// The key of a press, from the symbols of its key code (unshifted first, as the keyboard map lists
// them) and the event's modifier state. Keys the program binds to no action give Qt::Key_unknown.
QKeyCombination fKeyFromX11(const std::vector<std::uint32_t>& symbols, std::uint16_t state);

} // namespace platform
