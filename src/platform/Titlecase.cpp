/*
 * Upper-cases the first letter of each word and lower-cases the rest, so "READ-only" becomes
 * "Read-Only" and "o'clock" becomes "O'clock".
 */
#include "platform/Titlecase.h"

namespace platform {

namespace {

bool continuesWord(QChar c) {
    // Apostrophes, both straight and curly, count as part of a word.
    return c.isLetterOrNumber() || c == u'\'' || c == QChar(0x2019);
}

} // namespace

QString titlecase(const QString& text) {
    QString result = text;
    bool inWord = false;
    for (QChar& c : result) {
        if (c.isLetter())
            c = inWord ? c.toLower() : c.toUpper();
        // Judged on the converted character, so a hyphen or space ends the word and the next
        // letter is upper-cased.
        inWord = continuesWord(c);
    }
    return result;
}

} // namespace platform
