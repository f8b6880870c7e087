#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {
constexpr int kBandHeight = 30;
constexpr int kGripWidth = 100;
constexpr int kGripHeight = 10;
} // namespace

QList<QRect> availableScreenAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

bool fReachable(const QRect& frame, const QList<QRect>& areas) {
    if (frame.width() <= 0)
        return false;
    const QRect band(frame.left(), frame.top(), frame.width(), kBandHeight);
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

} // namespace platform
