#pragma once

#include <QString>

class QWidget;

// Where the secondary windows keep their placement: the local store, under each window's key. It is
// kept only under a platform code other than "M"; this desktop build opens them at their design
// size each time.
namespace mWindowPlacement {

// True when placements are kept under the current platform code.
bool fKept();
// Moves the window to its stored left and top (a left below 20 or top below 60, from 0, is raised to
// it) and applies its stored transparency (10 or less counts as 100). The size stays as designed.
void sRestore(QWidget* window, const QString& key);
// As sRestore, under every platform code: the help window keeps its placement always.
void sRestoreAlways(QWidget* window, const QString& key);
// Stores the window's height, width, left and top, with the transparency 100.
void sStore(QWidget* window, const QString& key);

} // namespace mWindowPlacement
