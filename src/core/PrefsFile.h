#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The tagged one-value-per-line files that hold the program's preferences.
namespace PrefsFile {

// The file's lines, whatever their line ends (LF, CRLF or CR); nullopt when it cannot be read.
std::optional<QStringList> readLines(const QString& path);
// Replaces the file with these lines, each ended by the program's line end. The old file stays
// whole until the new one is complete. Throws std::runtime_error when it cannot be written.
void writeLines(const QString& path, const QStringList& lines);
// "<tag>value</tag>"
QString tagLine(const QString& tag, const QString& value);
// A number as the reader takes it: leading blanks, a sign and the digits that follow; anything
// else reads as 0, a fraction is cut off, and values past the int32 range stop at its ends.
int32_t readNumber(const QString& text);

} // namespace PrefsFile
