#pragma once

#include <QPixmap>
#include <QString>

// Pictures that ship with the program, read from the Resources folder (platform::resourcesFolder).
namespace platform {

// The picture in the Resources file of that name; a null pixmap when there is no Resources folder,
// no such file, or the file is not a readable picture. Never shows a message.
QPixmap readResourcePicture(const QString& fileName);

// Runs forget once, before the application object takes the window system down, so that pictures
// kept for the whole run are released while that is still safe.
void releaseBeforeExit(void (*forget)());

} // namespace platform
