#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

namespace testsupport {

// Writes a picture of one colour, in the format its file name's ending gives; false when it could
// not be written.
bool writePicture(const QString& path, const QSize& size, const QColor& colour);

// Puts at `path` what no picture can be read from: a file of these bytes, or a folder.
bool writeUnreadablePicture(const QString& path, const QByteArray& content, bool asFolder);

// The data rows ("content", "asFolder") of the unreadable kinds: an empty file, a text, a picture
// cut off after its first bytes, and a folder of the picture's name.
void addUnreadablePictureRows(const QByteArray& text, const QByteArray& cutOffPicture);

// A picture shipped beside the test program, in its Resources folder.
QString shippedPicture(const QString& name);

} // namespace testsupport
