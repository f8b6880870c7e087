#include "platform/ListBoxSnapshot.h"

#include <utility>

namespace platform {

ListBoxSnapshot::ListBoxSnapshot(RowStore rows, int columns, QStringList headings, bool hasHeading)
    : mRows(std::move(rows)), mColumns(columns), mHeadings(std::move(headings)), mHasHeading(hasHeading) {}

QString ListBoxSnapshot::Cell(int row, int column) const {
    if (column >= mColumns)
        return {};
    return mRows.cell(row, column);
}

QByteArrayView ListBoxSnapshot::BinaryCell(int row, int column) const {
    if (column >= mColumns)
        return {};
    return mRows.binaryCell(row, column);
}

} // namespace platform
