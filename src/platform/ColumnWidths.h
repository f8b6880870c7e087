#pragma once

#include <QList>
#include <QString>

// The column-widths text of a list box: one entry per column, separated by ","; a whole number is the
// column's width in pixels, "*" gives the column an equal share of the width the numbers leave. A
// column without an entry, or with one that is not a whole number of pixels, shares like "*".
namespace platform::ColumnWidths {

// Marks an entry that shares the rest.
constexpr int Share = -1;

// The entries for `columns` columns: a width in pixels, or Share.
QList<int> parse(const QString& text, int columns);

// The widths in pixels for a list `available` pixels wide. Sharing columns split what the fixed widths
// leave (the last ones take the odd pixels) and get at least `minimumShare` each.
QList<int> layout(const QList<int>& entries, int available, int minimumShare);

} // namespace platform::ColumnWidths
