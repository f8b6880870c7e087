/*
 * Paints two filled, antialiased widgets with a one-pixel border, a rounded rectangle and an
 * ellipse; each setter stores its value and calls update, so the change shows at the next paint.
 */
#include "platform/Shapes.h"

#include <QPainter>

namespace platform {

RoundRectangle::RoundRectangle(QWidget* parent) : QWidget(parent) {}

void RoundRectangle::SetFillColor(const QColor& colour) {
    mFill = colour;
    update();
}

// The sizes are halved into corner radii when painting: the default 16 by 16 draws corners of
// radius 8.
void RoundRectangle::SetOvals(int width, int height) {
    mOvalWidth = width;
    mOvalHeight = height;
    update();
}

void RoundRectangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(mBorder, 1));
    p.setBrush(mFill);
    // The oval sizes are the corner ellipses' full width and height.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), mOvalWidth / 2.0, mOvalHeight / 2.0);
}

Oval::Oval(QWidget* parent) : QWidget(parent) {}

void Oval::SetFillColor(const QColor& colour) {
    mFill = colour;
    update();
}

void Oval::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(mBorder, 1));
    p.setBrush(mFill);
    // The half-pixel inset keeps the one-pixel border, which is drawn centred on the outline,
    // inside the widget rather than clipped at its edges.
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace platform
