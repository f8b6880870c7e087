#include "platform/ScriptEdit.h"

#include <QMimeData>
#include <QTextCursor>

namespace platform {

ScriptEdit::ScriptEdit(QWidget* parent) : QPlainTextEdit(parent) {}

// As the framework's paste: nothing pasted leaves the selection alone, and the pasted text takes the
// format at the insertion point. The edit block keeps a one-line paste from merging with the typing
// next to it in the undo history.
void ScriptEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly())
        return;
    const QString text = source->text();
    if (!text.isEmpty()) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
    ensureCursorVisible();
}

} // namespace platform
