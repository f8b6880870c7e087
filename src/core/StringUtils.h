#pragma once

#include <QString>

// Character-set filters for texts.
namespace StringUtils {

// The source without the characters that occur in `characters`. A source shorter than two bytes is
// returned as it is, so that a single character is never emptied.
QString Remove(const QString& source, const QString& characters);
// As Remove, but each such character becomes a blank, so that words on either side stay apart.
QString ReplaceWithBlanks(const QString& source, const QString& characters);
// The 32 control characters, codes 0 to 31 in ascending order (127 is not among them).
QString ControlCharacters();

} // namespace StringUtils
