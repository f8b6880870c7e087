#include "core/StringUtils.h"

#include <QStringView>

namespace StringUtils {
namespace {
QString mControlChars;

// Walks the source by whole characters (surrogate pairs kept together) and puts `replacement` in
// place of each character of the set.
QString filter(const QString& source, const QString& characters, QStringView replacement) {
    if (source.toUtf8().size() < 2)
        return source;
    QString kept;
    kept.reserve(source.size());
    for (qsizetype i = 0; i < source.size();) {
        const qsizetype length = source.at(i).isHighSurrogate() && i + 1 < source.size() ? 2 : 1;
        const QStringView character = QStringView(source).mid(i, length);
        if (characters.contains(character))
            kept += replacement;
        else
            kept += character;
        i += length;
    }
    return kept;
}
} // namespace

QString Remove(const QString& source, const QString& characters) {
    return filter(source, characters, {});
}

QString ReplaceWithBlanks(const QString& source, const QString& characters) {
    return filter(source, characters, u" ");
}

QString ControlCharacters() {
    if (mControlChars.isEmpty()) {
        for (char16_t code = 0; code < 32; ++code)
            mControlChars += QChar(code);
    }
    return mControlChars;
}

} // namespace StringUtils
