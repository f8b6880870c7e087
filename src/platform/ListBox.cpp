/*
 * Wraps a QTableView around one ListBoxModel and turns the view's Qt events into the list's own
 * operations and signals. Row, cell and heading calls go to the model, while the view keeps
 * mLastIndex, the widths the user dragged and the look settings. Structural changes set
 * mSelectionQuiet so that Qt's selection reports during them do not become Change signals. Column
 * widths come from the mColumnWidths text, merged with dragged widths and laid out again on every
 * viewport resize, with mApplyingWidths blocking re-entry. Painting lets the owner draw cell
 * backgrounds through CellBackgroundPaint, even below the last row, and pointer events from both
 * the cells and the headings pass through the event filter.
 */
#include "platform/ListBox.h"

#include "platform/ColumnWidths.h"
#include "platform/ListBoxDelegate.h"
#include "platform/ListBoxModel.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>

#include <algorithm>

namespace platform {

namespace {

// A sharing column never gets narrower than this, however little room the fixed columns leave.
constexpr int MinimumSharedWidth = 20;
// Extra height over the font's line height of a row whose height follows the font.
constexpr int RowHeightOverFont = 4;

} // namespace

ListBox::ListBox(QWidget* parent) : QTableView(parent), mModel(new ListBoxModel(this)) {
    setModel(mModel);
    setItemDelegate(new ListBoxDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Cells are never edited in place, and a click selects the whole row; single selection is what
    // SelectionType reports as 0.
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(ScrollPerPixel);
    // No horizontal scroll bar by default, because applyColumnWidths lays the columns out to the
    // viewport's width.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Every row has the same height, so the view never measures rows.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    // A minimum of 1 lets setDefaultRowHeight set rows lower than Qt's default minimum section
    // size would allow.
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView* headings = horizontalHeader();
    // With no minimum, each width that ColumnWidths::layout gives is applied as it stands, 0
    // included.
    headings->setMinimumSectionSize(0);
    headings->setSectionsClickable(false);
    headings->setHighlightSections(false);
    headings->setStretchLastSection(false);
    headings->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headings->setSectionResizeMode(QHeaderView::Fixed);

    // Both the cell area and the heading strip are watched, so moves over the headings also give
    // MouseMove and a heading can give its own tip.
    for (QWidget* surface : {viewport(), headings->viewport()}) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
    }
    // Every selection change goes through selectionChangedByModel, which drops it while
    // mSelectionQuiet is set.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListBox::selectionChangedByModel);
    // sectionResized also fires for the resizeSection calls of applyColumnWidths;
    // columnResizedByUser filters those out.
    connect(headings, &QHeaderView::sectionResized, this, &ListBox::columnResizedByUser);
    applyRowHeight();
    applyColumnWidths();
}

ListBox::~ListBox() = default;

// ---- Rows

void ListBox::AddRow(const QString& text) {
    AddRow(QStringList{text});
}

void ListBox::AddRow(const QStringList& cells) {
    mModel->appendRow(cells);
    // The new row is the last one: with 5 rows, an append makes ListCount 6 and LastIndex 5.
    mLastIndex = ListCount() - 1;
}

void ListBox::AddRow(const QStringList& cells, const QStringList& behind) {
    mModel->appendRow(cells, behind);
    mLastIndex = ListCount() - 1;
}

void ListBox::AddRowUtf8(const QByteArrayView* cells, int count) {
    mModel->appendRowUtf8(cells, count);
    mLastIndex = ListCount() - 1;
}

void ListBox::AddRows(RowStore&& block) {
    mModel->appendBlock(std::move(block));
    mLastIndex = ListCount() - 1;
}

void ListBox::AddRowUtf16(const QStringView* cells, int count) {
    mModel->appendRowUtf16(cells, count);
    mLastIndex = ListCount() - 1;
}

void ListBox::AddRows(const QList<QStringList>& rows) {
    // An empty batch adds nothing and leaves LastIndex as it was.
    if (rows.isEmpty())
        return;
    mModel->appendRows(rows);
    mLastIndex = ListCount() - 1;
}

// Rows moving up or down under the selection do not change which row is selected, so Qt's reports of
// them are kept from the owner; the selected row going away is reported once.
void ListBox::InsertRow(int row, const QString& text) {
    // For example, -3 becomes 0 and 99 in a list of 10 becomes 10, an append; a selected row 4
    // then moves to 5 with no Change.
    row = std::clamp(row, 0, ListCount());
    {
        QScopedValueRollback<bool> quiet(mSelectionQuiet, true);
        mModel->insertRowAt(row, QStringList{text});
    }
    mLastIndex = row;
}

void ListBox::RemoveRow(int row) {
    if (row < 0 || row >= ListCount())
        return;
    // Read before removal, since afterwards the same number names the next row.
    const bool wasSelected = Selected(row);
    {
        QScopedValueRollback<bool> quiet(mSelectionQuiet, true);
        // Left current, Qt would move the selection to a neighbour of the removed row.
        if (selectionModel()->currentIndex().row() == row)
            selectionModel()->clearCurrentIndex();
        mModel->removeRowAt(row);
    }
    // With LastIndex 7: removing row 3 makes it 6, removing row 7 makes it -1, and removing row 9
    // leaves it at 7.
    if (row == mLastIndex)
        mLastIndex = -1;
    else if (row < mLastIndex)
        --mLastIndex;
    if (wasSelected)
        Q_EMIT Change();
}

void ListBox::DeleteAllRows() {
    const bool hadSelection = ListIndex() >= 0;
    {
        QScopedValueRollback<bool> quiet(mSelectionQuiet, true);
        mModel->removeAllRows();
    }
    mLastIndex = -1;
    if (hadSelection)
        Q_EMIT Change();
}

int ListBox::ListCount() const {
    return mModel->listCount();
}

QString ListBox::Cell(int row, int column) const {
    return mModel->cell(row, column);
}

QString ListBox::CellPrefix(int row, int column, qsizetype characters) const {
    return mModel->cellPrefix(row, column, characters);
}

void ListBox::setCell(int row, int column, const QString& text) {
    mModel->setCell(row, column, text);
}

// ---- Columns

int ListBox::ColumnCount() const {
    return mModel->columns();
}

void ListBox::setColumnCount(int count) {
    const int before = ColumnCount();
    {
        // New and removed sections are Qt's doing, not widths the user chose; the selected row stays.
        QScopedValueRollback<bool> guard(mApplyingWidths, true);
        QScopedValueRollback<bool> quiet(mSelectionQuiet, true);
        mModel->setColumns(count);
    }
    // New columns start as Share, with no dragged width; the columns that remain keep theirs.
    mUserWidths.resize(ColumnCount(), ColumnWidths::Share);
    applyColumnWidths();
    if (ColumnCount() != before)
        Q_EMIT ColumnCountChanged();
}

void ListBox::setColumnWidths(const QString& widths) {
    mColumnWidths = widths;
    // Setting new widths discards every width the user dragged.
    mUserWidths.fill(ColumnWidths::Share, ColumnCount());
    applyColumnWidths();
}

void ListBox::setHasHeading(bool shown) {
    mHasHeading = shown;
    horizontalHeader()->setVisible(shown);
}

QString ListBox::Heading(int column) const {
    return column == -1 ? mModel->allHeadings() : mModel->heading(column);
}

void ListBox::setHeading(int column, const QString& text) {
    if (column == -1)
        mModel->setAllHeadings(text);
    else
        mModel->setHeading(column, text);
}

void ListBox::setColumnsResizable(bool resizable) {
    mColumnsResizable = resizable;
    horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void ListBox::applyColumnWidths() {
    if (mApplyingWidths)
        return;
    QScopedValueRollback<bool> guard(mApplyingWidths, true);
    // The parsed entries give each column's width; a dragged width replaces its column's entry,
    // and layout shares the viewport's width among the sharing columns, none narrower than 20
    // pixels.
    QList<int> entries = ColumnWidths::parse(mColumnWidths, ColumnCount());
    for (qsizetype column = 0; column < entries.size() && column < mUserWidths.size(); ++column) {
        if (mUserWidths[column] != ColumnWidths::Share)
            entries[column] = mUserWidths[column];
    }
    const QList<int> widths = ColumnWidths::layout(entries, viewport()->width(), MinimumSharedWidth);
    for (int column = 0; column < int(widths.size()); ++column)
        horizontalHeader()->resizeSection(column, widths[column]);
}

// A column the user dragged keeps its width when the list is later laid out again.
void ListBox::columnResizedByUser(int column, int, int newWidth) {
    // Only a drag made with a mouse button held counts; resizes that Qt or this code makes are
    // ignored, as are all resizes while columns are not resizable.
    if (mApplyingWidths || !mColumnsResizable || QApplication::mouseButtons() == Qt::NoButton)
        return;
    if (column >= 0 && column < mUserWidths.size())
        mUserWidths[column] = newWidth;
}

// ---- Selection

int ListBox::ListIndex() const {
    // The selection's ranges are not ordered, so all of them are scanned for the smallest top:
    // ranges 5–7 and 2–3 give 2, and no selection gives -1.
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}

void ListBox::setListIndex(int row) {
    if (row < 0) {
        clearSelection();
        return;
    }
    if (row >= ListCount())
        return;
    // ListCount can include rows the view has not yet been told of (rowCount); they are announced
    // first so that index(row, 0) names a real row.
    mModel->announceRows();
    const QModelIndex index = mModel->index(row, 0);
    // The row becomes current and is the only one selected; scrollTo then brings it into view.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

bool ListBox::Selected(int row) const {
    // Checked against rowCount, so a row the view has not yet been told of reads as unselected.
    if (row < 0 || row >= mModel->rowCount())
        return false;
    return selectionModel()->isSelected(mModel->index(row, 0));
}

void ListBox::setSelected(int row, bool selected) {
    if (row < 0 || row >= ListCount())
        return;
    mModel->announceRows();
    const QModelIndex index = mModel->index(row, 0);
    // Deselect when false; in single mode a select clears the others, so setSelected(3, true)
    // moves the selection from row 1 to row 3.
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Deselect;
    if (selected)
        how = selectionMode() == SingleSelection ? QItemSelectionModel::ClearAndSelect
                                                 : QItemSelectionModel::Select;
    selectionModel()->select(index, how | QItemSelectionModel::Rows);
}

int ListBox::SelectionType() const {
    // Every mode other than single selection reports 1.
    return selectionMode() == SingleSelection ? 0 : 1;
}

void ListBox::setSelectionType(int type) {
    setSelectionMode(type == 0 ? SingleSelection : ExtendedSelection);
}

QString ListBox::Text() const {
    const int row = ListIndex();
    return row < 0 ? QString() : Cell(row, 0);
}

void ListBox::selectionChangedByModel() {
    if (!mSelectionQuiet)
        Q_EMIT Change();
}

// ---- Look

QString ListBox::TextFont() const {
    return mTextFont.isEmpty() ? font().family() : mTextFont;
}

void ListBox::setTextFont(const QString& family) {
    mTextFont = family;
    applyFont();
}

void ListBox::setTextSize(int points) {
    // A negative size is taken as 0, the default size.
    mTextSize = std::max(0, points);
    applyFont();
}

void ListBox::applyFont() {
    QFont chosen = font();
    if (!mTextFont.isEmpty())
        chosen.setFamilies({mTextFont});
    if (mTextSize > 0)
        chosen.setPointSize(mTextSize);
    else
        chosen.setPointSizeF(QApplication::font(this).pointSizeF());
    setFont(chosen);
    applyRowHeight();
}

void ListBox::setDefaultRowHeight(int pixels) {
    // Zero or a negative height means -1, a height that follows the font.
    mDefaultRowHeight = pixels > 0 ? pixels : -1;
    applyRowHeight();
}

void ListBox::applyRowHeight() {
    // For example, a font line height of 16 gives rows of 20 pixels.
    const int height = mDefaultRowHeight > 0 ? mDefaultRowHeight : fontMetrics().height() + RowHeightOverFont;
    verticalHeader()->setDefaultSectionSize(height);
}

void ListBox::setGridLinesHorizontal(int code) {
    mGridHorizontal = code;
    // Only the code is kept here; the viewport is repainted so that it shows.
    viewport()->update();
}

void ListBox::setGridLinesVertical(int code) {
    mGridVertical = code;
    viewport()->update();
}

bool ListBox::ScrollBarHorizontal() const {
    return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ListBox::setScrollBarHorizontal(bool shown) {
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool ListBox::ScrollBarVertical() const {
    return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ListBox::setScrollBarVertical(bool shown) {
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ListBox::setEnableDrag(bool enabled) {
    mEnableDrag = enabled;
    applyDragModes();
}

void ListBox::setEnableDragReorder(bool enabled) {
    mEnableDragReorder = enabled;
    applyDragModes();
}

void ListBox::applyDragModes() {
    // Drag out only gives DragOnly; reordering, with or without drag out, gives InternalMove with
    // a drop indicator; neither gives NoDragDrop.
    setDragEnabled(mEnableDrag || mEnableDragReorder);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(mEnableDragReorder);
    if (mEnableDragReorder)
        setDragDropMode(InternalMove);
    else
        setDragDropMode(mEnableDrag ? DragOnly : NoDragDrop);
}

// The model moves the rows when they are dropped on this list, so nothing is removed here after the
// drag, whatever the target answered.
void ListBox::startDrag(Qt::DropActions) {
    QMimeData* mime = mModel->mimeData(selectionModel()->selectedIndexes());
    // No data for the selection means no drag.
    if (!mime)
        return;
    Qt::DropActions actions;
    if (mEnableDrag)
        actions |= Qt::CopyAction;
    if (mEnableDragReorder)
        actions |= Qt::MoveAction;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // Move is the default action when reordering is on, otherwise copy.
    drag->exec(actions, mEnableDragReorder ? Qt::MoveAction : Qt::CopyAction);
}

void ListBox::setHelpTag(const QString& text) {
    mHelpTag = text;
    setToolTip(text);
}

bool ListBox::cellBackgroundHooked() const {
    // The signal's method is looked up once and kept for every later paint.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&ListBox::CellBackgroundPaint);
    return isSignalConnected(signal);
}

// Returns false when nobody listens, so the delegate draws its usual selection mark.
bool ListBox::paintCellBackground(QPainter* painter, const QRect& cell, int row, int column) {
    if (!cellBackgroundHooked())
        return false;
    painter->save();
    // The painter's origin moves to the cell's top left and is clipped to the cell; restore undoes
    // both before the next cell.
    painter->translate(cell.topLeft());
    painter->setClipRect(QRect(QPoint(0, 0), cell.size()), Qt::IntersectClip);
    // With several receivers, Qt returns the value of the last one called.
    const bool answered = Q_EMIT CellBackgroundPaint(painter, cell.size(), row, column);
    painter->restore();
    return answered;
}

void ListBox::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (cellBackgroundHooked())
        paintEmptyRows();
}

// The owner colours rows by their number alone, so the rows it paints go on below the last one.
void ListBox::paintEmptyRows() {
    const int shown = mModel->rowCount();
    const int height = verticalHeader()->defaultSectionSize();
    // The empty area starts at the bottom of the last row, or at 0 when there are no rows.
    int top = shown == 0 ? 0 : rowViewportPosition(shown - 1) + rowHeight(shown - 1);
    if (height <= 0 || top >= viewport()->height())
        return;
    int row = shown;
    // When the last row lies above the view, whole rows are skipped: height 20 and top -45 give
    // above 3, so top becomes 15 and the row number goes up by 3, which keeps the owner's
    // colouring by row number in step.
    if (top < 0) {
        const int above = (-top + height - 1) / height;
        row += above;
        top += above * height;
    }
    QPainter painter(viewport());
    for (; top < viewport()->height(); ++row, top += height) {
        for (int column = 0; column < ColumnCount(); ++column) {
            const QRect cell(columnViewportPosition(column), top, columnWidth(column), height);
            // Only columns that show in the viewport are painted.
            if (cell.right() >= 0 && cell.left() < viewport()->width())
                paintCellBackground(&painter, cell, row, column);
        }
    }
}

// ---- Pointer

int ListBox::RowFromXY(int x, int y) const {
    const QPoint point = viewport()->mapFrom(this, QPoint(x, y));
    // Points on the frame or the headings fall outside the viewport and give -1; below the last
    // row, rowAt also gives -1.
    return viewport()->rect().contains(point) ? rowAt(point.y()) : -1;
}

int ListBox::ColumnFromXY(int x, int y) const {
    const QPoint point = viewport()->mapFrom(this, QPoint(x, y));
    // The contentsRect test leaves out the frame, and the x test leaves out what lies right of the
    // viewport.
    if (point.x() < 0 || point.x() >= viewport()->width() || !contentsRect().contains(QPoint(x, y)))
        return -1;
    return columnAt(point.x());
}

void ListBox::pointerMovedOver(QWidget* source, const QPoint& position) {
    const QPoint inList = source->mapTo(this, position);
    // MouseX and MouseY are updated before the signal, so a receiver can read them.
    mMouseInWindow = source->mapTo(window(), position);
    Q_EMIT MouseMove(inList.x(), inList.y());
}

// Rows scrolled under a pointer that stayed put (by keys, the scroll bar or code) put another cell
// under it, so the owner hears of it as of a move.
void ListBox::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only when the pointer is over the cell area.
    if (!viewport()->underMouse())
        return;
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(pointer))
        pointerMovedOver(viewport(), pointer);
}

bool ListBox::eventFilter(QObject* watched, QEvent* event) {
    auto* surface = qobject_cast<QWidget*>(watched);
    if (surface && event->type() == QEvent::MouseMove)
        pointerMovedOver(surface, static_cast<QMouseEvent*>(event)->position().toPoint());
    if (surface && event->type() == QEvent::ToolTip) {
        // The help tag belongs to the whole list, not to a cell; a heading cut short gives itself.
        const auto* help = static_cast<QHelpEvent*>(event);
        QString tip = mHelpTag;
        if (surface == horizontalHeader()->viewport()) {
            const int column = horizontalHeader()->logicalIndexAt(help->pos());
            const QString heading = mModel->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
            // As plain text, whatever the name holds, its lines kept.
            if (!heading.isEmpty())
                tip = "<p style='white-space:pre'>" + heading.toHtmlEscaped() + "</p>";
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, surface);
        // The event is used up, so Qt shows no tip of its own for a cell.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool ListBox::viewportEvent(QEvent* event) {
    const bool handled = QTableView::viewportEvent(event);
    // The base class handles the resize first; the columns are then fitted to the new width.
    if (event->type() == QEvent::Resize)
        applyColumnWidths();
    return handled;
}

void ListBox::leaveEvent(QEvent* event) {
    QTableView::leaveEvent(event);
    Q_EMIT MouseExit();
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT DoubleClick();
}

// ---- Snapshot

ListBoxSnapshot ListBox::Snapshot() const {
    QStringList headings;
    // Headings are read one by one, so the snapshot holds its own list of them.
    for (int column = 0; column < ColumnCount(); ++column)
        headings.append(mModel->heading(column));
    return ListBoxSnapshot(mModel->store(), ColumnCount(), headings, mHasHeading, mModel->hasValuesBehind());
}

} // namespace platform
