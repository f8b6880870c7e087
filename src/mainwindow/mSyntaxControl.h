#pragma once

#include <QString>
#include <QStringList>

// The query editor's keyword highlighting.
namespace mSyntaxControl {

// Reads the keywords file (one keyword per line) from the program folder. A missing or unreadable
// file shows its message and asks the program to quit.
void LoadKeywordsFromFile(const QString& fileName);

// The keyword list in force.
const QStringList& fKeywords();
void SETpKeywords(const QStringList& keywords);

extern const QString kKeywordsErrorText;

} // namespace mSyntaxControl
