/*
 * Reads and writes the preference files as lists of lines: reading is bounded in size and takes
 * any line end, writing replaces the whole file through a temporary file and then restricts it to
 * its owner, and two helpers build a tagged line and read a number leniently.
 */
#include "core/PrefsFile.h"

#include "core/mCodebaseStd.h"
#include "platform/AppFolders.h"
#include "platform/ExportWriter.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>
#include <stdexcept>

namespace PrefsFile {

std::optional<QStringList> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte past the bound tells a file that is too large, whatever it says its size is.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes)
        return QStringList(); // read as a damaged file is: every value unreadable
    const QString text = QString::fromUtf8(bytes);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    // Example: "a\r\nb\n" splits into "a", "b", ""; the empty last part is dropped below. An empty
    // file splits into one empty part, so it reads as no lines.
    QStringList lines = text.split(lineEnd);
    // The last line end closes the last line; it does not open an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    // Each line, the last one too, ends with the line end; the reader drops the empty part this
    // leaves.
    for (const QString& line : lines)
        bytes += (line + mCodebaseStd::EndOfLine).toUtf8();
    const platform::SaveResult saved =
        platform::saveThroughTemporaryFile(path, [&bytes](QIODevice& out, QString& reason) {
            if (out.write(bytes) == bytes.size())
                return true;
            reason = out.errorString();
            return false;
        });
    if (!saved.ok)
        throw std::runtime_error(
            ("The file " + path + " could not be written: " + saved.reason).toStdString());
    // Reached only after a successful save, since a failed one throws first.
    platform::restrictToOwner(path);
}

QString tagLine(const QString& tag, const QString& value) {
    return "<" + tag + ">" + value + "</" + tag + ">";
}

int32_t readNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Stops once past int32's max + 1, the size of its minimum, so long digit runs cannot
        // overflow int64 and "-2147483648" still reads exactly; "99999999999" stops early and is
        // clamped to the max.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

} // namespace PrefsFile
