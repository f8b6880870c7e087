#include "core/mWindowPlacement.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "platform/ScreenFit.h"

#include <QWidget>

namespace mWindowPlacement {
namespace {

bool runs(Guard guard) {
    return guard == Guard::Always || fKept();
}

HandOver handedOver() {
    return {mCodeBaseGlv::GETpWinHeight(), mCodeBaseGlv::GETpWinWidth(), mCodeBaseGlv::GETpWinLeft(),
            mCodeBaseGlv::GETpWinTop(), mCodeBaseGlv::GETpWinTransp()};
}

int raisedFrom0(int value, int below) {
    return value >= 0 && value < below ? below : value;
}

} // namespace

bool fKept() {
    return mCodeBaseGlv::GETpPlatform() != QLatin1String("M");
}

Placement fPlacement(const HandOver& values, Form form, const QSize& designSize, const QSize& minimumSize,
                     const QList<QRect>& screens) {
    QSize size = designSize;
    if (form == Form::Full) {
        const QSize stored(values.width, values.height);
        const bool underMinimum =
            stored.width() < minimumSize.width() || stored.height() < minimumSize.height();
        if (!underMinimum)
            size = stored;
    }
    QRect frame(QPoint(raisedFrom0(values.left, 20), raisedFrom0(values.top, 60)), size);
    if (!screens.isEmpty() && !platform::fReachable(frame, screens))
        frame.moveTopLeft(platform::fCentredIn(size, screens.first()));
    const int transparency = values.transparency <= 10 ? 100 : values.transparency;
    return {frame, transparency};
}

int sRestore(QWidget* window, const QString& key, Form form, Guard guard) {
    if (!runs(guard))
        return -1;
    mCodeBaseSQL_Cache::SQL_s_Cache_FetchWindowPosition(key);
    const Placement placement = fPlacement(handedOver(), form, window->size(), window->minimumSize(),
                                           platform::availableScreenAreas());
    mCodeBaseGlv::SETpWinTransp(placement.transparency);
    window->resize(placement.frame.size());
    window->move(placement.frame.topLeft());
    window->setWindowOpacity(placement.transparency / 100.0);
    return placement.transparency;
}

void sRestore(QWidget* window, const QString& key) {
    sRestore(window, key, Form::Short, Guard::OtherThanM);
}

void sStore(QWidget* window, const QString& key, int transparency, Guard guard) {
    if (!runs(guard))
        return;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition(key, window->height(), window->width(), window->x(),
                                                         window->y(), transparency);
}

void sStore(QWidget* window, const QString& key) {
    sStore(window, key, 100, Guard::OtherThanM);
}

} // namespace mWindowPlacement
