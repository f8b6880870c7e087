#pragma once

#include <QtGlobal>

#include <optional>

// Sizes and positions are 64-bit here, while SQLite and parts of Qt count in int. A value passed
// on to such a call goes through this check, so that a 3 GiB text is refused instead of reaching
// the call as a small or negative length.
namespace platform {

// The value as an int when it fits, else nothing.
std::optional<int> fIntIfFits(qint64 value);

} // namespace platform
