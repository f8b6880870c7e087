#include "platform/LimitedTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform {
namespace {
// The characters a key press would insert: its text when every character of it is printable (a
// line end counts as one), else none (shortcuts, deletions, cursor keys). A key with a command
// modifier types nothing, whatever text it carries (Ctrl+A selects all).
qsizetype insertedByKey(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 1;
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    return printable ? text.size() : 0;
}
} // namespace

LimitedTextEdit::LimitedTextEdit(QWidget* parent) : ScriptEdit(parent) {}

// Counted by positions, not by copying the text: the field may hold a long script the program set.
bool LimitedTextEdit::fRoomFor(qsizetype insertedChars) const {
    if (mLimit <= 0)
        return true;
    const QTextCursor selection = textCursor();
    const qsizetype kept =
        document()->characterCount() - 1 - (selection.selectionEnd() - selection.selectionStart());
    return kept + insertedChars <= mLimit;
}

// During a change of the text, input waits its turn and is checked when it comes.
void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    const qsizetype inserted = insertedByKey(event);
    if (!changeUnderWay() && inserted > 0 && !fRoomFor(inserted)) {
        event->accept();
        return;
    }
    ScriptEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!changeUnderWay() && !fRoomFor(event->commitString().size())) {
        event->accept();
        return;
    }
    ScriptEdit::inputMethodEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!changeUnderWay() && source && source->hasText() && !fRoomFor(source->text().size()))
        return;
    ScriptEdit::insertFromMimeData(source);
}

} // namespace platform
