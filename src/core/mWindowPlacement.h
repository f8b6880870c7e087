#pragma once

#include "core/StoredPlacement.h"
#include <QList>
#include <QMargins>

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Where the secondary windows keep their placement: the local store, under each window's key.
// Most of them keep it only under a platform code other than "M" (this desktop build then opens
// them at their design size each time); the Window Settings and help windows keep it always.
namespace mWindowPlacement {

// The full form restores size, position and transparency; the short form keeps the design size.
enum class Form { Short, Full };
// Whether the platform code decides, or the window keeps its placement under every code.
enum class Guard { OtherThanM, Always };

// Where a window goes and how opaque it is (percent).
struct Placement {
    QRect frame;
    int transparency = 100;
};

// True when placements are kept under the current platform code.
bool fKept();

// The placement for the handed-over values: a left from 0 to 19 becomes 20 and a top from 0 to 59
// becomes 60; a transparency of 10 or less becomes 100. In the full form the stored size is used,
// but a size under the window's minimum gives the design size. A position at which the window could
// not be seen and grabbed on any of the screens gives the design position: centred on the first
// screen. The window, with the window system's frame (`frameMargins`) around it, is then made to
// fit the screen it is on: no larger than it (though never under its minimum) and wholly on it.
Placement fPlacement(const StoredPlacement& values, Form form, const QSize& designSize,
                     const QSize& minimumSize, const QList<QRect>& screens,
                     const QMargins& frameMargins = QMargins());

// Fetches the key's placement and applies it to the window (its current size is its design size);
// returns the transparency applied, or -1 when the guard kept the window as it was.
int sRestore(QWidget* window, const QString& key, Form form, Guard guard);
// The short, guarded form that the detail windows and the drawer use.
void sRestore(QWidget* window, const QString& key);

// Fits the window as placed to the screen it is on, as a restore does: for a window that changes its
// size after restoring its placement.
void sKeepOnScreen(QWidget* window);

// Stores the window's height, width, left and top with the transparency.
void sStore(QWidget* window, const QString& key, int transparency, Guard guard);
// Guarded, with the transparency 100.
void sStore(QWidget* window, const QString& key);

} // namespace mWindowPlacement
