/*
 * Turns a comma-separated width setting into one entry per column, then lays the columns out:
 * fixed widths are kept and Share columns split what is left.
 */
#include "platform/ColumnWidths.h"

#include <QStringList>

#include <algorithm>

namespace platform::ColumnWidths {

QList<int> parse(const QString& text, int columns) {
    const QStringList parts = text.split(QLatin1Char(','));
    QList<int> entries;
    entries.reserve(std::max(0, columns));
    for (int column = 0; column < columns; ++column) {
        bool isNumber = false;
        const int pixels = parts.value(column).trimmed().toInt(&isNumber);
        // Missing, non-numeric or negative parts become Share: "80,,x" for 3 columns gives 80,
        // Share, Share.
        entries.append(isNumber && pixels >= 0 ? pixels : Share);
    }
    return entries;
}

QList<int> layout(const QList<int>& entries, int available, int minimumShare) {
    const auto sharing = int(std::count(entries.begin(), entries.end(), Share));
    qint64 fixed = 0;
    for (int width : entries)
        fixed += width == Share ? 0 : width;
    // Fixed widths that exceed the available space leave nothing to share rather than a negative
    // rest.
    const qint64 rest = std::max<qint64>(0, available - fixed);
    const int each = sharing > 0 ? int(rest / sharing) : 0;
    int oddPixels = sharing > 0 ? int(rest % sharing) : 0;

    QList<int> widths(entries.size());
    // Walks right to left, so the odd pixels go to the rightmost sharing columns: a rest of 10
    // over 3 columns gives 3, 3, 4. minimumShare may push the total past available.
    for (qsizetype column = entries.size() - 1; column >= 0; --column) {
        if (entries[column] != Share) {
            widths[column] = entries[column];
            continue;
        }
        widths[column] = each + (oddPixels > 0 ? 1 : 0);
        oddPixels = std::max(0, oddPixels - 1);
        widths[column] = std::max(widths[column], minimumShare);
    }
    return widths;
}

} // namespace platform::ColumnWidths
