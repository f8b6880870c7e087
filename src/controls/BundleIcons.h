#pragma once

#include <QPixmap>

// The icons of the sidebar list and of the two toolbars, read from PNG files in the Resources folder.
// Each accessor reads its file the first time it is asked and then returns the same picture for the
// rest of the run. Nine icons have a grey mask (black opaque, white transparent) in a file of their
// name followed by "Mask", which is applied once, when the icon is loaded. A picture that cannot be
// had (no Resources folder, no file, not a picture) is a null pixmap, and the next call tries again.
namespace BundleIcons {

QPixmap folder();    // "folder.png", no mask
QPixmap database1(); // "database.png" with databaseMask
QPixmap servers();
QPixmap scripts();
QPixmap speaker();
QPixmap zoom_in();
QPixmap savefile();
QPixmap help();
QPixmap support();
QPixmap printer();

QPixmap databaseMask();
QPixmap serversMask();
QPixmap scriptsMask();
QPixmap speakerMask();
QPixmap zoom_inMask();
QPixmap savefileMask();
QPixmap helpMask();
QPixmap supportMask();
QPixmap printerMask();

// Empties every slot, as at program start (tests point the Resources folder elsewhere).
void sClearCache();

} // namespace BundleIcons
