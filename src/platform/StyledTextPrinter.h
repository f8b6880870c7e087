#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextDocument>

class QPainter;
class QPaintDevice;

// Draws a text on a paint device in blocks of a fixed width, one block after the other, each
// holding as many whole lines as fit its height: the way a long text is laid out on printed pages.
// Sizes are in points; the device's resolution turns them into its own units.
namespace platform {

class StyledTextPrinter {
  public:
    StyledTextPrinter(const QString& text, const QFont& font, const QColor& colour, QPaintDevice* device,
                      qreal blockWidth);

    // Draws the lines that fit a block of the given height at (left, top) and moves past them. A
    // single line taller than the block is drawn alone, cut at the block's bottom.
    void drawBlock(QPainter& painter, qreal left, qreal top, qreal blockHeight);
    // True when every line has been drawn.
    bool eof() const { return mNextLine >= mLines.size(); }

  private:
    struct Line {
        qreal top;
        qreal bottom;
    };
    void collectLines();

    QTextDocument mDocument;
    QList<Line> mLines;
    qsizetype mNextLine = 0;
    QColor mColour;
    qreal mUnitsPerPoint = 1;
};

} // namespace platform
