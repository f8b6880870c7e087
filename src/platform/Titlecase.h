#pragma once

#include <QString>

namespace platform {

// Each word's first letter in upper case and its other letters in lower case. A word is a run of
// letters, digits and apostrophes, so "9i" and "o'clock" stay one word and "read-only" is two.
QString titlecase(const QString& text);

} // namespace platform
