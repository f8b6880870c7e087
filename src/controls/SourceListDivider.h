#pragma once

#include "controls/SourceListRow.h"

#include <cstdint>

// A separator line between rows. Made by the list's AddDivider.
class SourceListDivider : public SourceListRow {
  public:
    SourceListDivider() = default;

    // Reset to -1 by every paint of the list; nothing reads it.
    int32_t rowTop = 0;
};
