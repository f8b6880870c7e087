/*
 * Lays the text out once on the target device at a fixed width and records each line's top and
 * bottom in device units. Each drawBlock call then takes the next run of whole lines that fit,
 * shifts the painter so that run lands at the given point, and clips to it. mNextLine is the only
 * state that moves between calls.
 */
#include "platform/StyledTextPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

namespace platform {
namespace {
constexpr qreal kPointsPerInch = 72.0;
} // namespace

StyledTextPrinter::StyledTextPrinter(const QString& text, const QFont& font, const QColor& colour,
                                     QPaintDevice* device, qreal blockWidth)
    : mColour(colour), mUnitsPerPoint(device->logicalDpiY() / kPointsPerInch) {
    // Laid out on the device itself, so that the lines break as they will be drawn.
    mDocument.documentLayout()->setPaintDevice(device);
    mDocument.setDocumentMargin(0);
    mDocument.setDefaultFont(font);
    mDocument.setPlainText(text);
    // Points become device units: at 300 dpi mUnitsPerPoint is 300 / 72 ≈ 4.17, so a 468-point
    // width becomes 1950 units.
    mDocument.setTextWidth(blockWidth * mUnitsPerPoint);
    collectLines();
}

void StyledTextPrinter::collectLines() {
    QAbstractTextDocumentLayout* layout = mDocument.documentLayout();
    for (QTextBlock block = mDocument.begin(); block.isValid(); block = block.next()) {
        const qreal blockTop = layout->blockBoundingRect(block).top();
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal top = blockTop + line.y();
            mLines.append({top, top + line.height()});
        }
    }
}

void StyledTextPrinter::drawBlock(QPainter& painter, qreal left, qreal top, qreal blockHeight) {
    if (eof())
        return;
    const qreal height = blockHeight * mUnitsPerPoint;
    const qreal from = mLines.at(mNextLine).top;
    qsizetype last = mNextLine;
    // The run's first line is always taken; more follow while the next line's bottom stays within
    // the height measured from the first line's top.
    while (last + 1 < mLines.size() && mLines.at(last + 1).bottom - from <= height)
        ++last;
    // Capping at from + height cuts a single line taller than the block at the block's bottom.
    const qreal to = std::min(mLines.at(last).bottom, from + height);
    mNextLine = last + 1;

    painter.save();
    // Shifting by -from puts document position `from` at the block's top.
    painter.translate(left * mUnitsPerPoint, top * mUnitsPerPoint - from);
    const QRectF shown(0, from, mDocument.textWidth(), to - from);
    painter.setClipRect(shown);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = shown;
    context.palette.setColor(QPalette::Text, mColour);
    mDocument.documentLayout()->draw(&painter, context);
    painter.restore();
}

} // namespace platform
