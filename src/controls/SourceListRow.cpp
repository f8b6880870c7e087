/*
 * Gives the row base class its out-of-line virtual destructor.
 */
#include "controls/SourceListRow.h"

SourceListRow::~SourceListRow() = default;
