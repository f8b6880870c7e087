#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QTextEdit;

// The query editor's keyword highlighting.
namespace mSyntaxControl {

// Reads the keywords file (one keyword per line) from the program folder. A missing or unreadable
// file shows its message and asks the program to quit.
void LoadKeywordsFromFile(const QString& fileName);

// The keyword list in force.
const QStringList& fKeywords();
void SETpKeywords(const QStringList& keywords);

extern const QString kKeywordsErrorText;

// One highlighting pass over the editor, meant to run at every change of its text. Keywords that
// stand as words outside quotes get upper case (caps), bold and colourValue (colour); the rest of the
// text is plain. A keyword counts only once a character follows it, so the word being typed is left
// alone. Bold and colour are display formats kept out of the undo history; upper-casing is text and
// joins the undo step of the edit that caused it. Afterwards nothing is selected and the insertion
// point stands where the selection started. A call made while a pass runs (the pass's own edits
// change the text) does nothing. On a long script, lines out of sight whose marks or case change are
// finished on the next turns of the event loop.
void ChangeText(QTextEdit* field, bool caps, bool bold, bool colour, const QColor& colourValue);

} // namespace mSyntaxControl
