#pragma once

#include "platform/ListBoxSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

class QPainter;

namespace platform {

class ListBoxModel;
class RowStore;

// The list box every list of the program uses: rows of plain-text cells under optional column
// headings, with the operations and events the windows and routines are written against.
//
// Rows and columns count from 0. A row or column outside the list is read as empty text, and a change
// aimed at one does nothing. Cells are always shown as plain text. The rows live in one compact model,
// so a list takes a million rows; see ListBoxModel for how added rows reach the screen in batches.
// Like every widget it belongs to the GUI thread; other threads read a Snapshot.
class ListBox : public QTableView {
    Q_OBJECT
  public:
    // Grid-line codes of GridLinesHorizontal and GridLinesVertical.
    enum GridLines { GridDefault = 0, GridNone = 1, GridThinDotted = 2, GridThinSolid = 3 };

    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;

    // Rows.
    // Appends a row with `text` in column 0.
    void AddRow(const QString& text);
    // Appends a row with the given cells from column 0 on.
    void AddRow(const QStringList& cells);
    // Appends a row that shows `cells` and keeps, unseen, the whole value behind each of them
    // (behind[c] behind column c), such as an Oracle LOB's text behind the row that says where it
    // shows: an export writes those values (see ListBoxSnapshot::ReadCell). A change of the column
    // count drops them.
    void AddRow(const QStringList& cells, const QStringList& behind);
    // Appends many rows at once; LastIndex becomes the last of them.
    void AddRows(const QList<QStringList>& rows);
    // Adds a row of UTF-8 cells from column 0: the fast path for filling from a database.
    void AddRowUtf8(const QByteArrayView* cells, int count);
    // The same for UTF-16 cells, as a Java driver hands them out.
    void AddRowUtf16(const QStringView* cells, int count);
    // Appends a block of rows filled elsewhere (on a session's thread), without copying their text.
    void AddRows(RowStore&& block);
    // Inserts a row with `text` in column 0 before `row`; a row past the end appends, a negative one
    // inserts at the top.
    void InsertRow(int row, const QString& text);
    void RemoveRow(int row);
    void DeleteAllRows();
    int ListCount() const;
    // The row last added or inserted; -1 when none (or when it was removed).
    int LastIndex() const { return mLastIndex; }
    QString Cell(int row, int column) const;
    // The start of the cell's text, no longer than `characters`: all that a view of it can show,
    // converted without the rest of a value of megabytes.
    QString CellPrefix(int row, int column, qsizetype characters = kShownCharacters) const;
    void setCell(int row, int column, const QString& text);
    // No cell shows more characters than this on any screen.
    static constexpr qsizetype kShownCharacters = 2000;

    // Columns.
    int ColumnCount() const;
    // Adds empty columns or takes columns away (with their cells); at least one column stays.
    void setColumnCount(int count);
    QString ColumnWidths() const { return mColumnWidths; }
    // See platform::ColumnWidths for the text's form; applied again whenever the list changes width.
    void setColumnWidths(const QString& widths);
    bool HasHeading() const { return mHasHeading; }
    void setHasHeading(bool shown);
    // The heading of a column; column -1 gives all headings separated by tabs.
    QString Heading(int column) const;
    // Sets one heading, or with column -1 all of them from one tab-separated text.
    void setHeading(int column, const QString& text);
    bool ColumnsResizable() const { return mColumnsResizable; }
    void setColumnsResizable(bool resizable);

    // Selection.
    // The selected row (the first one when several are), -1 when none.
    int ListIndex() const;
    // Selects the row (-1 selects none; a row past the end changes nothing); Change follows when the
    // selection changes.
    void setListIndex(int row);
    bool Selected(int row) const;
    void setSelected(int row, bool selected);
    // 0 one row at a time, 1 several rows.
    int SelectionType() const;
    void setSelectionType(int type);
    // Column 0 of the selected row; empty when none is selected.
    QString Text() const;

    // Look.
    QString TextFont() const;
    void setTextFont(const QString& family);
    // In points; 0 is the font's default size.
    int TextSize() const { return mTextSize; }
    void setTextSize(int points);
    // Height of every row in pixels; -1 fits the font.
    int DefaultRowHeight() const { return mDefaultRowHeight; }
    void setDefaultRowHeight(int pixels);
    int GridLinesHorizontal() const { return mGridHorizontal; }
    void setGridLinesHorizontal(int code);
    int GridLinesVertical() const { return mGridVertical; }
    void setGridLinesVertical(int code);
    bool ScrollBarHorizontal() const;
    void setScrollBarHorizontal(bool shown);
    // Shown only while needed, or never.
    bool ScrollBarVertical() const;
    void setScrollBarVertical(bool shown);
    // Rows can be dragged out of the list (as tab-separated text, one line a row).
    bool EnableDrag() const { return mEnableDrag; }
    void setEnableDrag(bool enabled);
    // Rows can be moved within the list by dragging them.
    bool EnableDragReorder() const { return mEnableDragReorder; }
    void setEnableDragReorder(bool enabled);
    // The tip shown while the pointer rests over the list.
    QString HelpTag() const { return mHelpTag; }
    void setHelpTag(const QString& text);

    // Pointer. Points are in the list's own coordinates.
    // The row under the point, -1 over no row (the headings included).
    int RowFromXY(int x, int y) const;
    // The column under the point, -1 over no column.
    int ColumnFromXY(int x, int y) const;
    // Where the pointer last moved over the list, in its window's content coordinates.
    int MouseX() const { return mMouseInWindow.x(); }
    int MouseY() const { return mMouseInWindow.y(); }

    // The rows, columns and headings as they are now, to be read on any thread.
    ListBoxSnapshot Snapshot() const;

  Q_SIGNALS:
    // The selection changed, by the user or by code.
    void Change();
    void DoubleClick();
    // Raised for every cell about to be drawn, also for the empty rows that fill the list below its last
    // row (their numbers go on counting past ListCount). `g` has its origin at the cell's top left and
    // is clipped to the cell of size `cell`. Answer true when the background is done: the list then
    // draws no selection mark under the text. With no answer (or false), the selected row is marked.
    bool CellBackgroundPaint(QPainter* g, const QSize& cell, int row, int column);
    // The pointer moved over the list (headings included), or the rows scrolled under it.
    void MouseMove(int x, int y);
    // The pointer left the list.
    void MouseExit();
    // setColumnCount changed the number of columns (a new result, say).
    void ColumnCountChanged();

  protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    friend class ListBoxDelegate;
    bool paintCellBackground(QPainter* painter, const QRect& cell, int row, int column);
    bool cellBackgroundHooked() const;
    void paintEmptyRows();

    void applyColumnWidths();
    void columnResizedByUser(int column, int oldWidth, int newWidth);
    void applyRowHeight();
    void applyFont();
    void applyDragModes();
    void selectionChangedByModel();
    void pointerMovedOver(QWidget* source, const QPoint& position);

    ListBoxModel* mModel;
    int mLastIndex = -1;
    bool mSelectionQuiet = false;
    QString mColumnWidths;
    QList<int> mUserWidths;
    bool mApplyingWidths = false;
    bool mHasHeading = true;
    bool mColumnsResizable = false;
    QString mTextFont;
    int mTextSize = 0;
    int mDefaultRowHeight = -1;
    int mGridHorizontal = GridDefault;
    int mGridVertical = GridDefault;
    bool mEnableDrag = false;
    bool mEnableDragReorder = false;
    QString mHelpTag;
    QPoint mMouseInWindow;
};

} // namespace platform
