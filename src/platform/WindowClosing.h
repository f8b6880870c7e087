#pragma once

class QWidget;

// Ending the program the way the desktop expects: every window is closed through its own close
// handler (which stores its placement), never destroyed behind its back.
namespace platform {

// Closes every shown window of the program other than keep, each through its close handler.
// Menus, tooltips and panels docked in a window are left to that window. Returns false as soon as
// a window refuses to close.
bool closeOtherWindows(const QWidget* keep);

// Quit: closes every other window, then last (when given), and ends the event loop once all of
// them have closed. A window that refuses to close keeps the program running.
void quitApplication(QWidget* last);

} // namespace platform
