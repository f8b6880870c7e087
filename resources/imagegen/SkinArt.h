#pragma once

#include <QString>

// The pill button's twelve skin pictures: left end, stretchable middle and right ends for the normal
// and the pressed look, the right ends that carry the menu mark, and the three masks that give the
// face its rounded outline.
namespace skinart {

// The button is this high; each end section is this wide, so the two ends meet when the button is at
// its narrowest (the middle then has no width left).
constexpr int kHeight = 18;
constexpr int kEndWidth = 8;
// The right end of a button with a menu also carries the menu mark, so it reaches over the middle.
constexpr int kMenuEndWidth = 20;

void writeSkins(const QString& folder);

} // namespace skinart
