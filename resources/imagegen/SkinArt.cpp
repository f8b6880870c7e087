#include "SkinArt.h"

#include "ArtKit.h"

#include <QPainterPath>

namespace skinart {
namespace {

// A face long enough to cut every section from: the middle is uniform from left to right, so any
// slice of it serves as the stretchable middle.
constexpr int kFaceWidth = 48;
constexpr qreal kRadius = 8.0;

struct Look {
    QColor top, middle, bottom, outline, mark;
};

const Look kNormal{QColor(0xFC, 0xFC, 0xFC), QColor(0xEA, 0xEA, 0xEA), QColor(0xCC, 0xCC, 0xCC),
                   QColor(0x8A, 0x8A, 0x8A), QColor(0x46, 0x46, 0x46)};
const Look kPressed{QColor(0xC4, 0xD2, 0xE4), QColor(0xA9, 0xBB, 0xD4), QColor(0x8E, 0xA5, 0xC4),
                    QColor(0x55, 0x69, 0x88), QColor(0x28, 0x30, 0x3C)};
// A disabled button with a menu keeps the normal face but greys its menu mark.
const Look kDisabled{kNormal.top, kNormal.middle, kNormal.bottom, kNormal.outline, QColor(0xB0, 0xB0, 0xB0)};

QPainterPath outline(int width) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 0.5, width - 1.0, kHeight - 1.0), kRadius - 0.5, kRadius - 0.5);
    return path;
}

// The menu mark: a separator groove and a small downward triangle, inside the right end.
void drawMenuMark(QPainter& p, int width, const Look& look) {
    const qreal grooveX = width - kMenuEndWidth + 2.5;
    p.setPen(QPen(look.outline.lighter(125), 1.0));
    p.drawLine(QPointF(grooveX, 4.0), QPointF(grooveX, kHeight - 4.0));
    p.setPen(QPen(QColor(255, 255, 255, 170), 1.0));
    p.drawLine(QPointF(grooveX + 1.0, 4.0), QPointF(grooveX + 1.0, kHeight - 4.0));

    const qreal cx = width - kMenuEndWidth + 10.5;
    QPainterPath triangle;
    triangle.moveTo(cx - 3.5, 7.0);
    triangle.lineTo(cx + 3.5, 7.0);
    triangle.lineTo(cx, 11.5);
    triangle.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(look.mark);
    p.drawPath(triangle);
}

// The whole face of one look. Outside the rounded outline it holds the outline colour, so that the
// soft edge of the mask never lets a lighter fringe through.
QImage face(const Look& look, bool withMenu) {
    QImage image(kFaceWidth, kHeight, QImage::Format_RGB32);
    image.fill(look.outline);
    QPainter p(&image);
    artkit::prepare(p);

    QLinearGradient fill(0, 0, 0, kHeight);
    fill.setColorAt(0.0, look.top);
    fill.setColorAt(0.5, look.middle);
    fill.setColorAt(1.0, look.bottom);
    p.setBrush(fill);
    p.setPen(QPen(look.outline, 1.0));
    p.drawPath(outline(kFaceWidth));

    // A thin light line under the top edge lifts the face.
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    p.drawLine(QPointF(kRadius, 1.5), QPointF(kFaceWidth - kRadius, 1.5));

    if (withMenu)
        drawMenuMark(p, kFaceWidth, look);
    return image;
}

// Black where the face shows, white where the button leaves what lies under it.
QImage mask() {
    QImage image(kFaceWidth, kHeight, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    artkit::prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(0, 0, kFaceWidth, kHeight), kRadius, kRadius);
    return image;
}

QImage leftEnd(const QImage& whole) {
    return whole.copy(0, 0, kEndWidth, kHeight);
}

QImage middle(const QImage& whole) {
    return whole.copy(kFaceWidth / 2 - kEndWidth / 2, 0, kEndWidth, kHeight);
}

QImage rightEnd(const QImage& whole, int width) {
    return whole.copy(kFaceWidth - width, 0, width, kHeight);
}

} // namespace

void writeSkins(const QString& folder) {
    const QImage normal = face(kNormal, false);
    const QImage normalMenu = face(kNormal, true);
    const QImage disabledMenu = face(kDisabled, true);
    const QImage pressed = face(kPressed, false);
    const QImage pressedMenu = face(kPressed, true);
    const QImage shape = mask();

    artkit::save(leftEnd(normal), folder, "pop-norm-left.jpg");
    artkit::save(middle(normal), folder, "pop-norm-mid.jpg");
    artkit::save(rightEnd(normalMenu, kMenuEndWidth), folder, "pop-norm-right.jpg");
    artkit::save(rightEnd(normal, kEndWidth), folder, "pop-norm-right-nomenu.jpg");
    artkit::save(rightEnd(disabledMenu, kMenuEndWidth), folder, "pop-dis-right.jpg");
    artkit::save(leftEnd(pressed), folder, "pop-click-left.jpg");
    artkit::save(middle(pressed), folder, "pop-click-mid.jpg");
    artkit::save(rightEnd(pressedMenu, kMenuEndWidth), folder, "pop-click-right.jpg");
    artkit::save(rightEnd(pressed, kEndWidth), folder, "pop-click-right-nomenu.jpg");
    artkit::save(leftEnd(shape), folder, "mask_left.jpg");
    artkit::save(middle(shape), folder, "mask_mid.jpg");
    artkit::save(rightEnd(shape, kEndWidth), folder, "mask_right.jpg");
}

} // namespace skinart
