#include "platform/ScriptEdit.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace platform {
namespace {

qsizetype longestLineOf(const QString& text) {
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(u'\n'); end >= 0; start = end + 1, end = text.indexOf(u'\n', start))
        longest = std::max(longest, end - start);
    return std::max(longest, text.size() - start);
}

bool isLong(const QTextBlock& block) {
    return block.length() - 1 > ScriptEdit::kLongLine;
}

} // namespace

ScriptEdit::ScriptEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // The document reports a change before it lays the changed lines out, so the wrapping and the
    // kept layouts are in place for that layout.
    connect(document(), &QTextDocument::contentsChange, this, &ScriptEdit::contentsChange);
    mRecheck.setSingleShot(true);
    mRecheck.setInterval(0);
    connect(&mRecheck, &QTimer::timeout, this, [this] { wrapAtTheEdge(holdsLongLine()); });
}

// As the framework's paste: nothing pasted leaves the selection alone, and the pasted text takes the
// format at the insertion point. The edit block keeps a one-line paste from merging with the typing
// next to it in the undo history.
void ScriptEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly())
        return;
    const QString text = source->text();
    if (!text.isEmpty()) {
        QTextCursor cursor = textCursor();
        // The wrapping changes before the text does: changed while the text changes, it would lay the
        // line out twice.
        const QTextBlock line = cursor.block();
        if (line.length() - 1 - cursor.selectedText().size() + longestLineOf(text) > kLongLine)
            wrapAtTheEdge(true);
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
    ensureCursorVisible();
}

void ScriptEdit::contentsChange(int from, int /*removed*/, int added) {
    const QTextBlock last = document()->findBlock(from + added);
    bool longLine = false;
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        if (isLong(block)) {
            block.layout()->setCacheEnabled(true);
            longLine = true;
        }
        if (block == last)
            break;
    }
    // A change elsewhere may have taken out, or broken up, the long line.
    if (longLine)
        wrapAtTheEdge(true);
    else if (wordWrapMode() == QTextOption::WrapAnywhere)
        mRecheck.start();
}

void ScriptEdit::wrapAtTheEdge(bool atTheEdge) {
    const QTextOption::WrapMode mode =
        atTheEdge ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

bool ScriptEdit::holdsLongLine() const {
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (isLong(block))
            return true;
    }
    return false;
}

} // namespace platform
