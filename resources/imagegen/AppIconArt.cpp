#include "AppIconArt.h"

#include "ArtKit.h"

#include <QDir>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <cstdlib>

namespace appiconart {
namespace {

// The icon is designed on a 32-unit grid and scaled to each size.
constexpr qreal kGrid = 32.0;

const QColor kTile(0x2A, 0x5C, 0x9E);
const QColor kDrum(0xE4, 0xEC, 0xF6);
const QColor kHandle(0x8C, 0x62, 0x3A);

void tile(QPainter& p) {
    QPainterPath square;
    square.addRoundedRect(QRectF(1.5, 1.5, 29, 29), 6.5, 6.5);
    p.setBrush(artkit::surface(square.boundingRect(), kTile, 130, 115));
    p.setPen(QPen(artkit::outlineOf(kTile), 1.0));
    p.drawPath(square);
}

// Three stacked disks, lit from the upper left like the sidebar's database icon.
void drum(QPainter& p) {
    const qreal left = 6.5, width = 15, top = 8.0, bottom = 22.5, ry = 3.0;
    QPainterPath body;
    body.moveTo(left, top);
    body.lineTo(left, bottom);
    body.arcTo(QRectF(left, bottom - ry, width, 2 * ry), 180, 180);
    body.lineTo(left + width, top);
    body.arcTo(QRectF(left, top - ry, width, 2 * ry), 0, 180);
    body.closeSubpath();

    QLinearGradient shade(left, 0, left + width, 0);
    shade.setColorAt(0.0, kDrum.darker(105));
    shade.setColorAt(0.35, kDrum.lighter(108));
    shade.setColorAt(1.0, kDrum.darker(135));
    p.setBrush(shade);
    p.setPen(QPen(kTile.darker(160), 0.9));
    p.drawPath(body);

    p.save();
    p.setClipPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kTile.darker(120), 0.8));
    for (const qreal y : {12.8, 17.6})
        p.drawArc(QRectF(left, y - ry, width, 2 * ry), 180 * 16, 180 * 16);
    p.restore();

    p.setPen(QPen(kTile.darker(160), 0.9));
    p.setBrush(kDrum.lighter(106));
    p.drawEllipse(QRectF(left, top - ry, width, 2 * ry));
}

// A magnifying glass over the drum's lower right: the query.
void lens(QPainter& p) {
    p.setPen(QPen(kHandle.darker(150), 4.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23.0, 23.0), QPointF(27.0, 27.0));
    p.setPen(QPen(kHandle, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23.0, 23.0), QPointF(27.0, 27.0));

    const QPointF centre(19.5, 19.5);
    QRadialGradient glass(QPointF(18, 18), 6);
    glass.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF, 235));
    glass.setColorAt(1.0, QColor(0xB4, 0xD2, 0xF0, 215));
    p.setBrush(glass);
    p.setPen(QPen(QColor(0x3A, 0x44, 0x52), 1.8));
    p.drawEllipse(centre, 5.2, 5.2);
}

QImage draw(int size) {
    QImage image = artkit::canvas(size, size);
    QPainter p(&image);
    artkit::prepare(p);
    p.scale(size / kGrid, size / kGrid);
    tile(p);
    drum(p);
    lens(p);
    return image;
}

} // namespace

QList<int> standardSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256, 512};
}

void writeAppIcons(const QString& folder) {
    for (const int size : standardSizes()) {
        const QString apps = QDir(folder).filePath(QStringLiteral("%1x%1/apps").arg(size));
        if (!QDir().mkpath(apps)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(apps));
            std::exit(1);
        }
        artkit::save(draw(size), apps, kIconName + ".png");
    }
}

} // namespace appiconart
