#pragma once

#include <QPixmap>

// The pill button's twelve skin pictures, each read from its JPEG file in the Resources folder the
// first time it is asked for and kept for the rest of the run. A picture that cannot be had (no
// Resources folder, no file, not a picture) is a null pixmap, and the next call tries again.
namespace PillSkins {

QPixmap popnormleft();         // "pop-norm-left.jpg": left end, normal look
QPixmap popnormmid();          // "pop-norm-mid.jpg": middle, normal look (stretched)
QPixmap popnormright();        // "pop-norm-right.jpg": right end, normal look, enabled, with menu
QPixmap popnormrightnomenu();  // "pop-norm-right-nomenu.jpg": right end, normal look, no menu
QPixmap popclickleft();        // "pop-click-left.jpg": left end, pressed look
QPixmap popclickmid();         // "pop-click-mid.jpg": middle, pressed look (stretched)
QPixmap popclickright();       // "pop-click-right.jpg": right end, pressed look, with menu
QPixmap popclickrightnomenu(); // "pop-click-right-nomenu.jpg": right end, pressed look, no menu
QPixmap popdisright();         // "pop-dis-right.jpg": right end of a disabled button with a menu
QPixmap mask_left();           // "mask_left.jpg": mask of the left end
QPixmap mask_mid();            // "mask_mid.jpg": mask of the middle
QPixmap mask_right();          // "mask_right.jpg": mask of every right end

// Empties every slot, as at program start (tests point the Resources folder elsewhere).
void sClearCache();

} // namespace PillSkins
