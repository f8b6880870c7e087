#pragma once

#include <cstdint>

// A window's placement as the local store and the main window's placement file keep it: the
// content's size, the frame's position and the transparency in percent.
struct StoredPlacement {
    int32_t height = 0;
    int32_t width = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t transparency = 0;
    bool operator==(const StoredPlacement&) const = default;
};
