#include "platform/ListBoxModel.h"

#include "platform/ListBox.h"
#include "platform/ListBoxDelegate.h"

#include <QMetaObject>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace platform {

namespace {
// The numbers of the dragged rows; only a drop on the list they came from reads them.
const QString kRowsFormat = QStringLiteral("application/x-vemo-listbox-rows");
} // namespace

ListBoxModel::ListBoxModel(QObject* parent) : QAbstractTableModel(parent) {}

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mAnnounced;
}

int ListBoxModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : mColumns;
}

// What a view reads of a cell (its accessible name included) is what it can show: a value of
// megabytes is not converted whole for it.
// The accessibility bus reads the cell as it is painted.
QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || !index.isValid())
        return {};
    const QString prefix = mStore.cellPrefix(index.row(), index.column(), ListBox::kShownCharacters);
    return role == Qt::DisplayRole ? prefix : ListBoxDelegate::shownText(prefix);
}

// A heading shows at most a few lines; the tooltip of one cut short gives it whole.
QVariant ListBoxModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Rows have no headings: the default would number them, and ask for it a million times.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || orientation != Qt::Horizontal)
        return {};
    const QString full = heading(section);
    // A heading of megabytes (a long expression's column name) is not laid out whole for the
    // header's size, nor for its tooltip.
    const QString shown = ListBoxDelegate::shownHeading(full);
    if (role == Qt::DisplayRole)
        return shown;
    return shown == full ? QVariant() : QVariant(full.left(ListBox::kShownCharacters));
}

// Rows can be dragged; drops land between rows, never on one. Whether a drag starts at all is the
// view's choice.
Qt::ItemFlags ListBoxModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ListBoxModel::mimeTypes() const {
    return {kRowsFormat, QStringLiteral("text/plain")};
}

QMimeData* ListBoxModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && !rows.contains(index.row()))
            rows.append(index.row());
    if (rows.isEmpty())
        return nullptr;
    std::sort(rows.begin(), rows.end());
    QStringList lines, numbers;
    for (int row : rows) {
        QStringList cells;
        for (int column = 0; column < mColumns; ++column)
            cells.append(cell(row, column));
        lines.append(cells.join(QLatin1Char('\t')));
        numbers.append(QString::number(row));
    }
    auto* data = new QMimeData;
    data->setText(lines.join(QLatin1Char('\n')));
    data->setData(kRowsFormat, numbers.join(QLatin1Char(',')).toLatin1());
    return data;
}

Qt::DropActions ListBoxModel::supportedDragActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions ListBoxModel::supportedDropActions() const {
    return Qt::MoveAction;
}

bool ListBoxModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                   const QModelIndex&) const {
    return action == Qt::MoveAction && data && data->hasFormat(kRowsFormat);
}

bool ListBoxModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                const QModelIndex& parent) {
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    int before = row;
    if (parent.isValid()) // dropped on a row: in front of it
        before = parent.row();
    if (before < 0) // dropped below the rows
        before = listCount();
    // Taken from the top down, each row lands after the one moved before it, so they keep their order;
    // a row taken from above the drop point has moved up by the rows taken above it.
    const QList<QByteArray> numbers = data->data(kRowsFormat).split(',');
    int shift = 0;
    for (const QByteArray& number : numbers) {
        bool ok = false;
        const int from = number.toInt(&ok);
        if (!ok || from < 0 || from >= listCount())
            continue;
        const int source = from < before ? from - shift : from;
        moveRowAt(source, before);
        if (from < before)
            ++shift;
        else
            ++before;
    }
    return true;
}

QString ListBoxModel::cell(int row, int column) const {
    if (column < 0 || column >= mColumns)
        return {};
    return mStore.cell(row, column);
}

QString ListBoxModel::cellPrefix(int row, int column, qsizetype characters) const {
    if (column < 0 || column >= mColumns)
        return {};
    return mStore.cellPrefix(row, column, characters);
}

void ListBoxModel::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= listCount() || column < 0 || column >= mColumns)
        return;
    mStore.setCell(row, column, text);
    if (row < mAnnounced) {
        const QModelIndex changed = index(row, column);
        Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
    }
}

void ListBoxModel::appendRow(const QStringList& cells) {
    mStore.appendRow(fitted(cells));
    postAnnouncement();
}

void ListBoxModel::appendRow(const QStringList& cells, const QStringList& behind) {
    QStringList stored = fitted(cells);
    stored.resize(mColumns);
    stored += behind.mid(0, mColumns);
    mStore.appendRow(stored);
    mValuesBehind = true;
    postAnnouncement();
}

void ListBoxModel::appendRowUtf8(const QByteArrayView* cells, int count) {
    mStore.appendRowUtf8(cells, std::min(count, mColumns));
    postAnnouncement();
}

void ListBoxModel::appendRowUtf16(const QStringView* cells, int count) {
    mStore.appendRowUtf16(cells, std::min(count, mColumns));
    postAnnouncement();
}

void ListBoxModel::appendBlock(RowStore&& block) {
    mStore.appendRows(std::move(block));
    postAnnouncement();
}

void ListBoxModel::appendRows(const QList<QStringList>& rows) {
    for (const QStringList& cells : rows)
        mStore.appendRow(fitted(cells));
    postAnnouncement();
}

void ListBoxModel::insertRowAt(int row, const QStringList& cells) {
    announceRows();
    row = std::clamp(row, 0, listCount());
    beginInsertRows(QModelIndex(), row, row);
    mStore.insertRow(row, fitted(cells));
    ++mAnnounced;
    endInsertRows();
}

void ListBoxModel::removeRowAt(int row) {
    if (row < 0 || row >= listCount())
        return;
    if (row >= mAnnounced) {
        mStore.removeRow(row); // not yet known to the views
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    mStore.removeRow(row);
    --mAnnounced;
    endRemoveRows();
}

void ListBoxModel::moveRowAt(int row, int before) {
    announceRows();
    before = std::clamp(before, 0, listCount());
    if (row < 0 || row >= listCount() || before == row || before == row + 1)
        return;
    beginMoveRows(QModelIndex(), row, row, QModelIndex(), before);
    const QStringList cells = mStore.row(row);
    mStore.removeRow(row);
    mStore.insertRow(before > row ? before - 1 : before, cells);
    endMoveRows();
}

void ListBoxModel::removeAllRows() {
    beginResetModel();
    mStore.clear();
    mAnnounced = 0;
    mValuesBehind = false;
    endResetModel();
}

void ListBoxModel::setColumns(int count) {
    count = std::max(1, count);
    // Values behind the cells belong to the columns they were added with; they would show in new ones.
    if (count != mColumns && std::exchange(mValuesBehind, false))
        mStore.truncateColumns(mColumns);
    if (count > mColumns) {
        beginInsertColumns(QModelIndex(), mColumns, count - 1);
        mColumns = count;
        endInsertColumns();
    } else if (count < mColumns) {
        beginRemoveColumns(QModelIndex(), count, mColumns - 1);
        mColumns = count;
        mStore.truncateColumns(count);
        if (mHeadings.size() > count)
            mHeadings.resize(count);
        endRemoveColumns();
    }
}

void ListBoxModel::setHeading(int column, const QString& text) {
    if (column < 0 || column >= mColumns)
        return;
    if (mHeadings.size() <= column)
        mHeadings.resize(column + 1);
    mHeadings[column] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString ListBoxModel::allHeadings() const {
    QStringList headings;
    for (int column = 0; column < mColumns; ++column)
        headings.append(heading(column));
    return headings.join(QLatin1Char('\t'));
}

void ListBoxModel::setAllHeadings(const QString& tabSeparated) {
    const QStringList parts = tabSeparated.split(QLatin1Char('\t'));
    mHeadings = parts.mid(0, mColumns);
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, mColumns - 1);
}

void ListBoxModel::announceRows() {
    const int count = listCount();
    if (count <= mAnnounced)
        return;
    beginInsertRows(QModelIndex(), mAnnounced, count - 1);
    mAnnounced = count;
    endInsertRows();
}

void ListBoxModel::postAnnouncement() {
    if (mAnnouncementPosted)
        return;
    mAnnouncementPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            mAnnouncementPosted = false;
            announceRows();
        },
        Qt::QueuedConnection);
}

// Cells past the last column are not kept, as a list box has nowhere to show them.
QStringList ListBoxModel::fitted(const QStringList& cells) const {
    return cells.size() > mColumns ? cells.mid(0, mColumns) : cells;
}

} // namespace platform
