/*
 * Restores and stores a window's size, position and transparency through the SQL cache under a
 * key. sRestore asks the cache to fetch the key, which hands the values over through
 * mCodeBaseGlv's pWin... values. fPlacement turns those values into a frame that fits the
 * available screens, and sRestore applies its size, position and opacity. sStore hands the
 * window's current geometry and a transparency to the cache. Under Guard::OtherThanM, which the
 * two-argument forms use, both do nothing where fKept() is false.
 */
#include "core/mWindowPlacement.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "platform/ScreenFit.h"

#include <QWidget>

namespace mWindowPlacement {
namespace {

// Guard::Always always runs, and any other guard runs only where fKept() is true.
bool runs(Guard guard) {
    return guard == Guard::Always || fKept();
}

// The values a fetch hands over (mCodeBaseGlv's pWin... values).
StoredPlacement handedOver() {
    return {mCodeBaseGlv::GETpWinHeight(), mCodeBaseGlv::GETpWinWidth(), mCodeBaseGlv::GETpWinLeft(),
            mCodeBaseGlv::GETpWinTop(), mCodeBaseGlv::GETpWinTransp()};
}

// A value from 0 up to below-1 is raised to below, and any other value passes unchanged. For
// example, (5, 20) gives 20, (-30, 20) gives -30 and (300, 20) gives 300.
int raisedFrom0(int value, int below) {
    return value >= 0 && value < below ? below : value;
}

// The frame made to fit the area of the screens it is on.
QRect fitted(const QRect& frame, const QSize& minimum, const QList<QRect>& screens) {
    return platform::fFittedFrame(frame, minimum, platform::fAreaOf(frame, screens));
}

} // namespace

// False only when the platform variable is exactly "M".
bool fKept() {
    return mCodeBaseGlv::GETpPlatform() != QLatin1String("M");
}

Placement fPlacement(const StoredPlacement& values, Form form, const QSize& designSize,
                     const QSize& minimumSize, const QList<QRect>& screens, const QMargins& frameMargins) {
    // Bounded first: the stored values may be anything an int holds.
    const QRect stored = platform::fBoundedRect(values.left, values.top, values.width, values.height);
    // Form::Short keeps the design size. Form::Full takes the stored size, but only when both its
    // width and height reach the minimum.
    QSize size = designSize;
    if (form == Form::Full) {
        const bool underMinimum =
            stored.width() < minimumSize.width() || stored.height() < minimumSize.height();
        if (!underMinimum)
            size = stored.size();
    }
    // A stored transparency of 10 or less, including 0 and negatives, becomes 100. For example, 5
    // gives 100 and 80 stays 80.
    const int transparency = values.transparency <= 10 ? 100 : values.transparency;
    const QPoint position(raisedFrom0(stored.left(), 20), raisedFrom0(stored.top(), 60));
    // With no screen areas known, the frame is not fitted, and the size is taken as the client
    // size without margins.
    if (screens.isEmpty())
        return {QRect(position, size), transparency};
    // Fitting works on the outer frame, so the margins are added here and taken off again in the
    // result.
    QRect frame(position, size.grownBy(frameMargins));
    // A frame that no screen can reach is moved to the centre of the first screen before it is
    // fitted.
    if (!platform::fReachable(frame, screens))
        frame.moveTopLeft(platform::fCentredIn(frame.size(), screens.first()));
    frame = fitted(frame, minimumSize.grownBy(frameMargins), screens);
    return {QRect(frame.topLeft(), frame.size().shrunkBy(frameMargins)), transparency};
}

// Returns -1 when the guard stops it, and otherwise the transparency applied to the window.
int sRestore(QWidget* window, const QString& key, Form form, Guard guard) {
    if (!runs(guard))
        return -1;
    mCodeBaseSQL_Cache::SQL_s_Cache_FetchWindowPosition(key);
    const Placement placement = fPlacement(handedOver(), form, window->size(), window->minimumSize(),
                                           platform::availableScreenAreas(), platform::fFrameMargins(window));
    // Written back so that mCodeBaseGlv holds the corrected value, for example 100 in place of a
    // stored 0.
    mCodeBaseGlv::SETpWinTransp(placement.transparency);
    window->resize(placement.frame.size());
    window->move(placement.frame.topLeft());
    // Opacity is the transparency as a fraction, so 100 gives 1.0 and 80 gives 0.8.
    window->setWindowOpacity(placement.transparency / 100.0);
    return placement.transparency;
}

void sRestore(QWidget* window, const QString& key) {
    sRestore(window, key, Form::Short, Guard::OtherThanM);
}

// Fits the window's outer frame, margins included, to the screens it is on. It does nothing when
// no screen area is known.
void sKeepOnScreen(QWidget* window) {
    const QList<QRect> screens = platform::availableScreenAreas();
    if (screens.isEmpty())
        return;
    const QMargins margins = platform::fFrameMargins(window);
    const QRect frame = fitted(QRect(window->pos(), window->size().grownBy(margins)),
                               window->minimumSize().grownBy(margins), screens);
    window->resize(frame.size().shrunkBy(margins));
    window->move(frame.topLeft());
}

// Stores the client size together with the frame position, since QWidget's x() and y() include the
// window frame. This matches how sRestore moves the window.
void sStore(QWidget* window, const QString& key, int transparency, Guard guard) {
    if (!runs(guard))
        return;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition(key, {.height = window->height(),
                                                               .width = window->width(),
                                                               .left = window->x(),
                                                               .top = window->y(),
                                                               .transparency = transparency});
}

// Stores with transparency 100 under the OtherThanM guard.
void sStore(QWidget* window, const QString& key) {
    sStore(window, key, 100, Guard::OtherThanM);
}

} // namespace mWindowPlacement
