#pragma once

#include <QRect>
#include <QWidget>

// Places controls by fixed coordinates and keeps them in place as their container changes size:
// a locked edge keeps its distance from the same edge of the container; a control locked on both
// opposite edges stretches; one locked on neither keeps its distance from the left (top) edge.
namespace platform {

enum Lock { LockLeft = 1, LockTop = 2, LockRight = 4, LockBottom = 8 };
using Locks = int;

// Places child inside its parent at rect (in the parent's coordinates) with the given locks, and
// follows the parent's later size changes.
void placeLocked(QWidget* child, const QRect& rect, Locks locks);
// Moves or resizes a placed child; its locks then keep the new distances to the container's edges.
void setLockedGeometry(QWidget* child, const QRect& rect);
// The locks a child was placed with (0 when it was placed without).
Locks locksOf(const QWidget* child);

} // namespace platform
