// The query editor's keyword highlighting: one pass marks the keywords of the editor's text.
#include "mainwindow/mSyntaxControl.h"

#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mSyntaxControl {
namespace {

// A keyword next to one of these is part of a longer word: "1" to "y". The digit 0, the letter z and
// every character above "y" do not continue a word, so "from0" and "fromz" still show "from".
bool isWordCharacter(char16_t c) {
    return c >= u'1' && c <= u'y';
}

// Single and double quotes count alike: a keyword after an odd number of them is inside quotes.
bool isQuote(char16_t c) {
    return c == u'\'' || c == u'"';
}

// Case folding one code point for one, so that positions in the folded text are those of the
// original (a full folding would turn one character into two).
void foldInto(QStringView text, std::u16string& out) {
    out.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 128) {
            out[size_t(i)] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
            continue;
        }
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (!pair) {
            const char32_t folded = QChar::toCaseFolded(char32_t(c));
            out[size_t(i)] = QChar::requiresSurrogates(folded) ? c : char16_t(folded);
            continue;
        }
        const char16_t low = text[i + 1].unicode();
        const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, low));
        const bool stays = QChar::requiresSurrogates(folded);
        out[size_t(i)] = stays ? QChar::highSurrogate(folded) : c;
        out[size_t(i) + 1] = stays ? QChar::lowSurrogate(folded) : low;
        ++i;
    }
}

// Upper case one code point for one, so that the text keeps its length and every later position.
QString upperCased(QStringView text) {
    QString upper = text.toString();
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const char16_t c = upper[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < upper.size() && upper[i + 1].isLowSurrogate()) {
            const char32_t u = QChar::toUpper(QChar::surrogateToUcs4(c, upper[i + 1].unicode()));
            if (QChar::requiresSurrogates(u)) {
                upper[i] = QChar(QChar::highSurrogate(u));
                upper[i + 1] = QChar(QChar::lowSurrogate(u));
            }
            ++i;
        } else if (const char32_t u = QChar::toUpper(char32_t(c)); !QChar::requiresSurrogates(u)) {
            upper[i] = QChar(char16_t(u));
        }
    }
    return upper;
}

struct Span {
    qsizetype start;
    qsizetype length;
};

// The keyword list prepared for one linear scan per line: an occurrence can only start where no word
// character precedes it and end where none follows, so only those places are looked up, by their
// case-folded text, among keywords of that first character and length.
class KeywordIndex {
  public:
    void rebuild(const QStringList& keywords);
    bool isEmpty() const { return mFolded.empty(); }

    // Appends the hits of one line in order of position. Lines are scanned alone: a keyword holds no
    // line end. On the text's last line (lineEndFollows false) the last character is never searched.
    void findHits(QStringView line, bool lineEndFollows, std::vector<Span>& hits);

  private:
    const std::vector<bool>* lengthsStartingWith(char16_t folded) const;
    bool isSearchedOccurrence(size_t id, qsizetype at, std::u16string_view searched);

    std::vector<std::u16string> mFolded; // distinct keywords, case-folded
    std::unordered_map<std::u16string_view, size_t> mIds;
    // A keyword whose start equals its end ("else") can overlap itself; its occurrences are then
    // found one after the other from the start, each search resuming after the previous occurrence.
    std::vector<bool> mSelfOverlapping;
    static constexpr qsizetype kNotSearched = -1;
    static constexpr qsizetype kNoOccurrence = std::numeric_limits<qsizetype>::max();
    std::vector<qsizetype> mOccurrence; // per keyword: its latest occurrence in the current line
    std::vector<bool> mAsciiStarts[128];
    std::unordered_map<char16_t, std::vector<bool>> mOtherStarts;
    qsizetype mMaxLength = 0;
    std::u16string mLine;
    std::vector<qsizetype> mEnds;
};

bool overlapsItself(std::u16string_view keyword) {
    for (size_t border = 1; border < keyword.size(); ++border) {
        if (keyword.substr(0, border) == keyword.substr(keyword.size() - border))
            return true;
    }
    return false;
}

void KeywordIndex::rebuild(const QStringList& keywords) {
    *this = KeywordIndex();
    std::u16string folded;
    for (const QString& keyword : keywords) {
        // An empty keyword marks nothing; one with a line end could never lie within a line.
        if (keyword.isEmpty() || keyword.contains(u'\n'))
            continue;
        foldInto(keyword, folded);
        if (std::find(mFolded.begin(), mFolded.end(), folded) == mFolded.end())
            mFolded.push_back(folded);
    }
    for (const std::u16string& keyword : mFolded)
        mMaxLength = std::max(mMaxLength, qsizetype(keyword.size()));
    for (size_t id = 0; id < mFolded.size(); ++id) {
        const std::u16string_view keyword(mFolded[id]);
        mIds.emplace(keyword, id);
        mSelfOverlapping.push_back(overlapsItself(keyword));
        const char16_t first = keyword.front();
        std::vector<bool>& lengths = first < 128 ? mAsciiStarts[first] : mOtherStarts[first];
        lengths.resize(size_t(mMaxLength) + 1);
        lengths[keyword.size()] = true;
    }
    mOccurrence.assign(mFolded.size(), kNotSearched);
}

const std::vector<bool>* KeywordIndex::lengthsStartingWith(char16_t folded) const {
    if (folded < 128)
        return mAsciiStarts[folded].empty() ? nullptr : &mAsciiStarts[folded];
    const auto it = mOtherStarts.find(folded);
    return it == mOtherStarts.end() ? nullptr : &it->second;
}

bool KeywordIndex::isSearchedOccurrence(size_t id, qsizetype at, std::u16string_view searched) {
    // Asked in increasing order of position within a line, so the search only ever moves forward.
    const std::u16string_view keyword(mFolded[id]);
    const auto find = [&](qsizetype from) {
        const size_t found = searched.find(keyword, size_t(from));
        return found == std::u16string_view::npos ? kNoOccurrence : qsizetype(found);
    };
    qsizetype& occurrence = mOccurrence[id];
    if (occurrence == kNotSearched)
        occurrence = find(0);
    while (occurrence < at)
        occurrence = find(occurrence + qsizetype(keyword.size()));
    return occurrence == at;
}

void KeywordIndex::findHits(QStringView line, bool lineEndFollows, std::vector<Span>& hits) {
    const qsizetype length = line.size();
    const qsizetype searched = lineEndFollows ? length : std::max<qsizetype>(length - 1, 0);
    foldInto(line, mLine);
    const std::u16string_view folded(mLine);
    std::fill(mOccurrence.begin(), mOccurrence.end(), kNotSearched);
    // Where a hit may end: before a character that is no word character, or at the line's end.
    mEnds.clear();
    for (qsizetype i = 0; i < length; ++i) {
        if (!isWordCharacter(line[i].unicode()))
            mEnds.push_back(i);
    }
    mEnds.push_back(length);
    mEnds.push_back(std::numeric_limits<qsizetype>::max()); // stops every walk below
    size_t firstEnd = 0;
    for (qsizetype start = 0; start < searched; ++start) {
        if (start > 0 && isWordCharacter(line[start - 1].unicode()))
            continue;
        const std::vector<bool>* lengths = lengthsStartingWith(folded[size_t(start)]);
        if (!lengths)
            continue;
        const qsizetype lastEnd = std::min(searched, start + mMaxLength);
        while (mEnds[firstEnd] <= start)
            ++firstEnd;
        for (size_t e = firstEnd; mEnds[e] <= lastEnd; ++e) {
            const qsizetype end = mEnds[e];
            if (!(*lengths)[size_t(end - start)])
                continue;
            const auto it = mIds.find(folded.substr(size_t(start), size_t(end - start)));
            if (it == mIds.end())
                continue;
            if (mSelfOverlapping[it->second] &&
                !isSearchedOccurrence(it->second, start, folded.substr(0, size_t(searched))))
                continue;
            hits.push_back({start, end - start});
        }
    }
}

// Where the SQL text stands at a character. Upper-casing must never reach into a string literal, a
// quoted name or a comment, whatever the quote count says (an apostrophe in a comment, a quote of
// the other kind inside quotes): in a literal or a name that would change what the statement does,
// and a comment is the writer's own text (a web address in a licence, for instance).
enum class Lexical { Code, Literal, QuotedName, BlockComment };

// Follows one line from state; marks in kept the characters of literals, quoted names and
// comments. A line comment ends with its line; the other states carry on to the next line.
Lexical followLine(QStringView line, Lexical state, std::vector<bool>* kept) {
    if (kept)
        kept->assign(size_t(line.size()), false);
    const auto keep = [kept](qsizetype from, qsizetype to) {
        if (kept)
            std::fill(kept->begin() + from, kept->begin() + to, true);
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        const char16_t next = i + 1 < line.size() ? line[i + 1].unicode() : u'\0';
        switch (state) {
        case Lexical::Code:
            if (c == u'-' && next == u'-') {
                keep(i, line.size());
                return state;
            }
            if (c == u'/' && next == u'*') {
                state = Lexical::BlockComment;
                keep(i, i + 2);
                ++i;
            } else if (c == u'\'' || c == u'"') {
                state = c == u'\'' ? Lexical::Literal : Lexical::QuotedName;
                keep(i, i + 1);
            }
            break;
        case Lexical::Literal:
        case Lexical::QuotedName:
            keep(i, i + 1);
            // A doubled quote closes and at once reopens, which keeps its characters quoted.
            if (c == (state == Lexical::Literal ? u'\'' : u'"'))
                state = Lexical::Code;
            break;
        case Lexical::BlockComment:
            if (c == u'*' && next == u'/') {
                keep(i, i + 2);
                state = Lexical::Code;
                ++i;
            } else {
                keep(i, i + 1);
            }
            break;
        }
    }
    return state;
}

struct Replacement {
    int line;
    int position;
    QString text;
};

using LineFormats = QList<QTextLayout::FormatRange>;

// What one pass asks for: the upper-casing of the text and the marks of every line.
struct PassResult {
    std::vector<Replacement> upperCase;
    std::vector<LineFormats> formats;
};

struct Treatment {
    bool caps;
    bool bold;
    bool colour;
    QTextCharFormat format;
    // Changes whenever the treatment or the keyword list changes; lines scanned under another
    // generation are scanned again.
    quint64 generation;
    // Changes whenever the keyword list changes.
    quint64 keywordsVersion;

    bool any() const { return caps || bold || colour; }
};

// A line's last scan, kept with the line: a line whose text, neighbourhood (last line or not) and
// state at its start (quotes counted, literal or comment open) are unchanged gives the same result,
// so a pass over a long script only scans the lines that changed.
class LineScan : public QTextBlockUserData {
  public:
    QString text;
    bool lineEndFollows = false;
    bool insideQuotesBefore = false;
    Lexical lexicalBefore = Lexical::Code;
    quint64 generation = 0;
    bool insideQuotesAfter = false;
    Lexical lexicalAfter = Lexical::Code;
    LineFormats formats;
    // The upper-casing the line still needs: from this offset on, this text.
    int upperOffset = -1;
    QString upper;
    // The keyword hits depend on the text alone: a line whose state at its start changed (a quote
    // typed above it) keeps them.
    quint64 keywordsVersion = 0;
    std::vector<Span> hits;
};

// Joins overlapping and touching spans (hits of keywords such as "order" and "order by" overlap).
std::vector<Span> unite(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    std::vector<Span> united;
    for (const Span& span : spans) {
        if (!united.empty() && span.start <= united.back().start + united.back().length) {
            Span& last = united.back();
            last.length = std::max(last.length, span.start + span.length - last.start);
        } else {
            united.push_back(span);
        }
    }
    return united;
}

bool touchesKept(const Span& span, const std::vector<bool>& kept) {
    const auto first = kept.begin() + span.start;
    return std::find(first, first + span.length, true) != first + span.length;
}

class Highlighter {
  public:
    Highlighter(KeywordIndex& index, const Treatment& treatment) : mIndex(index), mTreatment(treatment) {}

    PassResult run(QTextDocument* document);

  private:
    bool reuseScan(QTextBlock& block, const QString& line, bool lineEndFollows, PassResult& result);
    void markLine(QTextBlock block, PassResult& result);
    std::vector<Span> hitsOutsideQuotes(QStringView line);
    // The line with its keywords outside literals and comments upper-cased, as one replacement (none when the
    // line is already so).
    void upperCaseLine(const QTextBlock& block, int number, const QString& line,
                       const std::vector<Span>& outside, PassResult& result);

    KeywordIndex& mIndex;
    const Treatment& mTreatment;
    bool mInsideQuotes = false; // an odd number of quotes so far
    Lexical mLexical = Lexical::Code;
    std::vector<Span> mHits;
    std::vector<bool> mKept;
};

PassResult Highlighter::run(QTextDocument* document) {
    PassResult result;
    result.formats.reserve(size_t(document->blockCount()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        markLine(block, result);
    return result;
}

std::vector<Span> Highlighter::hitsOutsideQuotes(QStringView line) {
    std::vector<Span> outside;
    qsizetype counted = 0;
    for (const Span& hit : mHits) {
        for (; counted < hit.start; ++counted)
            mInsideQuotes ^= isQuote(line[counted].unicode());
        if (!mInsideQuotes)
            outside.push_back(hit);
    }
    for (; counted < line.size(); ++counted)
        mInsideQuotes ^= isQuote(line[counted].unicode());
    return outside;
}

bool Highlighter::reuseScan(QTextBlock& block, const QString& line, bool lineEndFollows, PassResult& result) {
    const auto* scan = static_cast<const LineScan*>(block.userData());
    if (!scan || scan->generation != mTreatment.generation || scan->lineEndFollows != lineEndFollows ||
        scan->insideQuotesBefore != mInsideQuotes || scan->lexicalBefore != mLexical || scan->text != line)
        return false;
    mInsideQuotes = scan->insideQuotesAfter;
    mLexical = scan->lexicalAfter;
    if (scan->upperOffset >= 0 && mTreatment.caps)
        result.upperCase.push_back(
            {int(result.formats.size()), block.position() + scan->upperOffset, scan->upper});
    result.formats.push_back(scan->formats);
    return true;
}

void Highlighter::upperCaseLine(const QTextBlock& block, int number, const QString& line,
                                const std::vector<Span>& outside, PassResult& result) {
    QString upper = line;
    qsizetype first = line.size();
    qsizetype last = 0;
    for (const Span& span : outside) {
        if (touchesKept(span, mKept))
            continue;
        const QString part = upperCased(QStringView(line).mid(span.start, span.length));
        if (part == QStringView(line).mid(span.start, span.length))
            continue;
        upper.replace(span.start, span.length, part);
        first = std::min(first, span.start);
        last = std::max(last, span.start + span.length);
    }
    if (first < last)
        result.upperCase.push_back({number, block.position() + int(first), upper.mid(first, last - first)});
}

void Highlighter::markLine(QTextBlock block, PassResult& result) {
    const QString line = block.text();
    const bool lineEndFollows = block.next().isValid();
    if (reuseScan(block, line, lineEndFollows, result))
        return;

    auto* scan = static_cast<LineScan*>(block.userData());
    const bool hitsKept = scan && scan->keywordsVersion == mTreatment.keywordsVersion &&
                          scan->lineEndFollows == lineEndFollows && scan->text == line;
    if (!scan) {
        scan = new LineScan;
        block.setUserData(scan);
    }
    mHits.clear();
    if (hitsKept)
        mHits.swap(scan->hits);
    else if (!mIndex.isEmpty())
        mIndex.findHits(line, lineEndFollows, mHits);
    scan->hits = mHits;
    if (!mTreatment.any())
        mHits.clear();

    scan->text = line;
    scan->lineEndFollows = lineEndFollows;
    scan->insideQuotesBefore = mInsideQuotes;
    scan->lexicalBefore = mLexical;
    scan->generation = mTreatment.generation;
    scan->keywordsVersion = mTreatment.keywordsVersion;
    scan->upperOffset = -1;
    scan->upper.clear();

    const std::vector<Span> outside = hitsOutsideQuotes(line);
    mLexical = followLine(line, mLexical, mTreatment.caps && !outside.empty() ? &mKept : nullptr);

    const size_t replacements = result.upperCase.size();
    if (mTreatment.caps && !outside.empty())
        upperCaseLine(block, int(result.formats.size()), line, outside, result);
    if (result.upperCase.size() != replacements) {
        scan->upperOffset = result.upperCase.back().position - block.position();
        scan->upper = result.upperCase.back().text;
    }

    LineFormats formats;
    if (mTreatment.bold || mTreatment.colour) {
        for (const Span& span : unite(outside))
            formats.append({int(span.start), int(span.length), mTreatment.format});
    }
    scan->insideQuotesAfter = mInsideQuotes;
    scan->lexicalAfter = mLexical;
    scan->formats = formats;
    result.formats.push_back(std::move(formats));
}

// A pass's own edits change the text again; that change needs no pass of its own.
bool passRunning = false;

// Upper-cases in place: the new text goes in after the old, which then goes, so that an insertion
// point at either end of the keyword stays where it is.
void replace(QTextCursor& cursor, const Replacement& replacement) {
    const int end = replacement.position + int(replacement.text.size());
    cursor.setPosition(end);
    cursor.insertText(replacement.text);
    cursor.setPosition(replacement.position);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

// Turns the text before into the text after by replacing the part between what they share at
// either end.
void retype(QTextCursor& cursor, const QString& before, const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    cursor.setPosition(int(head));
    cursor.setPosition(int(before.size() - tail), QTextCursor::KeepAnchor);
    cursor.insertText(after.mid(head, after.size() - tail - head));
}

// One line's share of a pass: its upper-casing and its marks, when they differ from what it has.
struct LineWork {
    int line;
    bool marksDiffer;
    LineFormats formats;
    std::optional<Replacement> upper;
};
using Work = std::vector<LineWork>;

// How the upper-casing enters the undo history.
enum class History { None, Separate, Join, RetypeEdit, Postpone };

// The upper-casing belongs to the edit that caused it: one undo step takes back both. Typing is
// recorded as an undo step that no later edit can join, so that edit is taken back and made again
// together with the upper-casing, as one step; what is upper-cased later joins that step.
History historyFor(const QTextDocument* document, bool editCausedThePass) {
    if (!document->isUndoRedoEnabled())
        return History::None;
    // Text placed by code comes without undo history; its upper-casing adds none either.
    if (!document->isUndoAvailable())
        return History::Separate;
    // Undo and redo return to texts that were upper-cased when they were made; upper-casing one now
    // (the check boxes changed since) would wipe the redo history, so it waits for the next edit.
    if (document->isRedoAvailable())
        return History::Postpone;
    return editCausedThePass ? History::RetypeEdit : History::Join;
}

// Marks are display formats of the lines' layouts, as a syntax highlighter sets them: they neither
// enter the undo history nor count as a change of the text. With the text, they are set in the same
// edit block, so that the lines are laid out once.
void doWork(QTextDocument* document, const Work& work, History history) {
    const bool edits =
        history == History::RetypeEdit ||
        (history != History::Postpone &&
         std::any_of(work.begin(), work.end(), [](const LineWork& w) { return w.upper.has_value(); }));
    QTextCursor cursor(document);
    if (edits) {
        if (history == History::Separate)
            document->setUndoRedoEnabled(false);
        if (history == History::RetypeEdit) {
            const QString edited = document->toRawText();
            document->undo();
            cursor.beginEditBlock();
            retype(cursor, document->toRawText(), edited);
        } else if (history == History::Join) {
            cursor.joinPreviousEditBlock();
        } else {
            cursor.beginEditBlock();
        }
        for (const LineWork& line : work) {
            if (line.upper)
                replace(cursor, *line.upper);
        }
    }
    int from = std::numeric_limits<int>::max();
    int to = -1;
    for (const LineWork& line : work) {
        const QTextBlock block = document->findBlockByNumber(line.line);
        if (!line.marksDiffer || !block.isValid())
            continue;
        block.layout()->setFormats(line.formats);
        from = std::min(from, block.position());
        to = std::max(to, block.position() + block.length());
    }
    if (edits) {
        cursor.endEditBlock();
        if (history == History::Separate)
            document->setUndoRedoEnabled(true);
    } else if (to >= 0) {
        document->markContentsDirty(from, to - from);
    }
}

// Work on lines out of sight, done a slice at a time on later turns of the event loop: laying out a
// whole long script again (a quote typed at its top, Bold switched on) would stall typing. A change
// of the text drops it; the pass that follows the change works it out anew.
class PendingWork : public QObject {
  public:
    static PendingWork* of(QTextDocument* document) {
        auto* pending = document->findChild<PendingWork*>(kName, Qt::FindDirectChildrenOnly);
        return pending ? pending : new PendingWork(document);
    }

    void replace(Work work) {
        mWork = std::move(work);
        mNext = 0;
        mRevision = mDocument->revision();
        if (mWork.empty())
            mTimer.stop();
        else
            mTimer.start();
    }

  private:
    static constexpr size_t kSliceLines = 400;
    static inline const QString kName = QStringLiteral("pendingKeywordWork");

    explicit PendingWork(QTextDocument* document) : QObject(document), mDocument(document) {
        setObjectName(kName);
        mTimer.setSingleShot(true);
        mTimer.setInterval(0);
        QObject::connect(&mTimer, &QTimer::timeout, this, [this] { doSlice(); });
    }

    void doSlice() {
        if (mDocument->revision() != mRevision || passRunning) {
            mWork.clear();
            return;
        }
        const QScopedValueRollback<bool> guard(passRunning, true);
        const size_t end = std::min(mWork.size(), mNext + kSliceLines);
        doWork(mDocument, Work(mWork.begin() + qsizetype(mNext), mWork.begin() + qsizetype(end)),
               historyFor(mDocument, false));
        mRevision = mDocument->revision();
        mNext = end;
        if (mNext < mWork.size())
            mTimer.start();
        else
            mWork.clear();
    }

    QTextDocument* mDocument;
    QTimer mTimer;
    Work mWork;
    size_t mNext = 0;
    int mRevision = 0;
};

// The lines in sight, with a margin: their work is done by the pass itself.
struct LinesInSight {
    int first;
    int last;
    bool contains(int line) const { return line >= first && line <= last; }
};

LinesInSight linesInSight(QTextEdit* field) {
    constexpr int kMargin = 100;
    const QWidget* viewport = field->viewport();
    // While the text is still being laid out, a point can map to a later line than it shows.
    const int first =
        field->verticalScrollBar()->value() == 0 ? 0 : field->cursorForPosition(QPoint(0, 0)).blockNumber();
    const int last = field->cursorForPosition(QPoint(viewport->width(), viewport->height())).blockNumber();
    return {first - kMargin, last + kMargin};
}

// The lines whose text or marks must change, split into those done now and those left for later
// turns: all are done now when they are few.
std::pair<Work, Work> splitWork(QTextDocument* document, const PassResult& result,
                                const LinesInSight& sight) {
    constexpr size_t kAtOnce = 400;
    Work work;
    size_t replacement = 0;
    int number = 0;
    for (QTextBlock block = document->begin(); block.isValid() && size_t(number) < result.formats.size();
         block = block.next(), ++number) {
        const LineFormats& formats = result.formats[size_t(number)];
        const bool marksDiffer = block.layout()->formats() != formats;
        std::optional<Replacement> upper;
        if (replacement < result.upperCase.size() && result.upperCase[replacement].line == number)
            upper = result.upperCase[replacement++];
        if (marksDiffer || upper)
            work.push_back({number, marksDiffer, formats, std::move(upper)});
    }
    if (work.size() <= kAtOnce)
        return {std::move(work), {}};
    Work now;
    Work later;
    for (LineWork& line : work)
        (sight.contains(line.line) ? now : later).push_back(std::move(line));
    // Lines below the view first: reading goes on downwards.
    std::stable_partition(later.begin(), later.end(),
                          [&](const LineWork& line) { return line.line > sight.last; });
    return {std::move(now), std::move(later)};
}

void applyPass(QTextDocument* document, const PassResult& result, const LinesInSight& sight) {
    auto [now, later] = splitWork(document, result, sight);
    const History history = result.upperCase.empty() ? History::Postpone : historyFor(document, true);
    doWork(document, now, history);
    PendingWork::of(document)->replace(std::move(later));
}

void placeInsertionPoint(QTextEdit* field, int position) {
    QTextCursor cursor = field->textCursor();
    if (!cursor.hasSelection() && cursor.position() == position)
        return;
    cursor.setPosition(position);
    field->setTextCursor(cursor);
}

// The index follows the keyword list; it is rebuilt only when the list changed.
KeywordIndex& keywordIndex(bool* rebuilt) {
    static KeywordIndex index;
    static QStringList indexed;
    *rebuilt = indexed != fKeywords();
    if (*rebuilt) {
        index.rebuild(fKeywords());
        indexed = fKeywords();
    }
    return index;
}

// The generation of the treatment asked for: a new one whenever it or the keyword list changes.
quint64 generationOf(const Treatment& treatment, bool keywordsChanged) {
    static quint64 generation = 1;
    static Treatment last{};
    if (keywordsChanged || treatment.caps != last.caps || treatment.bold != last.bold ||
        treatment.colour != last.colour || treatment.format != last.format)
        ++generation;
    last = treatment;
    return generation;
}

} // namespace

void ChangeText(QTextEdit* field, bool caps, bool bold, bool colour, const QColor& colourValue) {
    if (!field || passRunning)
        return;
    const QScopedValueRollback<bool> guard(passRunning, true);

    QTextDocument* document = field->document();
    const int selectionStart = field->textCursor().selectionStart();
    Treatment treatment{caps, bold, colour, QTextCharFormat(), 0, 0};
    if (bold)
        treatment.format.setFontWeight(QFont::Bold);
    if (colour)
        treatment.format.setForeground(colourValue);
    bool keywordsChanged = false;
    KeywordIndex& index = keywordIndex(&keywordsChanged);
    static quint64 keywordsVersion = 0;
    keywordsVersion += keywordsChanged ? 1 : 0;
    treatment.keywordsVersion = keywordsVersion;
    treatment.generation = generationOf(treatment, keywordsChanged);

    const LinesInSight sight = linesInSight(field);
    applyPass(document, Highlighter(index, treatment).run(document), sight);
    placeInsertionPoint(field, selectionStart);
}

} // namespace mSyntaxControl
