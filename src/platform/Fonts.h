#pragma once

#include <QFont>

// The desktop's two named fonts the windows are designed with.
namespace platform {

// "System": the application font.
QFont systemFont();
// "SmallSystem": the application font at 11/13 of its size, and never below 7 points.
QFont smallSystemFont();

} // namespace platform
