/*
 * Behaviour shared by folder and item rows: visibility and depth worked out from the parent chain,
 * selection with scrolling into view, and repaint requests to the owning list.
 */
#include "controls/SourceListRowRules.h"

#include "controls/SourceList.h"
#include "controls/SourceListFolder.h"
#include "controls/SourceListScroller.h"
#include "controls/SourceListTitle.h"

namespace SourceListRowRules {

bool visibleUnder(const SourceListRowPtr& parent) {
    if (!parent)
        return true;
    if (auto* title = dynamic_cast<SourceListTitle*>(parent.get()))
        return title->expanded();
    // A folder shows its children only when it is open and is itself shown, so the check recurses
    // up the chain until it reaches a title or the top level.
    if (auto* folder = dynamic_cast<SourceListFolder*>(parent.get()))
        return folder->expanded() && folder->visible();
    return false;
}

int indentLevelUnder(const SourceListRowPtr& parent, int atTopLevel) {
    if (!parent)
        return atTopLevel;
    if (dynamic_cast<SourceListTitle*>(parent.get()))
        return 1;
    if (auto* folder = dynamic_cast<SourceListFolder*>(parent.get()))
        return folder->indentLevel() + 1;
    return 0;
}

void assignSelected(SourceList* list, bool& stored, bool value, int32_t rowTop) {
    if (value == stored)
        return;
    // Selecting first clears every folder and item, so the new row is left as the only one
    // selected.
    if (value && list)
        list->DeselectAll();
    stored = value;
    // Both tests read the row's top as the last paint left it, although the first one repaints.
    if (value && list && list->Scroller) {
        SourceListScroller* scroller = list->Scroller;
        // If the row's bottom is below the list, scroll down by the overshoot: top 190, row 20 and
        // list 200 give 210 > 200, so 10 is added. The int64_t cast keeps the sum from
        // overflowing.
        if (int64_t(rowTop) + list->rowHeight() > list->height())
            scroller->setValue(scroller->value() + rowTop - list->height() + list->rowHeight());
        if (rowTop < 0)
            scroller->setValue(scroller->value() + rowTop);
    }
    if (list && !list->refreshing)
        list->Refresh(false);
}

void assignContainer(QPointer<SourceList>& stored, SourceList* list, bool visible) {
    // The old list is kept so that it can repaint after it loses the row.
    const QPointer<SourceList> before = stored;
    stored = list;
    if (visible && before)
        before->Refresh(false);
    if (visible && list)
        list->Refresh(false);
}

void repaint(SourceList* list, bool erase) {
    if (list)
        list->Refresh(erase);
}

} // namespace SourceListRowRules
