/*
 * Shared drawing helpers for the image generator: a transparent canvas, antialiased painter setup,
 * an outline colour and a vertical gradient both derived from one base colour, which shape
 * combines to fill and stroke a path; greyMaskOf turns a picture's alpha into a grey mask, and
 * save writes a file or ends the process.
 */
#include "ArtKit.h"

#include <QDir>
#include <QImageWriter>
#include <QPainterPath>

#include <cstdio>
#include <cstdlib>

namespace artkit {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QColor outlineOf(const QColor& fill) {
    return fill.darker(175);
}

QLinearGradient surface(const QRectF& rect, const QColor& base, int lighter, int darker) {
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0.0, base.lighter(lighter));
    g.setColorAt(1.0, base.darker(darker));
    return g;
}

void shape(QPainter& p, const QPainterPath& path, const QColor& base, qreal outlineWidth) {
    // The save and restore keep this brush and pen from leaking into the caller's later drawing on
    // the same painter.
    p.save();
    p.setBrush(surface(path.boundingRect(), base));
    p.setPen(QPen(outlineOf(base), outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

QImage greyMaskOf(const QImage& picture) {
    // Converting to non-premultiplied ARGB32 lets qAlpha read each pixel's alpha directly,
    // whatever the source format; alpha 255 then gives 0 (black), alpha 0 gives 255 (white).
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage mask(argb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* dst = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x)
            dst[x] = uchar(255 - qAlpha(src[x]));
    }
    return mask;
}

void save(const QImage& picture, const QString& folder, const QString& fileName) {
    const QString path = QDir(folder).filePath(fileName);
    QImageWriter writer(path);
    if (fileName.endsWith(".jpg"))
        writer.setQuality(100);
    if (!writer.write(picture)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        std::exit(1);
    }
}

} // namespace artkit
