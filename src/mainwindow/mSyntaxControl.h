#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QPlainTextEdit;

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
// stand as words outside quotes get bold and colourValue (bold, colour); those of them that are
// plain SQL, outside string literals, quoted names and comments, get upper case (caps). The rest of
// the text is unmarked. A keyword counts only once a character follows it, so the word being typed
// is left alone. Bold and colour are display marks, kept out of the text, its formats and the undo
// history; upper-casing is text and joins the undo step of the edit that caused it, and it never
// changes the formats of the text (a font or size given to a word stays). While a redo step is
// kept, upper-casing waits for the next edit, so that the redo step is not lost. Undo and redo of a
// step put the insertion point where they would for the user's edit alone. Afterwards nothing is
// selected and the insertion point stands where the selection started. A call made while a pass
// runs (the pass's own edits change the text) does nothing.
// The pass looks at what changed since the last one; lines out of sight are finished on the next
// turns of the event loop, a little at a time.
void ChangeText(QPlainTextEdit* field, bool caps, bool bold, bool colour, const QColor& colourValue);

} // namespace mSyntaxControl
