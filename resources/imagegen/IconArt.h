#pragma once

#include <QString>

// The program's icons: the two sidebar icons (16 pixels, drawn into 16-pixel rows) and the toolbar
// icons (32 pixels), each but the folder with its grey mask.
namespace iconart {

constexpr int kSidebarSize = 16;
constexpr int kToolbarSize = 32;

void writeIcons(const QString& folder);

} // namespace iconart
