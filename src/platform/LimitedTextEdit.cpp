#include "platform/LimitedTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace platform {
namespace {
// The characters a key press would insert: its text when every character of it is printable (a
// line end counts as one), else none (shortcuts, deletions, cursor keys).
qsizetype insertedByKey(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return 1;
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    return printable ? text.size() : 0;
}
} // namespace

LimitedTextEdit::LimitedTextEdit(QWidget* parent) : QTextEdit(parent) {}

bool LimitedTextEdit::fRoomFor(qsizetype insertedChars) const {
    if (mLimit <= 0)
        return true;
    const qsizetype kept = toPlainText().size() - textCursor().selectedText().size();
    return kept + insertedChars <= mLimit;
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event) {
    const qsizetype inserted = insertedByKey(event);
    if (inserted > 0 && !fRoomFor(inserted)) {
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!fRoomFor(event->commitString().size())) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText() && !fRoomFor(source->text().size()))
        return;
    QTextEdit::insertFromMimeData(source);
}

} // namespace platform
