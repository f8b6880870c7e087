/*
 * Paints a scrollable, nested list of titles, folders, items and dividers, and turns presses, keys
 * and wheel turns into selection, expansion and scrolling. Each paint walks the row tree in
 * display order with a running content top (mDrowtop), stores each drawn row's top in view
 * coordinates, sizes the scroll bar from the total height, then resets the running top. Hit tests,
 * disclosure clicks, arrow-key moves and drag rectangles all read those stored tops and the arrow
 * polygons kept from the last paint, so they act on the list as last drawn. Layout setters and row
 * additions or removals ask for a redraw through Refresh(false). A press and its release are
 * paired through mPressWantsRelease.
 */
#include "controls/SourceList.h"

#include "platform/Fonts.h"

#include "controls/Polygon.h"
#include "controls/SourceListDivider.h"
#include "controls/SourceListFolder.h"
#include "controls/SourceListItem.h"
#include "controls/SourceListScroller.h"
#include "controls/SourceListTitle.h"
#include "platform/EdgeLocks.h"
#include "platform/SystemQueries.h"
#include "platform/Titlecase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <limits>

namespace {

const QString SystemFontName = QStringLiteral("System");
const QString SmallSystemFontName = QStringLiteral("SmallSystem");

constexpr QRgb ActiveBackground = 0xE6EDF5;
constexpr QRgb InactiveBackground = 0xE8E8E8;
constexpr QRgb ActiveBandFirst = 0x6993CD;
constexpr QRgb ActiveBandLast = 0x2755A0;
constexpr QRgb InactiveBandFirst = 0xB5B5B5;
constexpr QRgb InactiveBandLast = 0x8A8A8A;
constexpr QRgb CaptionColour = 0x000000;
constexpr QRgb SelectedCaptionColour = 0xFFFFFF;
constexpr QRgb TitleColour = 0x718299;
constexpr QRgb TitleShadowColour = 0xFFFFFF;
constexpr QRgb TriangleColour = 0x939BA4;
constexpr QRgb LineColour = 0xA5A5A5;
constexpr QRgb DefaultIconFill = 0xDADADA;
constexpr QRgb DefaultIconFrame = 0xADADAD;

// The arrow keys as the list's key handling knows them.
constexpr char16_t LeftArrowKey = 28;
constexpr char16_t RightArrowKey = 29;
constexpr char16_t UpArrowKey = 30;
constexpr char16_t DownArrowKey = 31;

// A wheel notch as Qt reports it.
constexpr double WheelNotch = 120.0;

// Real positions and colour channels become integers by truncation toward zero; values no int32
// can hold are limited to its range rather than left undefined.
int32_t trunc32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

QColor colour(QRgb rgb) {
    // QColor::fromRgb with a QRgb ignores the alpha byte, so these constants, whose alpha byte is
    // zero, still give opaque colours.
    return QColor::fromRgb(rgb);
}

// Draws a caption with its baseline at y; a positive width shortens a wider caption with an
// ellipsis (a width of 0 or less sets no limit).
void drawString(QPainter& g, const QString& text, int32_t x, int32_t y, int32_t width, bool condense) {
    const QString shown =
        condense && width > 0 ? g.fontMetrics().elidedText(text, Qt::ElideRight, width) : text;
    g.drawText(x, y, shown);
}

} // namespace

SourceList::SourceList(QWidget* parent) : BufferedCanvas(parent) {}

SourceList::~SourceList() = default;

// ---- Properties ----

void SourceList::setRowHeight(int32_t height) {
    // Row height drives every vertical position, the icon side and the hit bands, so the whole
    // list is drawn again.
    mRowheight = height;
    Refresh(false);
}

QImage SourceList::defaultItemIcon() const {
    // With no icon set, a framed square sized from the current row height is made on each call.
    return mDefaultitemicon.isNull() ? makeDefaultIcon() : mDefaultitemicon;
}

void SourceList::setDefaultItemIcon(const QImage& icon) {
    mDefaultitemicon = icon;
}

QImage SourceList::defaultFolderIcon() const {
    return mDefaultfoldericon.isNull() ? makeDefaultIcon() : mDefaultfoldericon;
}

void SourceList::setDefaultFolderIcon(const QImage& icon) {
    mDefaultfoldericon = icon;
}

QImage SourceList::makeDefaultIcon() const {
    // Two pixels of space are left above and below the icon; with a row height of 4 or less there
    // is no room and a null image is returned.
    const int side = mRowheight - 4;
    if (side <= 0)
        return QImage();
    QImage icon(side, side, QImage::Format_ARGB32);
    icon.fill(colour(DefaultIconFill));
    QPainter p(&icon);
    p.setPen(colour(DefaultIconFrame));
    p.drawRect(0, 0, side - 1, side - 1);
    return icon;
}

void SourceList::setIndentAmount(int32_t amount) {
    mIndentamount = amount;
    Refresh(false);
}

void SourceList::setMargin(int32_t margin) {
    mMargin = margin;
    Refresh(false);
}

void SourceList::setTextSize(int32_t size) {
    mTextsize = size;
    Refresh(false);
}

QString SourceList::font() const {
    // An empty name reads as "System", which captionFont maps to the application font.
    return mFont.isEmpty() ? SystemFontName : mFont;
}

void SourceList::setFont(const QString& name) {
    mFont = name;
    Refresh(false);
}

void SourceList::setScrollY(int32_t y) {
    mScrolly = y;
    Refresh(false);
}

int32_t SourceList::doubleClickTime() const {
    // In platform ticks, the same unit DoubleClicked measures the gap between presses in.
    return platform::doubleClickTicks();
}

void SourceList::setDoubleClickTime(int32_t) {}

// ---- Row operations ----

int32_t SourceList::ListCount() const {
    return static_cast<int32_t>(items.size());
}

// The new item points back to this list, and its text is passed through platform::titlecase before
// it is stored.
void SourceList::AddItem(const QString& text, const QImage& icon, const QVariant& tag) {
    auto item = std::make_shared<SourceListItem>();
    item->setContainer(this);
    item->setText(platform::titlecase(text));
    item->setIcon(icon);
    item->setRowTag(tag);
    items.push_back(item);
    Refresh(false);
}

SourceListRowPtr SourceList::Item(int32_t i) const {
    // Out-of-range indexes give a null row rather than an exception.
    if (i < 0 || i >= ListCount())
        return nullptr;
    return items[static_cast<size_t>(i)];
}

void SourceList::RemoveAllRows() {
    items.clear();
    Refresh(false);
}

void SourceList::AddTitle(const std::shared_ptr<SourceListTitle>& title) {
    items.push_back(title);
    Refresh(false);
}

void SourceList::InsertTitle(int32_t i, const std::shared_ptr<SourceListTitle>& title) {
    // An index at or past the end appends; a negative index is clamped to 0, inserting at the
    // front.
    if (i >= ListCount()) {
        AddTitle(title);
        return;
    }
    items.insert(items.begin() + std::max(i, 0), title);
    Refresh(false);
}

void SourceList::InsertItem(int32_t i, const QString& text, const QImage& icon, const QVariant& tag) {
    if (i >= ListCount()) {
        AddItem(text, icon, tag);
        return;
    }
    auto item = std::make_shared<SourceListItem>();
    item->setContainer(this);
    item->setText(text);
    item->setIcon(icon);
    item->setRowTag(tag);
    items.insert(items.begin() + std::max(i, 0), item);
    Refresh(false);
}

void SourceList::AddDivider() {
    items.push_back(std::make_shared<SourceListDivider>());
    Refresh(false);
}

void SourceList::AddFolder(const std::shared_ptr<SourceListFolder>& folder) {
    items.push_back(folder);
    Refresh(false);
}

void SourceList::InsertFolder(int32_t i, const std::shared_ptr<SourceListFolder>& folder) {
    if (i >= ListCount()) {
        AddFolder(folder);
        return;
    }
    items.insert(items.begin() + std::max(i, 0), folder);
    Refresh(false);
}

void SourceList::RemoveRow(int32_t i) {
    // Out-of-range indexes are ignored without a redraw.
    if (i < 0 || i >= ListCount())
        return;
    items.erase(items.begin() + i);
    Refresh(false);
}

void SourceList::DeselectAll() {
    ClearSelections(items);
}

void SourceList::ClearSelections(const SourceListRows& rows) {
    // The flag is set only for the duration of the recursive walk.
    refreshing = true;
    clearSelectionsIn(rows);
    refreshing = false;
}

void SourceList::clearSelectionsIn(const SourceListRows& rows) {
    // Titles are only containers here; folders and items lose their selection, and dividers are
    // passed over.
    for (const SourceListRowPtr& row : rows) {
        if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) {
            clearSelectionsIn(title->Rows());
        } else if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) {
            folder->setSelected(false);
            clearSelectionsIn(folder->Rows());
        } else if (auto* item = dynamic_cast<SourceListItem*>(row.get())) {
            item->setSelected(false);
        }
    }
}

void SourceList::removeRowTopEntries(const SourceListRows& rows) {
    // Sets every top in the subtree to -1 before a paint, so rows not drawn this time keep no
    // stale position; drawn rows then get fresh tops.
    for (const SourceListRowPtr& row : rows) {
        if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) {
            title->rowTop = -1;
            removeRowTopEntries(title->Rows());
        } else if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) {
            folder->setRowTop(-1);
            removeRowTopEntries(folder->Rows());
        } else if (auto* item = dynamic_cast<SourceListItem*>(row.get())) {
            item->rowTop = -1;
        } else if (auto* divider = dynamic_cast<SourceListDivider*>(row.get())) {
            divider->rowTop = -1;
        }
    }
}

// ---- Opening and the scroll bar ----

void SourceList::Event_Open() {
    // Only a direct child scroller is taken; it is pinned to the right edge, one pixel inside the
    // top and bottom border.
    const auto scrollers = findChildren<SourceListScroller*>(Qt::FindDirectChildrenOnly);
    if (!scrollers.isEmpty()) {
        Scroller = scrollers.first();
        platform::setLockedGeometry(Scroller,
                                    QRect(width() - Scroller->width(), 1, Scroller->width(), height() - 2));
    }
    // Qt draws no focus ring around a plain widget, so taking the focus is all there is to do.
    setFocusPolicy(Qt::StrongFocus);
    Q_EMIT Open();
}

void SourceList::SetupScroller() {
    if (!Scroller)
        return;
    Scroller->setMinimum(0);
    // mDrowtop still holds the content height of the paint in progress. For example, 500 pixels of
    // rows in a 300-pixel view give a maximum of 200; when everything fits, the bar is reset to 0
    // and hidden.
    if (mDrowtop > height()) {
        Scroller->setMaximum(mDrowtop - height());
        Scroller->setVisible(true);
    } else {
        Scroller->setValue(0);
        Scroller->setMaximum(0);
        Scroller->setVisible(false);
    }
    // Keeps the bar's y and size but moves it to the current right edge, so it follows a change of
    // width.
    platform::setLockedGeometry(Scroller,
                                QRect(QPoint(width() - Scroller->width(), Scroller->y()), Scroller->size()));
}

bool SourceList::event(QEvent* e) {
    const bool handled = BufferedCanvas::event(e);
    // The buffer holds the look of the window's former state: draw it again for the new one.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        Refresh(false);
    return handled;
}

bool SourceList::isActiveLook() const {
    return isActiveWindow();
}

// ---- Drawing and layout ----

void SourceList::Event_Paint(QPainter& g) {
    // The order is fixed: rows must be laid out before SetupScroller reads mDrowtop, and mDrowtop
    // must be back at 0 before the next paint.
    gDrawBackground(g);
    gDrawRows(g, items);
    SetupScroller();
    gDrawBorder(g);
    mDrowtop = 0;
}

void SourceList::gDrawBackground(QPainter& g) {
    g.fillRect(0, 0, width(), height(), colour(isActiveLook() ? ActiveBackground : InactiveBackground));
}

void SourceList::gDrawBorder(QPainter& g) {
    g.setPen(colour(LineColour));
    g.setBrush(Qt::NoBrush);
    g.drawRect(0, 0, width() - 1, height() - 1);
}

void SourceList::gDrawRows(QPainter& g, const SourceListRows& rows) {
    // Clears tops in this subtree first; nested calls for expanded containers clear their own
    // children again before drawing them.
    removeRowTopEntries(rows);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The row is held by a copy of the shared pointer; folders and items are cast with
        // dynamic_pointer_cast because they may be kept in selectedRow.
        const SourceListRowPtr row = rows[i];
        if (auto* title = dynamic_cast<SourceListTitle*>(row.get()))
            gDrawTitle(g, *title);
        else if (auto* divider = dynamic_cast<SourceListDivider*>(row.get()))
            gDrawDivider(g, *divider);
        else if (auto folder = std::dynamic_pointer_cast<SourceListFolder>(row))
            gDrawFolder(g, folder);
        else if (auto item = std::dynamic_pointer_cast<SourceListItem>(row))
            gDrawItem(g, item);
    }
}

void SourceList::gDrawItem(QPainter& g, const std::shared_ptr<SourceListItem>& item) {
    // mDrowtop is in content coordinates; the stored rowTop subtracts the scroll. With mDrowtop 60
    // and mScrolly 25 the item's rowTop is 35.
    const int32_t top = mDrowtop;
    const int32_t indent = item->indentLevel() * mIndentamount;
    item->rowTop = top - mScrolly;
    if (item->selected()) {
        subDrawSelection(g);
        // Set during the paint, so the last selected row drawn becomes selectedRow.
        selectedRow = item;
    }
    subDrawIcon(g, indent, item->icon());
    subDrawText(g, indent, item->text(), item->selected());
    mDrowtop = top + mRowheight;
}

void SourceList::gDrawFolder(QPainter& g, const std::shared_ptr<SourceListFolder>& folder) {
    const int32_t top = mDrowtop;
    const int32_t indent = folder->indentLevel() * mIndentamount;
    folder->setRowTop(top - mScrolly);
    if (folder->selected()) {
        subDrawSelection(g);
        selectedRow = folder;
    }
    // The arrow is drawn and stored first, so the next click can be tested against this exact
    // shape.
    subDrawDisclosureArrow(g, *folder, indent, folder->expanded());
    subDrawIcon(g, indent, folder->icon());
    subDrawText(g, indent, folder->text(), folder->selected());
    mDrowtop = top + mRowheight;
    // Children are laid out only after mDrowtop has moved past the folder's own row; a collapsed
    // folder's children get -1 tops, and the hit test does not enter them.
    if (folder->expanded())
        gDrawRows(g, folder->Rows());
    else
        removeRowTopEntries(folder->Rows());
}

void SourceList::gDrawTitle(QPainter& g, SourceListTitle& title) {
    const int32_t top = mDrowtop;
    title.rowTop = top - mScrolly;
    // Placed by the text height the previous row left behind, before the title's own font is set.
    const int textHeight = g.fontMetrics().height();
    const int32_t y = trunc32(top + mRowheight / 2.0 + textHeight / 2.0 - 2 - mScrolly);
    int32_t x = mMargin;
    if (title.expandable()) {
        // Expandable titles move their caption 14 pixels right; the arrow's indent is mMargin + 2,
        // so its right-hand point sits at 2 * mMargin + 2 (an expanded arrow) or one pixel before
        // that.
        x = mMargin + 14;
        subDrawDisclosureArrow(g, title, mMargin + 2, title.expanded());
    }
    g.setFont(captionFont(true));
    // Drawn twice, a shadow one pixel lower and then the title colour on top, both without a width
    // limit.
    const QString caption = title.text().toUpper();
    g.setPen(colour(TitleShadowColour));
    drawString(g, caption, x, y + 1, 0, false);
    g.setPen(colour(TitleColour));
    drawString(g, caption, x, y, 0, false);
    mDrowtop = top + mRowheight;
    // Children follow whenever the title is expanded, whether or not it shows an arrow.
    if (title.expanded())
        gDrawRows(g, title.Rows());
}

void SourceList::gDrawDivider(QPainter& g, SourceListDivider&) {
    const int32_t top = mDrowtop;
    mDrowtop = top + mRowheight;
    g.setPen(colour(LineColour));
    // The line sits at the row's middle: with a row height of 20 and a top of 40 it is drawn at 50
    // - mScrolly, across the full width.
    const int32_t y = trunc32(top + mRowheight - mRowheight / 2.0 - mScrolly);
    g.drawLine(0, y, width(), y);
}

void SourceList::subDrawSelection(QPainter& g) {
    const bool active = isActiveLook();
    const QRgb first = active ? ActiveBandFirst : InactiveBandFirst;
    const QRgb last = active ? ActiveBandLast : InactiveBandLast;
    // The band starts at x = 1 to leave the left border line untouched.
    gradient(g, 1, mDrowtop - mScrolly, width() - 1, mRowheight, first, last, last);
}

void SourceList::gradient(QPainter& g, int32_t x, int32_t y, int32_t x2, int32_t h, QRgb first, QRgb last,
                          QRgb edge) {
    // Linear blend from first (i = 0) to last (i = h). With h = 20 and i = 5, the last colour
    // weighs 0.25 and the first 0.75; each channel is truncated.
    const auto blend = [h](int lastChannel, int firstChannel, int i) {
        const double lastShare = double(i) / h;
        const double firstShare = double(h - i) / h;
        return trunc32(lastChannel * lastShare + firstChannel * firstShare);
    };
    // Draws h + 1 lines, so the band covers one pixel more than the row height.
    for (int32_t i = 0; i <= h; ++i) {
        const int red = blend(qRed(last), qRed(first), i);
        const int green = blend(qGreen(last), qGreen(first), i);
        const int blue = blend(qBlue(last), qBlue(first), i);
        // Each channel is clamped to 0 to 255 before it becomes a colour.
        g.setPen(QColor(qBound(0, red, 255), qBound(0, green, 255), qBound(0, blue, 255)));
        g.drawLine(x, y + i, x2, y + i);
    }
    g.setPen(colour(edge));
    // The top line is drawn again in the edge colour, over the gradient's first line.
    g.drawLine(x, y, x2, y);
}

void SourceList::subDrawIcon(QPainter& g, int32_t indent, const QImage& picture) {
    const int32_t side = mRowheight - 4;
    // The icon square is centred in a row-height box after the indent and margin. With a row
    // height of 20, the side is 16 and the icon sits 2 pixels in from the box on each side.
    const int32_t x = trunc32(indent + mMargin + (mRowheight / 2.0 - side / 2.0));
    const int32_t y = trunc32(mDrowtop + mRowheight / 2.0 - side / 2.0 - mScrolly);
    // Positions are worked out first, but nothing is drawn for a zero-sized square or a null
    // image.
    if (side <= 0 || picture.isNull())
        return;
    g.drawImage(QRect(x, y, side, side), picture, picture.rect());
}

void SourceList::setupForText(QPainter& g) {
    g.setPen(colour(CaptionColour));
    g.setFont(captionFont(false));
}

void SourceList::subDrawText(QPainter& g, int32_t indent, const QString& text, bool selected) {
    setupForText(g);
    // The text starts past a row-height-wide icon box plus 3 pixels, and is elided to the width
    // left before the right margin.
    const int32_t x = indent + mMargin + mRowheight + 3;
    const int textHeight = g.fontMetrics().height();
    const int32_t y = trunc32(mDrowtop + mRowheight / 2.0 + textHeight / 2.0 - 2 - mScrolly);
    const int32_t w = width() - x - mMargin;
    if (!selected) {
        drawString(g, text, x, y, w, true);
        return;
    }
    // A selected row draws its text in bold twice: first in the caption colour (set by
    // setupForText) one pixel lower as a shadow, then in the selected-caption colour on top.
    g.setFont(captionFont(true));
    drawString(g, text, x, y + 1, w, true);
    g.setPen(colour(SelectedCaptionColour));
    drawString(g, text, x, y, w, true);
}

// Fills exactly the pixels that answer a click (those the polygon's IsWithin takes), so the arrow
// drawn and the arrow that reacts are the same shape to the pixel.
void SourceList::fillExactly(QPainter& g, const Polygon& shape, const QColor& fill) {
    for (int y = shape.TopEdge(); y <= shape.BottomEdge(); ++y) {
        int runStart = 0;
        bool inRun = false;
        // Scans one column past the right edge, where inside is forced false, so a run reaching
        // the right edge is still filled.
        for (int x = shape.LeftEdge(); x <= shape.RightEdge() + 1; ++x) {
            const bool inside = x <= shape.RightEdge() && shape.IsWithin(x, y);
            if (inside && !inRun)
                runStart = x;
            else if (!inside && inRun)
                g.fillRect(QRect(runStart, y, x - runStart, 1), fill);
            inRun = inside;
        }
    }
}

void SourceList::subDrawDisclosureArrow(QPainter& g, SourceListRow& row, int32_t indent, bool expanded) {
    const int32_t x = mMargin + indent;
    // y0 is 5 pixels above the row's middle, so the 10-pixel-tall triangle is centred on the row.
    const int32_t y0 = trunc32(mDrowtop + mRowheight / 2.0 - 5 - mScrolly);
    auto arrow = std::make_shared<Polygon>();
    // Expanded: a downward triangle from x - 11 to x - 1. Collapsed: a right-pointing triangle
    // from x - 11 to x - 3. Both lie left of x.
    if (expanded) {
        arrow->AddPoint(x - 11, y0 + 2);
        arrow->AddPoint(x - 1, y0 + 2);
        arrow->AddPoint(x - 6, y0 + 10);
    } else {
        arrow->AddPoint(x - 11, y0);
        arrow->AddPoint(x - 3, y0 + 5);
        arrow->AddPoint(x - 11, y0 + 10);
    }
    fillExactly(g, *arrow, colour(TriangleColour));
    // The polygon is kept on the row; DisclosureClick tests presses against it until the next
    // paint replaces it.
    if (auto* title = dynamic_cast<SourceListTitle*>(&row))
        title->DisclosureArrow = arrow;
    else if (auto* folder = dynamic_cast<SourceListFolder*>(&row))
        folder->DisclosureArrow = arrow;
}

QFont SourceList::captionFont(bool bold) const {
    QFont chosen = QApplication::font();
    const QString name = font();
    // Names are matched without regard to case; any name other than the two system names is taken
    // as a font family.
    if (name.compare(SmallSystemFontName, Qt::CaseInsensitive) == 0)
        chosen = platform::smallSystemFont();
    else if (name.compare(SystemFontName, Qt::CaseInsensitive) != 0)
        chosen.setFamily(name);
    // A text size of 0 or less keeps the chosen font's own size.
    if (mTextsize > 0)
        chosen.setPointSize(mTextsize);
    chosen.setBold(bold);
    return chosen;
}

// ---- Pointer, keys and wheel ----

bool SourceList::inHitBand(int32_t rowTop, int32_t y) const {
    // Both bounds strict: a row's top pixel line belongs to no row.
    return int64_t(rowTop) < y && int64_t(y) < int64_t(rowTop) + mRowheight;
}

SourceListRowPtr SourceList::getRowFromY(const SourceListRows& rows, int32_t y) const {
    // Depth-first in display order, entering only expanded folders and titles, as the paint does;
    // dividers never match.
    for (const SourceListRowPtr& row : rows) {
        if (auto* item = dynamic_cast<SourceListItem*>(row.get())) {
            if (inHitBand(item->rowTop, y))
                return row;
        } else if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) {
            if (inHitBand(folder->rowTop(), y))
                return row;
            if (folder->expanded())
                if (SourceListRowPtr inside = getRowFromY(folder->Rows(), y))
                    return inside;
        } else if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) {
            if (inHitBand(title->rowTop, y))
                return row;
            if (title->expanded())
                if (SourceListRowPtr inside = getRowFromY(title->Rows(), y))
                    return inside;
        }
    }
    return nullptr;
}

bool SourceList::DisclosureClick() {
    // True only when the press lands inside the stored arrow polygon of the row under it; the
    // row's expansion is then toggled.
    const SourceListRowPtr row = getRowFromY(items, mouseDownY);
    if (auto* title = dynamic_cast<SourceListTitle*>(row.get())) {
        if (!title->DisclosureArrow || !title->DisclosureArrow->IsWithin(mouseDownX, mouseDownY))
            return false;
        title->setExpanded(!title->expanded());
        return true;
    }
    if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) {
        if (!folder->DisclosureArrow || !folder->DisclosureArrow->IsWithin(mouseDownX, mouseDownY))
            return false;
        folder->setExpanded(!folder->expanded());
        return true;
    }
    return false;
}

bool SourceList::DoubleClicked(const SourceListRowPtr& row) const {
    // A signed 32-bit tick difference, wrapping as the tick count does.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(platform::ticks()) -
                                              static_cast<uint32_t>(FirstClickTime));
    // Two quick presses on the same row count, including two on empty space, where both rows are
    // null.
    return row == mouseDownOnRow && elapsed < doubleClickTime();
}

bool SourceList::Event_MouseDown(int32_t x, int32_t y) {
    mouseDownX = x;
    mouseDownY = y;
    // A disclosure click returns false, so the matching release is not turned into a selection.
    if (DisclosureClick())
        return false;
    const SourceListRowPtr row = getRowFromY(items, mouseDownY);
    if (DoubleClicked(row)) {
        // On a double press the first press's record is kept; only a folder or item emits a
        // signal.
        const SourceListRowPtr pressed = mouseDownOnRow;
        if (auto* item = dynamic_cast<SourceListItem*>(pressed.get()))
            Q_EMIT ItemDoubleClicked(item);
        else if (auto* folder = dynamic_cast<SourceListFolder*>(pressed.get()))
            Q_EMIT FolderDoubleClicked(folder);
        return true;
    }
    // Starts timing from this press, for the double-press test on the next one.
    FirstClickTime = platform::ticks();
    mouseDownOnRow = row;
    return true;
}

void SourceList::Event_MouseUp(int32_t, int32_t y) {
    const SourceListRowPtr row = getRowFromY(items, y);
    // Selection happens only when the release lands on the row that was pressed; moving off the
    // row cancels it.
    if (row != mouseDownOnRow)
        return;
    const SourceListRowPtr pressed = mouseDownOnRow;
    if (auto* item = dynamic_cast<SourceListItem*>(pressed.get())) {
        item->setSelected(true);
        selectedRow = pressed;
        Q_EMIT ItemSelected(item);
    } else if (auto* folder = dynamic_cast<SourceListFolder*>(pressed.get())) {
        folder->setSelected(true);
        selectedRow = pressed;
        Q_EMIT FolderSelected(folder);
    } else {
        return;
    }
    // Only rows that were selected reach the scroller update; other rows return early.
    if (Scroller)
        Scroller->update();
}

bool SourceList::Event_KeyDown(const QString& key) {
    // Only single characters are handled; keyPressEvent turns the arrow keys into the
    // one-character codes tested below.
    if (key.size() != 1)
        return false;
    auto* folder = dynamic_cast<SourceListFolder*>(selectedRow.get());
    switch (key.at(0).unicode()) {
    case UpArrowKey:
        SelectPriorRow();
        return true;
    case DownArrowKey:
        SelectNextRow();
        return true;
    case LeftArrowKey:
        // Left collapses and right expands only a selected folder; both keys are consumed even
        // when nothing changes.
        if (folder && folder->expanded())
            folder->setExpanded(false);
        return true;
    case RightArrowKey:
        if (folder && !folder->expanded())
            folder->setExpanded(true);
        return true;
    default:
        return false;
    }
}

void SourceList::SelectPriorRow() {
    if (auto* folder = dynamic_cast<SourceListFolder*>(selectedRow.get()))
        selectRowAt(trunc32(folder->rowTop() - mRowheight / 2.0));
    else if (auto* item = dynamic_cast<SourceListItem*>(selectedRow.get()))
        selectRowAt(trunc32(item->rowTop - mRowheight / 2.0));
}

void SourceList::SelectNextRow() {
    if (auto* folder = dynamic_cast<SourceListFolder*>(selectedRow.get()))
        selectRowAt(trunc32(double(folder->rowTop()) + mRowheight + mRowheight / 2.0));
    else if (auto* item = dynamic_cast<SourceListItem*>(selectedRow.get()))
        selectRowAt(trunc32(double(item->rowTop) + mRowheight + mRowheight / 2.0));
}

void SourceList::selectRowAt(int32_t y) {
    // A title, a divider or empty space at that height leaves the selection as it was.
    const SourceListRowPtr row = getRowFromY(items, y);
    if (auto* folder = dynamic_cast<SourceListFolder*>(row.get())) {
        selectedRow = row;
        folder->setSelected(true);
        Q_EMIT FolderSelected(folder);
    } else if (auto* item = dynamic_cast<SourceListItem*>(row.get())) {
        selectedRow = row;
        item->setSelected(true);
        Q_EMIT ItemSelected(item);
    }
}

bool SourceList::Event_MouseWheel(int32_t, int32_t, int32_t, int32_t deltaY) {
    // deltaY is in pixels; positive values move toward later rows.
    if (Scroller && !Scroller->isHidden())
        Scroller->setValue(Scroller->value() + deltaY);
    // Always false, so wheelEvent also ignores the event and Qt may pass it on to the parent.
    return false;
}

std::optional<QRect> SourceList::getDragItemForRow(const SourceListRowPtr& row) const {
    int32_t top = 0;
    if (auto* folder = dynamic_cast<SourceListFolder*>(row.get()))
        top = folder->rowTop();
    else if (auto* item = dynamic_cast<SourceListItem*>(row.get()))
        top = item->rowTop;
    else
        return std::nullopt;
    // Returns the row's band in window coordinates, full list width and one row high; titles and
    // dividers give no rectangle.
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    return QRect(origin.x(), origin.y() + top, width(), mRowheight);
}

void SourceList::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // The handler's answer decides whether the coming release is acted on.
    mPressWantsRelease = Event_MouseDown(at.x(), at.y());
    e->accept();
}

void SourceList::mouseDoubleClickEvent(QMouseEvent* e) {
    // The list times its own double clicks: Qt's second press is just a press.
    mousePressEvent(e);
}

void SourceList::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if (mPressWantsRelease)
        Event_MouseUp(at.x(), at.y());
    // Cleared after each release, so a release with no handled press before it does nothing.
    mPressWantsRelease = false;
    e->accept();
}

void SourceList::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}

void SourceList::keyPressEvent(QKeyEvent* e) {
    QString key = e->text();
    // Arrow keys carry no text in Qt, so each is replaced with the code Event_KeyDown tests for.
    switch (e->key()) {
    case Qt::Key_Left:
        key = QChar(LeftArrowKey);
        break;
    case Qt::Key_Right:
        key = QChar(RightArrowKey);
        break;
    case Qt::Key_Up:
        key = QChar(UpArrowKey);
        break;
    case Qt::Key_Down:
        key = QChar(DownArrowKey);
        break;
    default:
        break;
    }
    if (Event_KeyDown(key))
        e->accept();
    else
        e->ignore();
}

void SourceList::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
}

void SourceList::wheelEvent(QWheelEvent* e) {
    // Pixels where the device reports them; otherwise each notch scrolls the desktop's number of
    // lines, a row each. Positive shows later rows.
    int32_t deltaY = -e->pixelDelta().y();
    int32_t deltaX = -e->pixelDelta().x();
    if (e->pixelDelta().isNull()) {
        // One notch is 120 units. With three scroll lines and 20-pixel rows, a notch is 60 pixels:
        // an upward notch of +120 gives deltaY = -60.
        const double pixelsPerNotch = double(QApplication::wheelScrollLines()) * mRowheight;
        deltaY = trunc32(-e->angleDelta().y() / WheelNotch * pixelsPerNotch);
        deltaX = trunc32(-e->angleDelta().x() / WheelNotch * pixelsPerNotch);
    }
    const QPoint at = e->position().toPoint();
    if (!Event_MouseWheel(at.x(), at.y(), deltaX, deltaY))
        e->ignore();
}
