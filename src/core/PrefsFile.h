#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The tagged one-value-per-line files that hold the program's preferences.
namespace PrefsFile {

// A preference file holds a few hundred bytes; a file past this bound is not one.
constexpr qint64 kMaxFileBytes = 64 * 1024;

// The file's lines, whatever their line ends (LF, CRLF or CR); nullopt when it cannot be read. A file
// larger than kMaxFileBytes is damaged: it is not read, and gives no lines.
std::optional<QStringList> readLines(const QString& path);
// Replaces the file with these lines, each ended by the program's line end, through a temporary
// file beside it that takes its name only when complete: the old file stays whole when the new one
// cannot be written (a full disk, say). Throws std::runtime_error naming the file and the reason.
void writeLines(const QString& path, const QStringList& lines);
// "<tag>value</tag>"
QString tagLine(const QString& tag, const QString& value);
// A number as the reader takes it: leading blanks, a sign and the digits that follow; anything
// else reads as 0, a fraction is cut off, and values past the int32 range stop at its ends.
int32_t readNumber(const QString& text);

} // namespace PrefsFile
