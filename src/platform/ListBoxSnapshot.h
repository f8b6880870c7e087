#pragma once

#include "platform/RowStore.h"

#include <QString>
#include <QStringList>

namespace platform {

// What a list box held at one moment: its rows, columns and headings. Cheap to take (the rows' bytes are
// shared, not copied) and safe to read on another thread, so a worker can write out a long list while
// the list itself goes on changing.
class ListBoxSnapshot {
  public:
    ListBoxSnapshot() = default;
    // `valuesBehind`: some row keeps values behind its cells (ListBox::AddRow).
    ListBoxSnapshot(RowStore rows, int columns, QStringList headings, bool hasHeading,
                    bool valuesBehind = false);

    int ListCount() const { return mRows.rowCount(); }
    int ColumnCount() const { return mColumns; }
    bool HasHeading() const { return mHasHeading; }
    QString Heading(int column) const { return mHeadings.value(column); }
    // The cell's text; empty outside the list.
    QString Cell(int row, int column) const;
    // The cell as an export writes it, in one pass: the value behind the cell when its row keeps one,
    // else what the cell shows. True with the bytes of a cell that holds no text (its text is their
    // hexadecimal literal; valid while the snapshot lives), else false with its text, and with
    // `tooLarge` (when given) set for a value too large to keep (see RowStore::kTooLargeToShow).
    bool ReadCell(int row, int column, QString& text, QByteArrayView& bytes, bool* tooLarge = nullptr) const;

  private:
    RowStore mRows;
    int mColumns = 1;
    QStringList mHeadings;
    bool mHasHeading = true;
    bool mValuesBehind = false;
};

} // namespace platform
