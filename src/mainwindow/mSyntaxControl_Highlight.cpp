// The query editor's keyword highlighting over the editor's document. A pass looks only at the lines
// that changed since the last one (and at the lines after them whose quotes or comments changed);
// it does the lines in sight at once and leaves the others to short turns of the event loop.
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/mSyntaxControl_Ranges.h"
#include "mainwindow/mSyntaxControl_Scan.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace mSyntaxControl {
namespace {
using scan::LineState;
using scan::Span;
using LineFormats = QList<QTextLayout::FormatRange>;

// A pass's own edits change the text again; that change needs no pass of its own.
bool passRunning = false;

// The index follows the keyword list; it is rebuilt only when the list changed.
struct Keywords {
    scan::KeywordIndex index;
    QStringList indexed;
    quint64 version = 0;
};

Keywords& keywords() {
    static Keywords current;
    if (current.version == 0 || current.indexed != fKeywords()) {
        current.index.rebuild(fKeywords());
        current.indexed = fKeywords();
        ++current.version;
    }
    return current;
}

struct Treatment {
    bool caps = false;
    bool bold = false;
    bool colour = false;
    QColor colourValue;

    bool marks() const { return bold || colour; }
    bool operator==(const Treatment&) const = default;
    QTextCharFormat format() const {
        QTextCharFormat format;
        if (bold)
            format.setFontWeight(QFont::Bold);
        if (colour)
            format.setForeground(colourValue);
        return format;
    }
};

// A line's last look, kept with the line: its text, its state at start and end, its keyword hits
// (which depend on the text alone), and whether its layout carries marks.
class LineScan : public QTextBlockUserData {
  public:
    QString text;
    bool lineEndFollows = false;
    bool stated = false;
    LineState before;
    LineState after;
    quint64 keywordsVersion = 0;
    std::vector<scan::Hits> hits;
    bool marked = false;
};

LineScan* scanOf(const QTextBlock& block) {
    return static_cast<LineScan*>(block.userData());
}

int lastPositionOf(const QTextBlock& block) {
    return block.position() + block.length() - 1;
}

struct Replacement {
    int position;
    QString text;
};

// One line's share of the work: its new marks, its upper-casing.
struct LineWork {
    int number;
    bool setMarks;
    LineFormats marks;
    std::vector<Replacement> upper;
};
using Work = std::vector<LineWork>;

struct Change {
    int from;
    int removed;
    int added;
};

// How the upper-casing enters the undo history.
enum class History { None, Separate, Join, RetypeEdit, Postpone };

// The lines a pass does at once: those in view and those around the insertion point (a paste leaves
// it at the end of the pasted text, where the editor is about to scroll), each with a margin.
struct Sight {
    int viewFirst;
    int viewLast;
    int cursorFirst;
    int cursorLast;

    int last() const { return std::max(viewLast, cursorLast); }
    bool contains(int line) const {
        return (line >= viewFirst && line <= viewLast) || (line >= cursorFirst && line <= cursorLast);
    }
};

Sight sightOf(const QPlainTextEdit* field) {
    constexpr int kMargin = 100;
    const QTextDocument* document = field->document();
    const int top = document->findBlockByLineNumber(field->verticalScrollBar()->value()).blockNumber();
    const int shown = field->viewport()->height() / std::max(1, field->fontMetrics().lineSpacing()) + 1;
    const int insertion = field->textCursor().blockNumber();
    return {top - kMargin, top + shown + kMargin, insertion - kMargin, insertion + kMargin};
}

// A slice of the work out of sight ends when its time is up or it holds enough edits.
class Deadline {
  public:
    Deadline() { mClock.start(); }
    bool isOver(const Work& work) const { return mClock.elapsed() >= kMilliseconds || work.size() >= kLines; }

  private:
    static constexpr qint64 kMilliseconds = 2;
    static constexpr size_t kLines = 300;
    QElapsedTimer mClock;
};

// Where the character formats change within a line, as offsets from its start: upper-casing never
// replaces text across such a change, so every character keeps its font and size.
std::vector<int> formatRunsOf(const QTextBlock& block) {
    std::vector<int> starts;
    int format = -1;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid() && fragment.charFormatIndex() != format) {
            starts.push_back(fragment.position() - block.position());
            format = fragment.charFormatIndex();
        }
    }
    return starts;
}

// The line's upper-casing as few replacements as its formats allow: one per run of one format, from
// its first keyword to its last.
std::vector<Replacement> replacementsOf(const QTextBlock& block, const QString& line,
                                        const std::vector<Span>& spans) {
    const std::vector<int> runs = formatRunsOf(block);
    const auto runOf = [&](qsizetype offset) {
        return std::upper_bound(runs.begin(), runs.end(), int(offset)) - runs.begin();
    };
    std::vector<Replacement> replacements;
    QString upper = line;
    qsizetype first = -1;
    qsizetype last = -1;
    const auto flush = [&] {
        if (first >= 0)
            replacements.push_back({block.position() + int(first), upper.mid(first, last - first)});
        first = -1;
    };
    for (const Span& span : spans) {
        for (qsizetype start = span.start; start < span.end();) {
            const auto run = runOf(start);
            const qsizetype end =
                size_t(run) < runs.size() ? std::min<qsizetype>(span.end(), runs[size_t(run)]) : span.end();
            if (first >= 0 && runOf(first) != run)
                flush();
            upper.replace(start, end - start, scan::upperCased(QStringView(line).mid(start, end - start)));
            if (first < 0)
                first = start;
            last = std::max(last, end); // a hit may lie within the one before
            start = end;
        }
    }
    flush();
    return replacements;
}

// Upper-cases in place: the new text goes in after the old, which then goes, so that an insertion
// point at either end stays where it is and the new text takes the format of the old.
void replace(QTextCursor& cursor, const Replacement& replacement) {
    const int end = replacement.position + int(replacement.text.size());
    cursor.setPosition(end);
    cursor.insertText(replacement.text);
    cursor.setPosition(replacement.position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Redo puts the insertion point at the end of the step's last edit, which would be the last
// upper-casing. A character put in at the user's insertion point and taken out again ends the step
// there instead, as the user's edit alone would.
void endRedoAt(QTextCursor& cursor, int position) {
    cursor.setPosition(position);
    cursor.insertText(QStringLiteral(" "));
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void placeInsertionPoint(QPlainTextEdit* field, int position) {
    QTextCursor cursor = field->textCursor();
    if (!cursor.hasSelection() && cursor.position() == position)
        return;
    cursor.setPosition(position);
    field->setTextCursor(cursor);
}

// The highlighting of one document: what is still to be looked at, and the work on it.
class Highlighting : public QObject {
  public:
    static Highlighting* of(QTextDocument* document);
    ~Highlighting() override { registry().remove(mDocument); }

    void pass(QPlainTextEdit* field, const Treatment& treatment);

  private:
    explicit Highlighting(QTextDocument* document);
    static QHash<const QTextDocument*, Highlighting*>& registry();

    void contentsChange(int from, int removed, int added);
    void followMarks(int from, int removed, int added);
    void follow(const Treatment& treatment);
    History historyOfPass() const;
    History historyOfSlice() const;
    bool isTypedText(const Change& change) const;
    void allowUpperCasing(History history);

    LineState stateBefore(const QTextBlock& block) const;
    bool restateLine(QTextBlock block, const LineState& before);
    void restate(const Sight* sight, const Deadline* deadline, Work& work);
    void treat(const QTextBlock& block, Work& work);
    void treatInSight(const Sight& sight, Work& work);
    void treatUntreated(const Deadline& deadline, Work& work);

    void apply(const Work& work, History history, int insertionPoint);
    void beginEdit(QTextCursor& cursor, History history);
    void retypeUserEdit(QTextCursor& cursor);
    void scheduleSlices();
    void slice();

    QTextDocument* mDocument;
    QPointer<QPlainTextEdit> mField;
    std::optional<Treatment> mTreatment;
    QTextCharFormat mFormat;
    quint64 mKeywordsVersion = 0;
    // Lines whose text or state at start changed: their states must be worked out again.
    PositionRanges mStale;
    // Lines whose states are known but whose marks and upper-casing lag behind.
    PositionRanges mUntreated;
    // Lines whose upper-casing waits while a redo step is kept.
    PositionRanges mParked;
    bool mUpperCasingWaits = false;
    // The user's edits since the last pass.
    int mChangeCount = 0;
    Change mLastChange{};
    // Where the user's last edit left the insertion point, for redo; -1 after an undo or redo, until
    // the insertion point it leaves is known.
    int mRedoPoint = -1;
    // Set while the highlighting edits the text itself; its changes are recorded apart.
    bool mOwnEdit = false;
    std::optional<Change> mOwnChange;
    // The document's lines at the last change: an edit within one line leaves their count.
    int mBlockCount = 0;
    QTimer mSlices;
};

QHash<const QTextDocument*, Highlighting*>& Highlighting::registry() {
    static QHash<const QTextDocument*, Highlighting*> all;
    return all;
}

Highlighting* Highlighting::of(QTextDocument* document) {
    Highlighting* highlighting = registry().value(document);
    return highlighting ? highlighting : new Highlighting(document);
}

Highlighting::Highlighting(QTextDocument* document) : QObject(document), mDocument(document) {
    registry().insert(document, this);
    mBlockCount = document->blockCount();
    mStale.add(0, document->characterCount() - 1);
    connect(document, &QTextDocument::contentsChange, this, &Highlighting::contentsChange);
    mSlices.setSingleShot(true);
    mSlices.setInterval(0);
    connect(&mSlices, &QTimer::timeout, this, &Highlighting::slice);
}

// The records follow the user's edits. An edit block reports one change that spans all it did, so
// lines of a record that fell within it are looked at again, all of the new text being new to them.
// The highlighting's own edits leave every position where it was (upper-casing keeps the length,
// retyping makes the same text again), so the records stay as they are.
void Highlighting::contentsChange(int from, int removed, int added) {
    const int blockCount = std::exchange(mBlockCount, mDocument->blockCount());
    if (mOwnEdit) {
        mOwnChange = Change{from, removed, added};
        return;
    }
    if (blockCount == mBlockCount)
        followMarks(from, removed, added);
    const int lastRemoved = from + std::max(removed - 1, 0);
    for (PositionRanges* record : {&mUntreated, &mParked}) {
        const bool within = record->intersects(from, lastRemoved);
        record->follow(from, removed, added);
        if (within)
            record->add(from, from + added);
    }
    mStale.follow(from, removed, added);
    mStale.add(from, from + added);
    ++mChangeCount;
    mLastChange = {from, removed, added};
}

// The document lays a changed line out right after this report; the marks after the change then
// already stand where their text went, so that a pass that finds them right does not lay the line out
// once more (a long line costs a layout in proportion to its length). The pass looks at the line
// again all the same, its text having changed.
void Highlighting::followMarks(int from, int removed, int added) {
    const QTextBlock block = mDocument->findBlock(from);
    if (removed == added || !block.isValid() || block != mDocument->findBlock(from + added) ||
        !scanOf(block) || !scanOf(block)->marked)
        return;
    const int after = from - block.position() + removed;
    LineFormats marks = block.layout()->formats();
    bool moved = false;
    for (QTextLayout::FormatRange& mark : marks) {
        if (mark.start >= after) {
            mark.start += added - removed;
            moved = true;
        }
    }
    if (moved)
        block.layout()->setFormats(marks);
}

// A new treatment or keyword list: every line's marks and upper-casing are worked out anew.
void Highlighting::follow(const Treatment& treatment) {
    const quint64 version = keywords().version;
    if (mTreatment == treatment && mKeywordsVersion == version)
        return;
    mTreatment = treatment;
    mFormat = treatment.format();
    mKeywordsVersion = version;
    mUntreated.add(0, mDocument->characterCount() - 1);
}

// Typed text (no line end, nothing replaced) is recorded as an undo step that no later edit can join.
bool Highlighting::isTypedText(const Change& change) const {
    return change.removed == 0 && change.added > 0 &&
           mDocument->findBlock(change.from) == mDocument->findBlock(change.from + change.added);
}

History Highlighting::historyOfSlice() const {
    if (!mDocument->isUndoRedoEnabled())
        return History::None;
    // Undo and redo return to texts that were upper-cased when they were made; upper-casing one now
    // (the check boxes changed since) would wipe the redo history, so it waits for the next edit.
    if (mDocument->isRedoAvailable())
        return History::Postpone;
    // Text placed by code comes without undo history; its upper-casing adds none either.
    if (!mDocument->isUndoAvailable())
        return History::Separate;
    return History::Join;
}

// The upper-casing belongs to the edit that caused it: one undo step takes back both. A change of
// formats only (a font size given to a word) is an undo step the upper-casing can join.
History Highlighting::historyOfPass() const {
    const History history = historyOfSlice();
    if (history == History::Join && mChangeCount == 1 && isTypedText(mLastChange))
        return History::RetypeEdit;
    return history;
}

void Highlighting::allowUpperCasing(History history) {
    mUpperCasingWaits = history == History::Postpone;
    if (!mUpperCasingWaits)
        mParked.moveInto(mUntreated);
}

LineState Highlighting::stateBefore(const QTextBlock& block) const {
    const QTextBlock previous = block.previous();
    const LineScan* scan = previous.isValid() ? scanOf(previous) : nullptr;
    return scan && scan->stated ? scan->after : LineState{};
}

// Works out the line's states; true when its marks and upper-casing must be worked out again.
bool Highlighting::restateLine(QTextBlock block, const LineState& before) {
    LineScan* scan = scanOf(block);
    if (!scan) {
        scan = new LineScan;
        block.setUserData(scan);
    }
    const QString text = block.text();
    const bool lineEndFollows = block.next().isValid();
    const bool sameText = scan->stated && scan->lineEndFollows == lineEndFollows && scan->text == text;
    const bool sameStart = scan->stated && scan->before == before;
    if (!sameText) {
        scan->text = text;
        scan->lineEndFollows = lineEndFollows;
        scan->keywordsVersion = 0;
    }
    if (!sameText || !sameStart)
        scan->after = scan::followLine(text, before);
    scan->before = before;
    scan->stated = true;
    return !sameText || !sameStart;
}

// Works out the states of the stale lines from the top, and of the lines after them whose state at
// start changed, up to the last line in sight (a pass) or until the deadline (a slice). A line that
// needs new marks is treated at once when in sight (always in a slice), else left untreated.
void Highlighting::restate(const Sight* sight, const Deadline* deadline, Work& work) {
    while (!mStale.isEmpty()) {
        QTextBlock block = mDocument->findBlock(mStale.firstPosition());
        if (!block.isValid()) {
            mStale.clear();
            return;
        }
        LineState before = stateBefore(block);
        // A block's position and number are looked up in the document's tree: counted here instead,
        // as a paste can bring thousands of lines.
        int number = block.blockNumber();
        for (; block.isValid(); block = block.next(), ++number) {
            const LineScan* scan = scanOf(block);
            const int position = block.position();
            const int last = position + block.length() - 1;
            const bool stale = mStale.intersects(position, last);
            if (!stale && scan && scan->stated && scan->before == before)
                break; // the lines from here on are as they were
            if ((sight && number > sight->last()) || (deadline && deadline->isOver(work))) {
                mStale.add(position, position);
                return;
            }
            mStale.remove(position, last);
            if (restateLine(block, before)) {
                if (!sight || sight->contains(number))
                    treat(block, work);
                else
                    mUntreated.add(position, last);
            }
            before = scanOf(block)->after;
        }
        if (!block.isValid())
            mStale.clear();
    }
}

void Highlighting::treat(const QTextBlock& block, Work& work) {
    mUntreated.remove(block.position(), lastPositionOf(block));
    LineScan* scan = scanOf(block);
    if (!scan || !scan->stated) {
        mStale.add(block.position(), block.position());
        return;
    }
    Keywords& list = keywords();
    if (scan->keywordsVersion != list.version) {
        scan->hits.clear();
        if (!list.index.isEmpty())
            list.index.findHits(scan->text, scan->lineEndFollows, scan->hits);
        scan->keywordsVersion = list.version;
    }
    const scan::LineTreatment treatment =
        scan::treatLine(scan->text, scan->before, scan->hits, mTreatment->marks(), mTreatment->caps);
    LineWork line{block.blockNumber(), false, {}, {}};
    for (const Span& span : treatment.marks)
        line.marks.append({int(span.start), int(span.length), mFormat});
    if (scan->marked || !line.marks.isEmpty())
        line.setMarks = block.layout()->formats() != line.marks;
    scan->marked = !line.marks.isEmpty();
    if (!treatment.upper.empty() && mUpperCasingWaits)
        mParked.add(block.position(), lastPositionOf(block));
    else if (!treatment.upper.empty())
        line.upper = replacementsOf(block, scan->text, treatment.upper);
    if (line.setMarks || !line.upper.empty())
        work.push_back(std::move(line));
}

void Highlighting::treatInSight(const Sight& sight, Work& work) {
    const std::pair<int, int> stretches[] = {{sight.viewFirst, sight.viewLast},
                                             {sight.cursorFirst, sight.cursorLast}};
    for (const auto& [first, last] : stretches) {
        for (QTextBlock block = mDocument->findBlockByNumber(std::max(first, 0));
             block.isValid() && block.blockNumber() <= last; block = block.next()) {
            if (mUntreated.intersects(block.position(), lastPositionOf(block)))
                treat(block, work);
        }
    }
}

void Highlighting::treatUntreated(const Deadline& deadline, Work& work) {
    while (!mUntreated.isEmpty() && !deadline.isOver(work)) {
        const QTextBlock block = mDocument->findBlock(mUntreated.firstPosition());
        if (!block.isValid()) {
            mUntreated.clear();
            return;
        }
        treat(block, work);
    }
}

// Typed text is an undo step that no later edit can join. So that one undo step takes back the
// typing together with the upper-casing it caused, that step is taken back and made again as an
// edit block, which the upper-casing then joins. The step holds the typing since the last pause of
// it, which lies in the line of the last change; should it reach further, the whole text is kept.
void Highlighting::retypeUserEdit(QTextCursor& cursor) {
    const QTextBlock line = mDocument->findBlock(mLastChange.from);
    const int lineStart = line.position();
    QString typed = line.text();
    QTextCursor at(mDocument);
    at.setPosition(mLastChange.from + 1);
    const QTextCharFormat format = at.charFormat();
    mOwnChange.reset();
    mDocument->undo();
    if (!mOwnChange) {
        cursor.beginEditBlock();
        return;
    }
    Change undone = *mOwnChange;
    int start = undone.from - lineStart;
    if (start < 0 || start + undone.removed > typed.size()) {
        mDocument->redo();
        typed = mDocument->toRawText();
        mDocument->undo();
        undone = *mOwnChange;
        start = undone.from;
    }
    const QString text = typed.mid(start, undone.removed);
    // An edit block records where its cursor stood as the place undo returns to; begun where the
    // typing was, it returns there, as an undo of the typing alone would.
    cursor.setPosition(undone.from);
    cursor.beginEditBlock();
    cursor.setPosition(undone.from + undone.added, QTextCursor::KeepAnchor);
    cursor.insertText(text, format);
    // Lines made anew by the retyping have lost their last look.
    if (text.contains(QChar::ParagraphSeparator))
        mStale.add(undone.from, undone.from + undone.removed);
}

void Highlighting::beginEdit(QTextCursor& cursor, History history) {
    switch (history) {
    case History::Join:
        cursor.joinPreviousEditBlock();
        break;
    case History::RetypeEdit:
        retypeUserEdit(cursor);
        break;
    default:
        cursor.beginEditBlock();
        break;
    }
}

// Marks are display formats of the lines' layouts, as a syntax highlighter sets them: they neither
// enter the undo history nor count as a change of the text. With upper-casing, they are set in its
// edit block, so that the changed lines are laid out once; the editor lays out only lines in view.
// Undo and redo of a step that holds upper-casing put the insertion point where they would put it
// for the user's edit alone: `insertionPoint` is where that edit left it.
void Highlighting::apply(const Work& work, History history, int insertionPoint) {
    const QScopedValueRollback<bool> own(mOwnEdit, true);
    const bool edits =
        std::any_of(work.begin(), work.end(), [](const LineWork& w) { return !w.upper.empty(); });
    QTextCursor cursor(mDocument);
    insertionPoint = std::clamp(insertionPoint, 0, mDocument->characterCount() - 1);
    if (edits) {
        cursor.setPosition(insertionPoint);
        beginEdit(cursor, history);
    }
    for (const LineWork& line : work) {
        for (const Replacement& replacement : line.upper)
            replace(cursor, replacement);
    }
    if (edits && history != History::Separate && mDocument->isUndoRedoEnabled())
        endRedoAt(cursor, insertionPoint);
    int from = std::numeric_limits<int>::max();
    int to = -1;
    for (const LineWork& line : work) {
        const QTextBlock block = mDocument->findBlockByNumber(line.number);
        if (!line.setMarks || !block.isValid())
            continue;
        block.layout()->setFormats(line.marks);
        from = std::min(from, block.position());
        to = std::max(to, block.position() + block.length());
    }
    if (edits) {
        cursor.endEditBlock();
        // Recorded and then dropped rather than made with undo off: turning undo off has the document
        // copy its whole text anew to drop the characters it no longer reaches, which for megabytes
        // holds the window.
        if (history == History::Separate)
            mDocument->clearUndoRedoStacks();
    } else if (to >= 0) {
        mDocument->markContentsDirty(from, to - from);
    }
}

void Highlighting::scheduleSlices() {
    const bool parkedCanGo = !mParked.isEmpty() && !mDocument->isRedoAvailable();
    if (!mStale.isEmpty() || !mUntreated.isEmpty() || parkedCanGo)
        mSlices.start();
}

void Highlighting::pass(QPlainTextEdit* field, const Treatment& treatment) {
    mField = field;
    follow(treatment);
    const History history = historyOfPass();
    allowUpperCasing(history);
    const Sight sight = sightOf(field);
    // While a redo step is kept the change was an undo or a redo, whose insertion point is set after it.
    mRedoPoint = history == History::Postpone ? -1 : field->textCursor().selectionEnd();
    Work work;
    restate(&sight, nullptr, work);
    treatInSight(sight, work);
    apply(work, history, mRedoPoint);
    mChangeCount = 0;
    scheduleSlices();
}

// One short turn's share of the work out of sight. The user's selection stays as it is.
void Highlighting::slice() {
    if (passRunning || !mTreatment) {
        mSlices.start();
        return;
    }
    const QScopedValueRollback<bool> guard(passRunning, true);
    if (mRedoPoint < 0 && mField)
        mRedoPoint = mField->textCursor().selectionEnd();
    const History history = historyOfSlice();
    allowUpperCasing(history);
    const Deadline deadline;
    Work work;
    restate(nullptr, &deadline, work);
    if (mStale.isEmpty())
        treatUntreated(deadline, work);
    // Upper-casing keeps every position, so the selection is put back where it was.
    const QTextCursor before = mField ? mField->textCursor() : QTextCursor();
    const int anchor = before.anchor();
    const int position = before.position();
    apply(work, history, mRedoPoint);
    if (mField && (mField->textCursor().anchor() != anchor || mField->textCursor().position() != position)) {
        QTextCursor selection = mField->textCursor();
        selection.setPosition(anchor);
        selection.setPosition(position, QTextCursor::KeepAnchor);
        mField->setTextCursor(selection);
    }
    scheduleSlices();
}

} // namespace

void ChangeText(QPlainTextEdit* field, bool caps, bool bold, bool colour, const QColor& colourValue) {
    if (!field || passRunning)
        return;
    const QScopedValueRollback<bool> guard(passRunning, true);
    const int selectionStart = field->textCursor().selectionStart();
    Highlighting::of(field->document())->pass(field, {caps, bold, colour, colourValue});
    placeInsertionPoint(field, selectionStart);
}

} // namespace mSyntaxControl
