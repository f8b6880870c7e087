/*
 * Holds an item row's caption, icon, tag and selection, with a weak link to the title or folder
 * that holds it. Visibility, depth and selection follow SourceListRowRules, and most setters ask
 * the whole list to repaint.
 */
#include "controls/SourceListItem.h"

#include "controls/SourceList.h"
#include "controls/SourceListRowRules.h"

using SourceListRowRules::repaint;

SourceList* SourceListItem::container() const {
    return mContainer;
}

void SourceListItem::setContainer(SourceList* list) {
    SourceListRowRules::assignContainer(mContainer, list, visible());
}

QImage SourceListItem::icon() const {
    // The list's default item icon is used only when the item has no picture of its own and its
    // list is still alive.
    if (!mIcon.isNull() || !mContainer)
        return mIcon;
    return mContainer->defaultItemIcon();
}

void SourceListItem::setIcon(const QImage& icon) {
    mIcon = icon;
    if (visible())
        repaint(mContainer, false);
}

SourceListRowPtr SourceListItem::parent() const {
    return mParent.lock();
}

void SourceListItem::setParent(const SourceListRowPtr& parent) {
    mParent = parent;
    repaint(mContainer, false);
}

QVariant SourceListItem::rowTag() const {
    return mRowtag;
}

void SourceListItem::setRowTag(const QVariant& tag) {
    mRowtag = tag;
}

QString SourceListItem::text() const {
    return mText;
}

void SourceListItem::setText(const QString& text) {
    mText = text;
    repaint(mContainer, false);
}

bool SourceListItem::visible() const {
    return SourceListRowRules::visibleUnder(parent());
}

void SourceListItem::setVisible(bool visible) {
    mVisible = visible;
}

bool SourceListItem::selected() const {
    return mSelected;
}

void SourceListItem::setSelected(bool selected) {
    // Passes the public rowTop, which the last paint set (or -1 when the row was not drawn), so
    // that a newly selected item can be scrolled into view.
    SourceListRowRules::assignSelected(mContainer, mSelected, selected, rowTop);
}

int32_t SourceListItem::indentLevel() const {
    // A top-level item is at depth 0, one less than a top-level folder.
    return SourceListRowRules::indentLevelUnder(parent(), 0);
}

void SourceListItem::setIndentLevel(int32_t) {}
