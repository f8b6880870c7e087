#include "platform/ScriptEdit.h"

#include "platform/DesktopClipboard.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace platform {
namespace {

// A turn's share of a change over turns.
constexpr qint64 kTurnMs = 5;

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

qsizetype selectedLength(const QTextCursor& cursor) {
    return cursor.selectionEnd() - cursor.selectionStart();
}

// The text a key puts in place of the selection: a line end, or printable text typed without a
// command modifier; empty for every other key.
QString typedBy(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QStringLiteral("\n");
    const QString text = event->text();
    const bool printable =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    return printable ? text : QString();
}

} // namespace

ScriptEdit::ScriptEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    // The document reports a change before it lays the changed lines out, so the wrapping and the
    // kept layouts are in place for that layout.
    connect(document(), &QTextDocument::contentsChange, this, &ScriptEdit::contentsChange);
    mRecheck.setSingleShot(true);
    mRecheck.setInterval(0);
    connect(&mRecheck, &QTimer::timeout, this, [this] {
        if (!mChange)
            wrapAtTheEdge(holdsLongLine());
    });
    // A timer, not queued calls: the window answers what reached it (input, painting, the desktop's
    // questions) before each turn of a change, whereas queued calls would go first.
    mTurns.setSingleShot(true);
    connect(&mTurns, &QTimer::timeout, this, &ScriptEdit::turn);
}

// A text being taken out is never lost: the rest is read at once and handed over, without a word to
// the window, which may be going too.
ScriptEdit::~ScriptEdit() {
    if (!taking())
        return;
    readTheRest();
    mChange->taken(mChange->text);
}

ScriptEdit::Change ScriptEdit::changeKind() const {
    return mChange ? mChange->kind : Change::Paste;
}

QString ScriptEdit::changeNote(int percent) const {
    QString doing = QStringLiteral("Pasting");
    if (changeKind() == Change::Put)
        doing = QStringLiteral("Loading");
    else if (changeKind() == Change::Removal)
        doing = QStringLiteral("Deleting");
    else if (changeKind() == Change::Take)
        doing = QStringLiteral("Writing");
    return doing + " ... " + QString::number(percent) + " %";
}

void ScriptEdit::inOrder(std::function<void()> action) {
    if (mChange || !mHeld.empty())
        hold(std::move(action));
    else
        action();
}

void ScriptEdit::putText(const QString& text) {
    // What waited for the change under way would have been replaced by this text all the same; what
    // waits behind the edit that puts it in comes after it.
    if (!mFollowing)
        mHeld.clear();
    // A text being taken out is never called off: this text follows it.
    if (taking()) {
        hold([this, text] { putText(text); });
        return;
    }
    if (mChange)
        release();
    if (text.size() < kPasteInTurns && document()->characterCount() < kPasteInTurns) {
        setPlainText(text);
        return;
    }
    // As setPlainText: the text comes without undo history, and the history before it is gone. The
    // text there goes first, over turns too. Undo stays on, each turn's record going at its end: with
    // undo off, the document copies its whole text anew whenever the characters it no longer reaches
    // (the highlighting's upper-casing leaves some) pass a threshold, which for megabytes holds the
    // window.
    document()->clearUndoRedoStacks();
    QTextCursor all(document());
    all.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    begin(Work{Change::Put, text, 0, all, all});
}

void ScriptEdit::expectText() {
    if (!mFollowing)
        mHeld.clear();
    // The text is expected once a text being taken out is read; if it arrives before, it waits too.
    if (taking()) {
        auto arrived = std::make_shared<Arrival>();
        mArrival = arrived;
        hold([this, arrived] {
            mArrival.reset();
            expectText();
            if (*arrived)
                putExpected(**arrived);
        });
        return;
    }
    if (mChange)
        release();
    await(Change::Put);
}

// From now the field counts as busy with a change of `kind` whose text is still on its way.
void ScriptEdit::await(Change kind) {
    Work work{kind, QString(), 0, textCursor(), textCursor()};
    work.expected = true;
    mChange = std::move(work);
    mRecheck.stop();
    showBusy();
}

void ScriptEdit::putExpected(const std::optional<QString>& text) {
    if (const std::shared_ptr<Arrival> arrived = mArrival.lock()) {
        *arrived = text;
        return;
    }
    if (!mChange || !mChange->expected || mChange->kind != Change::Put)
        return;
    release();
    if (!text) {
        followHeld();
        return;
    }
    // What waits came after the choice of this text.
    const bool following = std::exchange(mFollowing, true);
    putText(*text);
    mFollowing = following;
    if (!mChange)
        followHeld();
}

void ScriptEdit::takeText(std::function<void(const QString&)> taken) {
    const int length = document()->characterCount() - 1;
    Work work{Change::Take, QString(), 0, textCursor(), textCursor()};
    work.total = std::max(1, length);
    work.taken = std::move(taken);
    work.text.reserve(length);
    mChange = std::move(work);
    if (length < kPasteInTurns) {
        readTheRest();
        Work read = std::move(*mChange);
        mChange.reset();
        handOver(std::move(read));
        return;
    }
    // The text stays in sight: it does not change.
    showBusy();
    mTurns.start(1);
}

// The selection as plain text, as the framework gives it: the framework first copies the selection
// into a document of its own, which for megabytes holds the window each time Select All puts them on
// the desktop's selection, or Copy on the clipboard.
QMimeData* ScriptEdit::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    QString text;
    // Most of the text is read faster whole, one character a position, than piece by piece.
    if (selectedLength(selection) * 4 > document()->characterCount()) {
        text = document()->toRawText();
        text.truncate(selection.selectionEnd());
        text.remove(0, selection.selectionStart());
    } else {
        text = selection.selectedText();
    }
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
        else if (c == QChar::Nbsp)
            c = u' ';
    }
    auto* mime = new QMimeData;
    mime->setText(text);
    return mime;
}

// As the framework's paste: nothing pasted leaves the selection alone, and the pasted text takes the
// format at the insertion point.
void ScriptEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly())
        return;
    const QString text = source->text();
    // What waited comes in again as it came, so that a field that checks what comes in checks it then.
    if (mChange) {
        hold([this, text] { insertAsPasted(text); });
        return;
    }
    pasteText(text);
}

void ScriptEdit::insertAsPasted(const QString& text) {
    QMimeData pasted;
    pasted.setText(text);
    insertFromMimeData(&pasted);
}

void ScriptEdit::pasteText(const QString& text) {
    // The wrapping changes before the text does: changed while the text changes, it would lay the
    // line out twice.
    const QTextCursor at = textCursor();
    if (at.block().length() - 1 - selectedLength(at) + longestLineOf(text) > kLongLine)
        wrapAtTheEdge(true);
    if (text.isEmpty() || (text.size() < kPasteInTurns && selectedLength(at) < kPasteInTurns)) {
        insertPaste(text);
        return;
    }
    begin(Work{Change::Paste, text, 0, at, at});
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

// `work` holds in `removal` the selection the change replaces.
void ScriptEdit::begin(Work work) {
    work.cursor.setPosition(work.removal.selectionStart());
    work.total = std::max<qsizetype>(1, selectedLength(work.removal) + work.text.size());
    mChange = std::move(work);
    mRecheck.stop();
    // The user's insertion point waits where the change starts, with nothing selected.
    setTextCursor(mChange->cursor);
    // The text shows once it is all in, as a change in one go would show it; so do the scroll bars,
    // whose range grows at every turn, and each of whose repaints waits for the display's answer.
    showChanges(false);
    showBusy();
    // Not due at once, so that what reached the window during the clipboard's transfer is answered
    // before the first turn too.
    mTurns.start(1);
}

void ScriptEdit::showChanges(bool show) {
    viewport()->setUpdatesEnabled(show);
    verticalScrollBar()->setUpdatesEnabled(show);
    horizontalScrollBar()->setUpdatesEnabled(show);
}

void ScriptEdit::showBusy() {
    mCursorBefore = viewport()->cursor();
    viewport()->setCursor(Qt::BusyCursor);
    Q_EMIT changeProgress(0);
}

void ScriptEdit::turn() {
    if (!mChange)
        return;
    QElapsedTimer clock;
    clock.start();
    if (step(clock)) {
        end();
        return;
    }
    Work& work = *mChange;
    const qsizetype done = work.kind == Change::Take
                               ? work.done
                               : work.total - selectedLength(work.removal) - (work.text.size() - work.done);
    const int percent = int(done * 100 / work.total);
    if (percent != work.percent) {
        work.percent = percent;
        Q_EMIT changeProgress(percent);
    }
    mTurns.start(0);
}

// A turn's share of the change, true once it is done. The selection goes first, from its end, whole
// lines at a time; the text then goes in, in pieces that end after a line end, so that no piece
// alone is typed text within a line, which the highlighting would treat as typing; a text without
// "\n" goes in whole. The turn's edits form one edit block, the later turns' join the first's, so
// that one undo takes back the whole change.
bool ScriptEdit::step(const QElapsedTimer& clock) {
    constexpr qsizetype kPiece = 8192;
    constexpr int kRemovedPiece = 65536;
    if (mChange->kind == Change::Take)
        return readStep(clock, kTurnMs);
    Work& work = *mChange;
    QTextCursor& cursor = work.cursor;
    if (work.kind == Change::Put && !work.removal.hasSelection() && !work.cleared) {
        // The empty text takes the formats that setPlainText gives, and the wrapping follows the new
        // text before it comes; no layout of the old text is left to redo.
        setPlainText(QString());
        wrapAtTheEdge(longestLineOf(work.text) > kLongLine);
        work.cleared = true;
        cursor = QTextCursor(document());
        setTextCursor(cursor);
    }
    // With or without undo history: the document reports a turn's edits once.
    if (work.begun && work.kind != Change::Put)
        cursor.joinPreviousEditBlock();
    else
        cursor.beginEditBlock();
    work.begun = true;
    bool done = false;
    while (!done && clock.elapsed() < kTurnMs) {
        // The text's first piece follows the selection's last in the same turn, so that it too
        // replaces text and is never taken for typing.
        if (work.removal.hasSelection()) {
            const int from = work.removal.selectionStart();
            const int end = work.removal.selectionEnd();
            const int lineStart = document()->findBlock(std::max(from, end - kRemovedPiece)).position();
            cursor.setPosition(std::max(from, lineStart));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        if (work.kind == Change::Put && !work.cleared && !work.removal.hasSelection())
            break; // the next turn starts on the empty text
        if (!work.removal.hasSelection() && work.done < work.text.size()) {
            const qsizetype lineEnd = work.text.indexOf(u'\n', work.done + kPiece);
            const qsizetype end = lineEnd < 0 ? work.text.size() : lineEnd + 1;
            cursor.insertText(work.text.mid(work.done, end - work.done));
            work.done = end;
        }
        done = !work.removal.hasSelection() && work.done >= work.text.size() &&
               (work.kind != Change::Put || work.cleared);
    }
    cursor.endEditBlock();
    if (work.kind == Change::Put)
        document()->clearUndoRedoStacks();
    return done;
}

// A turn's share of the reading, true once it is done: the text in pieces, whose line ends (the
// document's paragraph and line separators) become "\n", as the whole text read at once would give.
bool ScriptEdit::readStep(const QElapsedTimer& clock, qint64 turnMs) {
    constexpr int kReadPiece = 65536;
    Work& work = *mChange;
    // Without the paragraph separator that closes every document.
    const int length = document()->characterCount() - 1;
    QTextCursor piece(document());
    while (work.done < length && clock.elapsed() < turnMs) {
        const int end = int(std::min<qsizetype>(length, work.done + kReadPiece));
        piece.setPosition(int(work.done));
        piece.setPosition(end, QTextCursor::KeepAnchor);
        QString text = piece.selectedText();
        text.replace(QChar::ParagraphSeparator, u'\n');
        text.replace(QChar::LineSeparator, u'\n');
        work.text += text;
        work.done = end;
    }
    return work.done >= length;
}

void ScriptEdit::readTheRest() {
    QElapsedTimer clock;
    clock.start();
    readStep(clock, std::numeric_limits<qint64>::max());
}

// The change is done: the insertion point after what went in (at the start for a text put in), or the
// text taken out handed over; what waited for it follows.
void ScriptEdit::end() {
    Work work = release();
    if (work.kind == Change::Take) {
        handOver(std::move(work));
    } else {
        setTextCursor(work.kind == Change::Put ? QTextCursor(document()) : work.cursor);
        ensureCursorVisible();
        if (wordWrapMode() == QTextOption::WrapAnywhere)
            mRecheck.start();
    }
    followHeld();
}

// The field is emptied as the text's taker would have emptied it, ahead of what waited behind it.
void ScriptEdit::handOver(Work work) {
    const bool following = std::exchange(mFollowing, true);
    putText(QString());
    mFollowing = following;
    work.taken(work.text);
}

void ScriptEdit::takeNow() {
    if (!taking())
        return;
    readTheRest();
    end();
}

bool ScriptEdit::taking() const {
    return mChange && mChange->kind == Change::Take;
}

ScriptEdit::Work ScriptEdit::release() {
    mTurns.stop();
    Work work = std::move(*mChange);
    mChange.reset();
    showChanges(true);
    viewport()->setCursor(mCursorBefore);
    Q_EMIT changeEnded();
    return work;
}

void ScriptEdit::hold(std::function<void()> input) {
    mHeld.push_back(std::move(input));
}

// In order, until one of them starts a change of its own.
void ScriptEdit::followHeld() {
    while (!mChange && !mHeld.empty()) {
        const std::function<void()> input = std::move(mHeld.front());
        mHeld.pop_front();
        const bool following = std::exchange(mFollowing, true);
        input();
        mFollowing = following;
    }
}

bool ScriptEdit::removesLongSelection(const QKeyEvent* event) const {
    if (isReadOnly() || selectedLength(textCursor()) < kPasteInTurns)
        return false;
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return event->matches(QKeySequence::Cut) || !typedBy(event).isEmpty() ||
           ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !command);
}

// Tab leaves the field as ever; every other key waits for a change under way. Typing over a long
// selection, or taking it out, goes over turns as a paste does.
void ScriptEdit::keyPressEvent(QKeyEvent* event) {
    const bool leaves = tabChangesFocus() && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab);
    if (mChange && !leaves) {
        const std::shared_ptr<QKeyEvent> held(static_cast<QKeyEvent*>(event->clone()));
        hold([this, held] { keyPressEvent(held.get()); });
        event->accept();
        return;
    }
    // As the framework's paste key, which reads the clipboard at once; Ctrl+Shift+Insert pastes the
    // desktop's selection, as ever.
    if (!leaves && !isReadOnly() && event->matches(QKeySequence::Paste) &&
        event->keyCombination() != QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Insert)) {
        paste();
        event->accept();
        return;
    }
    if (!leaves && removesLongSelection(event)) {
        if (event->matches(QKeySequence::Cut))
            copy();
        removeOverTurns(event->matches(QKeySequence::Cut) ? QString() : typedBy(event));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ScriptEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (mChange) {
        const std::shared_ptr<QInputMethodEvent> held(static_cast<QInputMethodEvent*>(event->clone()));
        hold([this, held] { inputMethodEvent(held.get()); });
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void ScriptEdit::undo() {
    if (mChange)
        hold([this] { undo(); });
    else
        QPlainTextEdit::undo();
}

void ScriptEdit::redo() {
    if (mChange)
        hold([this] { redo(); });
    else
        QPlainTextEdit::redo();
}

void ScriptEdit::cut() {
    if (mChange) {
        hold([this] { cut(); });
    } else if (!isReadOnly() && selectedLength(textCursor()) >= kPasteInTurns) {
        copy();
        removeOverTurns(QString());
    } else {
        QPlainTextEdit::cut();
    }
}

void ScriptEdit::copy() {
    if (mChange)
        hold([this] { copy(); });
    else
        QPlainTextEdit::copy();
}

// The clipboard is read when the paste's turn comes, as for the paste key: a Copy chosen before it
// is in by then.
void ScriptEdit::paste() {
    if (mChange)
        hold([this] { paste(); });
    else if (isReadOnly() || !readClipboardLater())
        QPlainTextEdit::paste();
    else
        await(Change::Paste);
}

bool ScriptEdit::readClipboardLater() {
    if (!clipboardReadOffThread())
        return false;
    // A read still under way was called off with its paste; its text would come too late.
    mClipboardRead = std::make_unique<ClipboardRead>(
        ClipboardRead::display(), ClipboardRead::kAnswerLimit,
        [this](const std::optional<QString>& text) { takeClipboardText(text); });
    return true;
}

// Goes in as the paste would have gone in, in place of the selection, unless a text put in called
// the paste off; nothing came (no owner, no text, no answer): nothing pasted.
void ScriptEdit::takeClipboardText(const std::optional<QString>& text) {
    if (!mChange || !mChange->expected || mChange->kind != Change::Paste)
        return;
    release();
    mClipboardRead.reset();
    if (text)
        insertAsPasted(*text);
    if (!mChange)
        followHeld();
}

void ScriptEdit::selectAll() {
    if (mChange)
        hold([this] { selectAll(); });
    else
        QPlainTextEdit::selectAll();
}

void ScriptEdit::deleteSelection() {
    if (mChange) {
        hold([this] { deleteSelection(); });
    } else if (!isReadOnly() && selectedLength(textCursor()) >= kPasteInTurns) {
        removeOverTurns(QString());
    } else if (!isReadOnly() && textCursor().hasSelection()) {
        QTextCursor cursor = textCursor();
        cursor.removeSelectedText();
        setTextCursor(cursor);
    }
}

// The selection goes, then the typed text, if any, comes in its place.
void ScriptEdit::removeOverTurns(const QString& typed) {
    begin(Work{Change::Removal, typed, 0, textCursor(), textCursor()});
}

// Clicks in a text not yet shown would land where the user cannot see.
bool ScriptEdit::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (mChange) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QPlainTextEdit::viewportEvent(event);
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
    // A change elsewhere may have taken out, or broken up, the long line; a change under way is
    // looked at once done.
    if (longLine)
        wrapAtTheEdge(true);
    else if (wordWrapMode() == QTextOption::WrapAnywhere && !mChange)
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
