#pragma once

#include "controls/BufferedCanvas.h"
#include "controls/SourceListRow.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

class Polygon;
class SourceListDivider;
class SourceListFolder;
class SourceListItem;
class SourceListScroller;
class SourceListTitle;

// The owner-drawn sidebar list: section titles, folders that open and close, selectable items and
// divider lines, drawn by its own code, scrolled by a SourceListScroller placed inside it.
//
// Every change of a property or of the row tree repaints the whole list, and every paint also lays
// the rows out (their tops, the disclosure triangles, the content height) for the hit tests and the
// scroll bar. The list opens when Qt first polishes it: it then binds its scroll bar and raises Open,
// whose handler builds the rows.
class SourceList : public BufferedCanvas {
    Q_OBJECT
  public:
    explicit SourceList(QWidget* parent = nullptr);
    ~SourceList() override;

    int32_t rowHeight() const { return mRowheight; }
    void setRowHeight(int32_t height);
    // The stored picture, or a new grey square of the row's icon size when none is stored.
    QImage defaultItemIcon() const;
    void setDefaultItemIcon(const QImage& icon);
    QImage defaultFolderIcon() const;
    void setDefaultFolderIcon(const QImage& icon);
    int32_t indentAmount() const { return mIndentamount; }
    void setIndentAmount(int32_t amount);
    int32_t margin() const { return mMargin; }
    void setMargin(int32_t margin);
    int32_t textSize() const { return mTextsize; }
    void setTextSize(int32_t size);
    // The caption font's name: a family, "System" or "SmallSystem"; "System" when none is stored.
    // (These hide QWidget's own font accessors: the list draws with this name only.)
    QString font() const;
    void setFont(const QString& name);
    int32_t scrollY() const { return mScrolly; }
    void setScrollY(int32_t y);
    // The desktop's double-click interval in ticks, asked afresh at every read; writing does nothing.
    int32_t doubleClickTime() const;
    void setDoubleClickTime(int32_t ticks);

    // The selected item or folder as last selected or drawn.
    SourceListRowPtr selectedRow;
    // The scroll bar bound when the list opened.
    QPointer<SourceListScroller> Scroller;
    // True while all selections are being cleared; the rows then do not repaint.
    bool refreshing = false;

    virtual int32_t ListCount() const;
    // The top-level rows, in display order.
    const SourceListRows& Rows() const { return items; }
    // Appends an item at the top level, its caption title-cased.
    virtual void AddItem(const QString& text, const QImage& icon, const QVariant& tag);
    virtual SourceListRowPtr Item(int32_t i) const;
    virtual void RemoveAllRows();
    virtual void AddTitle(const std::shared_ptr<SourceListTitle>& title);
    virtual void InsertTitle(int32_t i, const std::shared_ptr<SourceListTitle>& title);
    // Inserts an item at the top level with its caption unchanged (appends it title-cased when i is
    // past the end).
    virtual void InsertItem(int32_t i, const QString& text, const QImage& icon, const QVariant& tag);
    virtual void AddDivider();
    virtual void AddFolder(const std::shared_ptr<SourceListFolder>& folder);
    virtual void InsertFolder(int32_t i, const std::shared_ptr<SourceListFolder>& folder);
    // Sizes, places, shows or hides the scroll bar for the content height of the paint in progress.
    virtual void SetupScroller();
    // Clears the selection of every folder and item at every depth, without repainting.
    virtual void DeselectAll();
    virtual void RemoveRow(int32_t i);

  Q_SIGNALS:
    void ItemSelected(SourceListItem* item);
    void FolderSelected(SourceListFolder* folder);
    void ItemDoubleClicked(SourceListItem* item);
    void FolderDoubleClicked(SourceListFolder* folder);

  protected:
    void Event_Open() override;
    void Event_Paint(QPainter& g) override;
    // False after a press on a disclosure triangle: that press then gets no release.
    virtual bool Event_MouseDown(int32_t x, int32_t y);
    virtual void Event_MouseUp(int32_t x, int32_t y);
    // True when the key (one character; the arrows are codes 28 to 31) was consumed.
    virtual bool Event_KeyDown(const QString& key);
    // Always false: the wheel event goes on to the window.
    virtual bool Event_MouseWheel(int32_t x, int32_t y, int32_t deltaX, int32_t deltaY);

    // The area a drag of the row would carry, in the window's coordinates: the row's slot across the
    // list. Nothing for a title or a divider.
    std::optional<QRect> getDragItemForRow(const SourceListRowPtr& row) const;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;

  private:
    QImage makeDefaultIcon() const;
    QFont captionFont(bool bold) const;
    bool isActiveLook() const;

    // Drawing, in paint order; each lays its row out as it draws it.
    void gDrawBackground(QPainter& g);
    void gDrawRows(QPainter& g, const SourceListRows& rows);
    void gDrawTitle(QPainter& g, SourceListTitle& title);
    void gDrawFolder(QPainter& g, const std::shared_ptr<SourceListFolder>& folder);
    void gDrawItem(QPainter& g, const std::shared_ptr<SourceListItem>& item);
    void gDrawDivider(QPainter& g, SourceListDivider& divider);
    void subDrawSelection(QPainter& g);
    void gradient(QPainter& g, int32_t x, int32_t y, int32_t x2, int32_t h, QRgb first, QRgb last, QRgb edge);
    void subDrawIcon(QPainter& g, int32_t indent, const QImage& picture);
    void subDrawText(QPainter& g, int32_t indent, const QString& text, bool selected);
    void setupForText(QPainter& g);
    void subDrawDisclosureArrow(QPainter& g, SourceListRow& row, int32_t indent, bool expanded);
    static void fillExactly(QPainter& g, const Polygon& shape, const QColor& fill);
    void gDrawBorder(QPainter& g);

    // Input.
    SourceListRowPtr getRowFromY(const SourceListRows& rows, int32_t y) const;
    bool inHitBand(int32_t rowTop, int32_t y) const;
    bool DisclosureClick();
    bool DoubleClicked(const SourceListRowPtr& row) const;
    void SelectPriorRow();
    void SelectNextRow();
    void selectRowAt(int32_t y);

    // Tree walks.
    void ClearSelections(const SourceListRows& rows);
    void clearSelectionsIn(const SourceListRows& rows);
    void removeRowTopEntries(const SourceListRows& rows);

    SourceListRows items;
    int32_t mRowheight = 0;
    QImage mDefaultitemicon;
    QImage mDefaultfoldericon;
    int32_t mIndentamount = 0;
    int32_t mMargin = 0;
    int32_t mTextsize = 0;
    QString mFont;
    int32_t mScrolly = 0;
    int32_t mouseDownX = 0;
    int32_t mouseDownY = 0;
    SourceListRowPtr mouseDownOnRow;
    int32_t FirstClickTime = 0;
    int32_t mDrowtop = 0;
    // Whether the last press goes on to a release (a press on a triangle does not).
    bool mPressWantsRelease = false;
};
