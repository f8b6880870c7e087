/*
 * Holds a list's rows, column count and headings, and answers cell reads against them. ReadCell
 * turns a column into the column of the value kept behind it when the row stores one.
 */
#include "platform/ListBoxSnapshot.h"

#include <utility>

namespace platform {

ListBoxSnapshot::ListBoxSnapshot(RowStore rows, int columns, QStringList headings, bool hasHeading,
                                 bool valuesBehind)
    : mRows(std::move(rows)), mColumns(columns), mHeadings(std::move(headings)), mHasHeading(hasHeading),
      mValuesBehind(valuesBehind) {}

QString ListBoxSnapshot::Cell(int row, int column) const {
    if (column >= mColumns)
        return {};
    return mRows.cell(row, column);
}

bool ListBoxSnapshot::ReadCell(int row, int column, QString& text, QByteArrayView& bytes,
                               bool* tooLarge) const {
    if (column >= mColumns) {
        text.clear();
        bytes = {};
        if (tooLarge)
            *tooLarge = false;
        return false;
    }
    // With 3 columns, column 1 reads store cell 4, but only when that row holds more than 4 cells;
    // other rows read the shown cell.
    if (mValuesBehind && column >= 0 && mRows.cellCount(row) > mColumns + column)
        column += mColumns;
    return mRows.readCell(row, column, text, bytes, tooLarge);
}

} // namespace platform
