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
    // The text as the cell shows it: on one line, and no longer than a cell can show.
    static QString shownText(const QString& text);

  private:
    void paintGridLines(QPainter* painter, const QRect& cell) const;

    ListBox* mList;
};

} // namespace platform
