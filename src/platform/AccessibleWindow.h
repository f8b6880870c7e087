#pragma once

class QWidget;

// Qt tells assistive technology that a plain widget shown as a window of its own is a client area
// ("filler"), so a screen reader does not announce it as a window. A window made with this is
// told as a window ("frame"), as the main window is, or as a dialog when it is of the dialog type.
namespace platform {

// Call in the window's constructor, before it is shown.
void sMakeAccessibleWindow(QWidget* window);

} // namespace platform
