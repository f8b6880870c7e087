#include "platform/ScriptEdit.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QScopedValueRollback>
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
    // A timer, not queued calls: the window answers what reached it (input, painting, the desktop's
    // questions) before each turn of a paste, whereas queued calls would go first.
    mPasteTurns.setSingleShot(true);
    connect(&mPasteTurns, &QTimer::timeout, this, &ScriptEdit::pasteTurn);
}

// As the framework's paste: nothing pasted leaves the selection alone, and the pasted text takes the
// format at the insertion point.
void ScriptEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly())
        return;
    finishPaste();
    QString text = source->text();
    // The wrapping changes before the text does: changed while the text changes, it would lay the
    // line out twice.
    const QTextCursor at = textCursor();
    if (at.block().length() - 1 - (at.selectionEnd() - at.selectionStart()) + longestLineOf(text) > kLongLine)
        wrapAtTheEdge(true);
    if (text.size() < kPasteInTurns) {
        insertPaste(text);
        return;
    }
    mPaste = Paste{std::move(text), 0, at, false};
    // The text shows once it is all in, at its end, as a paste in one go would show it.
    viewport()->setUpdatesEnabled(false);
    QCoreApplication::instance()->installEventFilter(this);
    // Not due at once, so that what reached the window during the clipboard's transfer is answered
    // before the first turn too.
    mPasteTurns.start(1);
}

// The edit block keeps a one-line paste from merging with the typing next to it in the undo history.
void ScriptEdit::insertPaste(const QString& text) {
    if (!text.isEmpty()) {
        QTextCursor cursor = textCursor();
        cursor.beginEditBlock();
        cursor.insertText(text);
        cursor.endEditBlock();
        setTextCursor(cursor);
    }
    ensureCursorVisible();
}

void ScriptEdit::pasteTurn() {
    if (!mPaste)
        return;
    QElapsedTimer turn;
    turn.start();
    pastePieces(&turn);
    if (mPaste)
        mPasteTurns.start(0);
}

void ScriptEdit::finishPaste() {
    while (mPaste)
        pastePieces(nullptr);
}

// Pieces end after a line end, so that no piece alone is typed text within a line, which the
// highlighting would treat as typing; a text without "\n" goes in whole. The turn's pieces form one
// edit block, the later turns' join the first's, so that one undo takes back the whole paste.
void ScriptEdit::pastePieces(const QElapsedTimer* turn) {
    constexpr qsizetype kPiece = 8192;
    constexpr qint64 kTurnMs = 5;
    const QScopedValueRollback<bool> inserting(mInserting, true);
    Paste& paste = *mPaste;
    if (paste.begun)
        paste.cursor.joinPreviousEditBlock();
    else
        paste.cursor.beginEditBlock();
    paste.begun = true;
    do {
        const qsizetype lineEnd = paste.text.indexOf(u'\n', paste.done + kPiece);
        const qsizetype end = lineEnd < 0 ? paste.text.size() : lineEnd + 1;
        paste.cursor.insertText(paste.text.mid(paste.done, end - paste.done));
        paste.done = end;
    } while (paste.done < paste.text.size() && !(turn && turn->elapsed() >= kTurnMs));
    paste.cursor.endEditBlock();
    if (paste.done < paste.text.size())
        return;
    const QTextCursor end = paste.cursor;
    mPaste.reset();
    QCoreApplication::instance()->removeEventFilter(this);
    setTextCursor(end);
    ensureCursorVisible();
    viewport()->setUpdatesEnabled(true);
}

bool ScriptEdit::pasteUnderWay() const {
    return mPaste.has_value();
}

bool ScriptEdit::eventFilter(QObject* watched, QEvent* event) {
    if (mInserting)
        return QPlainTextEdit::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::Close:
    case QEvent::FocusOut:
        finishPaste();
        break;
    default:
        break;
    }
    return QPlainTextEdit::eventFilter(watched, event);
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
