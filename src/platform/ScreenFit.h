#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Whether a window placed at a rectangle can be seen and grabbed on the screens at hand.
namespace platform {

// The screens' areas left free by panels and docks, the primary screen first.
QList<QRect> availableScreenAreas();

// True when the window's top band (where its title bar is) lies far enough on one of the areas for
// the user to see it and drag it: at least 100 pixels of its width (all of a narrower window) and
// 10 pixels of the band's height.
bool fReachable(const QRect& frame, const QList<QRect>& areas);

// Where a window of this size stands centred in the area.
QPoint fCentredIn(const QSize& size, const QRect& area);

} // namespace platform
