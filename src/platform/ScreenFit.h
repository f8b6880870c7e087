#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Whether a window placed at a rectangle can be seen and grabbed on the screens at hand, and how a
// stored placement is brought onto them.
namespace platform {

// The screens' areas left free by panels and docks, the primary screen first.
QList<QRect> availableScreenAreas();

// A stored position and size as a rectangle, each value first brought within the range in which
// rectangle arithmetic cannot overflow (a size under 0 becomes 0); any position beyond that range
// is off every screen all the same.
QRect fBoundedRect(int left, int top, int width, int height);

// True when the window's top band (where its title bar is) lies far enough on one of the areas for
// the user to see it and drag it: at least 100 pixels of its width (all of a narrower window) and
// 10 pixels of the band's height.
bool fReachable(const QRect& frame, const QList<QRect>& areas);

// Where a window of this size stands centred in the area.
QPoint fCentredIn(const QSize& size, const QRect& area);

// The area that holds the largest part of the frame; the first area when none holds any of it.
// The list must not be empty.
QRect fAreaOf(const QRect& frame, const QList<QRect>& areas);

// The frame (the window with everything around its contents) made to fit the area: no larger than
// the area, though never under `minimum`, and moved as little as needed to lie within it; a frame
// that cannot fit keeps its top left corner on the area, where its title bar is.
QRect fFittedFrame(const QRect& frame, const QSize& minimum, const QRect& area);

// The room the window system's frame takes around a window: the window's own once it is known,
// else that of another window shown (they share their frame's style), else none.
QMargins fFrameMargins(const QWidget* window);

} // namespace platform
