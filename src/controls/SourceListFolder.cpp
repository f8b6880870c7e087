/*
 * Holds a folder row's caption, icon, tag, open state, selection and children, and asks the owning
 * list to repaint after most changes, since the list lays out and draws every row itself on each
 * paint. Visibility, indent depth and selection come from SourceListRowRules, which walk up the
 * chain of parents. The parent is held weakly, so the list or row that holds the folder keeps it
 * alive while the folder only names it. A folder must already be owned by a shared_ptr when it
 * takes children, or they get no parent and count as top-level rows.
 */
#include "controls/SourceListFolder.h"

#include "controls/Polygon.h"
#include "controls/SourceList.h"
#include "controls/SourceListItem.h"
#include "controls/SourceListRowRules.h"
#include "platform/Titlecase.h"

using SourceListRowRules::repaint;

// The triangle starts as an empty polygon for the list's paint to fill in; the caption is
// title-cased here but not in setText.
SourceListFolder::SourceListFolder(SourceList* list, const QString& text, const QImage& icon,
                                   const QVariant& tag)
    : DisclosureArrow(std::make_shared<Polygon>()) {
    setContainer(list);
    mText = platform::titlecase(text);
    mIcon = icon;
    mRowtag = tag;
}

void SourceListFolder::AddFolder(const std::shared_ptr<SourceListFolder>& folder) {
    // weak_from_this() is empty unless a shared_ptr already owns this folder, in which case the
    // new child is left with a null parent.
    if (folder)
        folder->setParent(weak_from_this().lock());
    items.push_back(folder);
    repaint(mContainer, false);
}

void SourceListFolder::AddItem(const QString& text, const QImage& icon, const QVariant& tag) {
    auto item = std::make_shared<SourceListItem>();
    item->setContainer(mContainer);
    item->setParent(weak_from_this().lock());
    item->setText(platform::titlecase(text));
    item->setIcon(icon);
    item->setRowTag(tag);
    items.push_back(item);
    repaint(mContainer, false);
}

SourceListRowPtr SourceListFolder::Child(int32_t i) const {
    // Negative or past-the-end indexes give null instead of reading outside the vector.
    if (i < 0 || i >= ListCount())
        return nullptr;
    return items[static_cast<size_t>(i)];
}

void SourceListFolder::InsertFolder(const QString&, int32_t, int32_t, bool) {}

void SourceListFolder::InsertItem(const QString&, int32_t, const QImage&, const QVariant&) {}

int32_t SourceListFolder::ListCount() const {
    return static_cast<int32_t>(items.size());
}

SourceListRows& SourceListFolder::Rows() {
    return items;
}

SourceList* SourceListFolder::container() const {
    return mContainer;
}

void SourceListFolder::setContainer(SourceList* list) {
    SourceListRowRules::assignContainer(mContainer, list, visible());
}

QString SourceListFolder::text() const {
    return mText;
}

void SourceListFolder::setText(const QString& text) {
    mText = text;
    if (visible())
        repaint(mContainer, false);
}

QImage SourceListFolder::icon() const {
    // The folder's own picture wins, and with no live list to ask the null picture is returned as
    // it is.
    if (!mIcon.isNull() || !mContainer)
        return mIcon;
    return mContainer->defaultFolderIcon();
}

void SourceListFolder::setIcon(const QImage& icon) {
    mIcon = icon;
    if (visible())
        repaint(mContainer, false);
}

QVariant SourceListFolder::rowTag() const {
    return mRowtag;
}

void SourceListFolder::setRowTag(const QVariant& tag) {
    mRowtag = tag;
}

bool SourceListFolder::expanded() const {
    return mExpanded;
}

void SourceListFolder::setExpanded(bool expanded) {
    // Repaints even when the state does not change; opening or closing decides whether the
    // children are laid out at all.
    mExpanded = expanded;
    repaint(mContainer, false);
}

bool SourceListFolder::visible() const {
    return SourceListRowRules::visibleUnder(parent());
}

void SourceListFolder::setVisible(bool visible) {
    mVisible = visible;
}

SourceListRowPtr SourceListFolder::parent() const {
    return mParent.lock();
}

void SourceListFolder::setParent(const SourceListRowPtr& parent) {
    mParent = parent;
    repaint(mContainer, false);
}

bool SourceListFolder::selected() const {
    return mSelected;
}

void SourceListFolder::setSelected(bool selected) {
    SourceListRowRules::assignSelected(mContainer, mSelected, selected, mRowtop);
}

int32_t SourceListFolder::indentLevel() const {
    // A top-level folder is depth 1, one step in from a top-level item; a folder under a title is
    // also 1, and an item inside that folder is 2.
    return SourceListRowRules::indentLevelUnder(parent(), 1);
}

void SourceListFolder::setIndentLevel(int32_t) {}

int32_t SourceListFolder::rowTop() const {
    return mRowtop;
}

void SourceListFolder::setRowTop(int32_t top) {
    mRowtop = top;
}
