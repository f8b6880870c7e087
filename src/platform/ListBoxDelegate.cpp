/*
 * Paints each list box cell in a fixed order. The owning ListBox paints its background first and
 * returns a flag; the selection highlight fills the cell only when that flag is false. The cell's
 * prefix is then cleaned by shownText, elided to the padded width and drawn as one plain line, and
 * the grid lines go on last. Painter state is saved around the text and grid, so the pen and font
 * set here do not carry over to the next cell.
 */
#include "platform/ListBoxDelegate.h"

#include "platform/ListBox.h"

#include <QPainter>

namespace platform {

namespace {

constexpr int TextPadding = 4;
const QColor GridColour(0xC0, 0xC0, 0xC0);

// Disabled wins over active, so a disabled cell in an active window takes the Disabled colours.
QPalette::ColorGroup colourGroup(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

// Only the two thin styles draw; any other code leaves the edge bare. Pen width 0 gives a cosmetic
// one-pixel line.
void drawLine(QPainter* painter, int code, const QLine& line) {
    if (code != ListBox::GridThinDotted && code != ListBox::GridThinSolid)
        return;
    painter->setPen(QPen(GridColour, 0, code == ListBox::GridThinDotted ? Qt::DotLine : Qt::SolidLine));
    painter->drawLine(line);
}

} // namespace

ListBoxDelegate::ListBoxDelegate(ListBox* list) : QStyledItemDelegate(list), mList(list) {}

// The text is cut first and then replaced character by character, so at most kShownCharacters are
// scanned; for example "a\tb" followed by a NUL shows as "a b" followed by kNulMark.
QString ListBoxDelegate::shownText(const QString& text) {
    QString shown = text.left(ListBox::kShownCharacters);
    for (QChar& ch : shown) {
        if (ch.unicode() == 0)
            ch = kNulMark;
        else if (ch.unicode() < 0x20)
            ch = QLatin1Char(' ');
    }
    return shown;
}

QString ListBoxDelegate::shownHeading(const QString& heading) {
    const QString start = heading.left(ListBox::kShownCharacters);
    // With kHeadingLines 3, "a\nb\nc\nd" holds three breaks, so section keeps "a\nb\nc" and an
    // ellipsis is added.
    if (start.count(QLatin1Char('\n')) >= kHeadingLines)
        return start.section(QLatin1Char('\n'), 0, kHeadingLines - 1) + QChar(0x2026);
    // A heading within the character limit comes back unchanged, and one cut at kShownCharacters
    // gets an ellipsis.
    return start.size() == heading.size() ? heading : start + QChar(0x2026);
}

void ListBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const QRect cell = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    // When this returns true, no highlight is drawn and the text uses the plain Text colour, even
    // for a selected cell.
    const bool answered = mList->paintCellBackground(painter, cell, index.row(), index.column());
    const QPalette::ColorGroup group = colourGroup(option);
    const bool marked = selected && !answered;
    if (marked)
        painter->fillRect(cell, option.palette.brush(group, QPalette::Highlight));

    // Drawn with drawText, which never reads markup: a cell holding "<b>" shows "<b>".
    const QRect textArea = cell.adjusted(TextPadding, 0, -TextPadding, 0);
    const QString text = option.fontMetrics.elidedText(
        shownText(mList->CellPrefix(index.row(), index.column())), Qt::ElideRight, textArea.width());
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, marked ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    paintGridLines(painter, cell);
    painter->restore();
}

void ListBoxDelegate::paintGridLines(QPainter* painter, const QRect& cell) const {
    // Each cell draws only its bottom and right edges, so the cells above and to the left supply
    // its other two.
    drawLine(painter, mList->GridLinesHorizontal(), QLine(cell.bottomLeft(), cell.bottomRight()));
    drawLine(painter, mList->GridLinesVertical(), QLine(cell.topRight(), cell.bottomRight()));
}

} // namespace platform
