/*
 * Brings a stored window placement onto the screens at hand: it lists the screens' free areas,
 * clamps stored numbers into a range safe for rectangle arithmetic, tests whether a frame's top
 * band can be grabbed, picks the area holding most of a frame, and fits or centres a frame there.
 * The functions keep no state of their own.
 */
#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace platform {
namespace {
constexpr int kBandHeight = 30;
constexpr int kGripWidth = 100;
constexpr int kGripHeight = 10;
// Far beyond any screen, yet twice it still fits an int.
constexpr int kFarthest = QWIDGETSIZE_MAX;

int boundedCoordinate(int value) {
    return std::clamp(value, -kFarthest, kFarthest);
}

int boundedLength(int value) {
    return std::clamp(value, 0, kFarthest);
}

qint64 area(const QRect& rect) {
    // Rectangles that do not meet intersect to an invalid rectangle, which counts as no area here.
    return rect.isValid() ? qint64(rect.width()) * rect.height() : 0;
}

// The start that puts a span of `length` within [low, low + room), moved as little as needed; a
// span longer than the room starts at `low`.
int startWithin(int start, int length, int low, int room) {
    // Example: a span of 300 in room 1000 from 0 may start at 0 to 700, so start 50 stays and
    // start 900 becomes 700.
    if (length >= room)
        return low;
    return std::clamp(start, low, low + room - length);
}

QMargins marginsOf(const QWindow* window) {
    return window ? window->frameMargins() : QMargins();
}
} // namespace

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    // The primary screen goes first and is skipped in the loop below, so it is listed once.
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

QRect fBoundedRect(int left, int top, int width, int height) {
    return QRect(boundedCoordinate(left), boundedCoordinate(top), boundedLength(width),
                 boundedLength(height));
}

bool fReachable(const QRect& frame, const QList<QRect>& areas) {
    // A frame without width can show no title bar.
    if (frame.width() <= 0)
        return false;
    const QRect band(frame.left(), frame.top(), frame.width(), kBandHeight);
    // Example: a frame 60 wide needs all 60 pixels seen, not 100.
    const int gripWidth = std::min(kGripWidth, frame.width());
    return std::any_of(areas.begin(), areas.end(), [&](const QRect& area) {
        const QRect seen = band.intersected(area);
        return seen.width() >= gripWidth && seen.height() >= kGripHeight;
    });
}

QPoint fCentredIn(const QSize& size, const QRect& area) {
    return QPoint(area.left() + std::max(0, (area.width() - size.width()) / 2),
                  area.top() + std::max(0, (area.height() - size.height()) / 2));
}

QRect fAreaOf(const QRect& frame, const QList<QRect>& areas) {
    // max_element keeps the first of equal maxima, so when no area overlaps the frame the first
    // area wins.
    return *std::max_element(areas.begin(), areas.end(), [&](const QRect& a, const QRect& b) {
        return area(frame.intersected(a)) < area(frame.intersected(b));
    });
}

QRect fFittedFrame(const QRect& frame, const QSize& minimum, const QRect& area) {
    // expandedTo comes last, so the minimum wins over the area: a 1000x500 frame with minimum
    // 900x400 in an 800x600 area becomes 900x500 and starts at the area's left.
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(minimum);
    return QRect(startWithin(frame.left(), size.width(), area.left(), area.width()),
                 startWithin(frame.top(), size.height(), area.top(), area.height()), size.width(),
                 size.height());
}

QMargins fFrameMargins(const QWidget* window) {
    // A null widget, or one without a native window yet, gives null margins and falls through to
    // the other windows.
    const QMargins own = marginsOf(window ? window->windowHandle() : nullptr);
    if (!own.isNull())
        return own;
    for (const QWindow* other : QGuiApplication::topLevelWindows())
        if (other->isVisible())
            if (const QMargins margins = marginsOf(other); !margins.isNull())
                return margins;
    return QMargins();
}

} // namespace platform
