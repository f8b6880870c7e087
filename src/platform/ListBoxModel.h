#pragma once

#include "platform/RowStore.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// The table behind a list box: rows of plain-text cells in one compact store, a column count and the
// column headings.
//
// Rows appended at the end are announced to the views in batches: the first append posts one
// announcement, and every row added until the event loop runs goes out with it. A fill loop of a
// million rows thus costs the views a handful of insertions, not a million. Every other change of the
// row structure announces the waiting rows first, so the views never see the rows out of order.
class ListBoxModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit ListBoxModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Dragging: the dragged rows go out as tab-separated text, one line a row; a drop inside the same
    // list moves them to where they are dropped.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // All rows, including those not yet announced to the views.
    int listCount() const { return mStore.rowCount(); }
    int columns() const { return mColumns; }
    QString cell(int row, int column) const;
    QString cellPrefix(int row, int column, qsizetype characters) const;
    void setCell(int row, int column, const QString& text);

    void appendRow(const QStringList& cells);
    // A row that keeps unseen values behind its cells: they follow its shown cells in the store, the
    // value behind column c in the store's cell columns() + c.
    void appendRow(const QStringList& cells, const QStringList& behind);
    bool hasValuesBehind() const { return mValuesBehind; }
    void appendRows(const QList<QStringList>& rows);
    void appendRowUtf8(const QByteArrayView* cells, int count);
    void appendRowUtf16(const QStringView* cells, int count);
    // Appends a block of rows that a producer filled (see RowStore::takeRows), sharing its bytes.
    void appendBlock(RowStore&& block);
    void insertRowAt(int row, const QStringList& cells);
    void removeRowAt(int row);
    // Moves a row so that it stands before the row that was at `before` (the end when past it).
    void moveRowAt(int row, int before);
    void removeAllRows();
    // At least one column; columns taken away lose their cells and headings.
    void setColumns(int count);

    QString heading(int column) const { return mHeadings.value(column); }
    void setHeading(int column, const QString& text);
    // All headings at once, separated by tabs.
    QString allHeadings() const;
    void setAllHeadings(const QString& tabSeparated);

    // Tells the views about rows appended since the last announcement.
    void announceRows();

    // The rows; a copy of them shares their bytes (see ListBoxSnapshot).
    const RowStore& store() const { return mStore; }

  private:
    void postAnnouncement();
    QStringList fitted(const QStringList& cells) const;

    RowStore mStore;
    int mColumns = 1;
    QStringList mHeadings;
    int mAnnounced = 0;
    // Some row keeps values behind its cells.
    bool mValuesBehind = false;
    bool mAnnouncementPosted = false;
};

} // namespace platform
