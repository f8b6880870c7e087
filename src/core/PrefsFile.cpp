#include "core/PrefsFile.h"

#include "core/mCodebaseStd.h"
#include "platform/AppFolders.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <limits>
#include <stdexcept>

namespace PrefsFile {

std::optional<QStringList> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // The last line end closes the last line; it does not open an empty one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeLines(const QString& path, const QStringList& lines) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error(
            ("The file " + path + " could not be written: " + file.errorString()).toStdString());
    for (const QString& line : lines)
        file.write((line + mCodebaseStd::EndOfLine).toUtf8());
    if (!file.commit())
        throw std::runtime_error(
            ("The file " + path + " could not be written: " + file.errorString()).toStdString());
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
