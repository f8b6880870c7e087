#pragma once

#include <QStyledItemDelegate>

namespace platform {

class ListBox;

// Draws a list box cell: the owner's background (CellBackgroundPaint), the selection mark, the text as
// plain text on one line, and the grid lines.
class ListBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit ListBoxDelegate(ListBox* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The text as the cell shows it, and as the accessibility bus reads it: on one line, and no
    // longer than a cell can show. A NUL character, which would end the text on the bus and show
    // as nothing, shows as kNulMark; other control characters as blanks.
    static QString shownText(const QString& text);
    static constexpr QChar kNulMark = QChar(0xFFFD);
    // A column heading as the header shows it: at most kHeadingLines lines, the last one ending in
    // an ellipsis when the heading has more, so that a name holding line breaks leaves the rows in
    // view, and at most as many characters as a cell shows, so that a heading of megabytes is never
    // laid out whole. The header's tooltip gives the heading then (up to a cell's characters).
    static QString shownHeading(const QString& heading);
    static constexpr int kHeadingLines = 3;

  private:
    void paintGridLines(QPainter* painter, const QRect& cell) const;

    ListBox* mList;
};

} // namespace platform
