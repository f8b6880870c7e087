#pragma once

#include "controls/SourceListRow.h"

#include <QPointer>

#include <cstdint>

class SourceList;

// The rules that folders and items share: how the rows above them decide their visibility and
// indentation, how a selection spreads through the list, and how they ask their list to repaint.
namespace SourceListRowRules {

// Whether a row under this parent is shown: every title and folder above it open.
bool visibleUnder(const SourceListRowPtr& parent);
// The nesting level of a row under this parent; atTopLevel is its level without a parent.
int indentLevelUnder(const SourceListRowPtr& parent, int atTopLevel);
// Assigns a folder's or item's selected flag: clears the others, scrolls the row into view through
// the list's scroller and repaints, as a selection does.
void assignSelected(SourceList* list, bool& stored, bool value, int32_t rowTop);
// Moves a row to another list, repainting the old and the new list when the row is shown.
void assignContainer(QPointer<SourceList>& stored, SourceList* list, bool visible);
// The list's Refresh; a row without a list has nothing to repaint.
void repaint(SourceList* list, bool erase);

} // namespace SourceListRowRules
