#pragma once

// The desktop's nearest form of a badge on the program's dock icon: a mark drawn on the window icon
// while a message box waits for the user.
namespace platform {

enum class Badge { None, Note, Caution };

// Draws the badge over the current icon, its top left corner at (x, y) of the icon's picture.
void drawBadge(Badge badge, int x, int y);
// Puts the program's normal icon back.
void resetBadge();
// The badge showing now; tests read it.
Badge currentBadge();

} // namespace platform
