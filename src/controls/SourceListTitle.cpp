/*
 * A heading row that holds its child rows in the order they are added and repaints its list, with
 * erase, after each Add, each setter and its first constructor. Items added here get the title's
 * list and the title as parent; folders get only the parent. As a QPointer, mContainer turns null
 * when the list is destroyed, and repaint then has nothing to do.
 */
#include "controls/SourceListTitle.h"

#include "controls/Polygon.h"
#include "controls/SourceList.h"
#include "controls/SourceListFolder.h"
#include "controls/SourceListItem.h"
#include "controls/SourceListRowRules.h"

using SourceListRowRules::repaint;

SourceListTitle::SourceListTitle(SourceList* list, const QString& text, bool expandable)
    : mContainer(list), mText(text), mExpandable(expandable) {
    repaint(mContainer, true);
}

// Both arguments are ignored: mContainer stays null, so this title repaints nothing until
// setContainer gives it a list.
SourceListTitle::SourceListTitle(SourceList*, const QFileInfo&) {}

void SourceListTitle::AddItem(const QString& text, const QImage& icon, const QVariant& tag) {
    auto item = std::make_shared<SourceListItem>();
    item->setContainer(mContainer);
    // weak_from_this needs the title to be owned by a shared_ptr; otherwise lock yields an empty
    // pointer and the item gets no parent.
    item->setParent(weak_from_this().lock());
    item->setText(text);
    item->setIcon(icon);
    item->setRowTag(tag);
    items.push_back(item);
    repaint(mContainer, true);
}

void SourceListTitle::AddFolder(const std::shared_ptr<SourceListFolder>& folder) {
    if (folder)
        folder->setParent(weak_from_this().lock());
    // A null folder is still stored, so ListCount counts it and Child returns it as null.
    items.push_back(folder);
    repaint(mContainer, true);
}

void SourceListTitle::InsertItem(const QString&, int32_t, const QImage&, const QVariant&) {}

void SourceListTitle::InsertFolder(const QString&, int32_t, int32_t, bool) {}

int32_t SourceListTitle::ListCount() const {
    return static_cast<int32_t>(items.size());
}

SourceListRowPtr SourceListTitle::Child(int32_t i) const {
    if (i < 0 || i >= ListCount())
        return nullptr;
    return items[static_cast<size_t>(i)];
}

SourceListRows& SourceListTitle::Rows() {
    return items;
}

SourceList* SourceListTitle::container() const {
    return mContainer;
}

void SourceListTitle::setContainer(SourceList* list) {
    mContainer = list;
    repaint(mContainer, true);
}

QString SourceListTitle::text() const {
    return mText;
}

void SourceListTitle::setText(const QString& text) {
    mText = text;
    repaint(mContainer, true);
}

bool SourceListTitle::expandable() const {
    return mExpandable;
}

void SourceListTitle::setExpandable(bool expandable) {
    mExpandable = expandable;
    repaint(mContainer, true);
}

bool SourceListTitle::expanded() const {
    return !mExpandable || mExpanded;
}

void SourceListTitle::setExpanded(bool expanded) {
    mExpanded = expanded;
    repaint(mContainer, true);
}
