#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRectF>
#include <QString>

// The few drawing rules every picture of the program shares, so that icons and button skins look
// like one family: light from above, a top-to-bottom gradient per surface, and a one-pixel outline
// in a darker shade of the surface colour.
namespace artkit {

// A transparent canvas of the given size with antialiasing switched on.
QImage canvas(int width, int height);
void prepare(QPainter& p);

// The outline colour of a surface: the same hue, clearly darker.
QColor outlineOf(const QColor& fill);

// A vertical gradient over rect from a lighter to a darker shade of base.
QLinearGradient surface(const QRectF& rect, const QColor& base, int lighter = 135, int darker = 112);

// Fills path with the surface gradient of base and strokes it with base's outline colour.
void shape(QPainter& p, const QPainterPath& path, const QColor& base, qreal outlineWidth = 1.0);

// The grey mask of a picture: black where it is opaque, white where it is transparent, grey in
// between (the convention the program applies when it loads an icon with its mask).
QImage greyMaskOf(const QImage& picture);

// Writes a picture; JPEG at the highest quality. Exits the program with a message on failure.
void save(const QImage& picture, const QString& folder, const QString& fileName);

} // namespace artkit
