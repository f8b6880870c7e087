/*
 * Narrows a 64-bit value to int only after checking it against both int bounds.
 */
#include "platform/IntRange.h"

#include <limits>

namespace platform {

std::optional<int> fIntIfFits(qint64 value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace platform
