#pragma once

// The keyword highlighting's work on one line of text: where the keywords stand, which of them are
// marked and which upper-cased. Plain data in, plain data out: no document and no widget.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mSyntaxControl::scan {

struct Span {
    qsizetype start;
    qsizetype length;
    qsizetype end() const { return start + length; }
    bool operator==(const Span&) const = default;
};

// Upper case one code point for one, so that the text keeps its length and every later position.
QString upperCased(QStringView text);

// The keyword list prepared for one linear scan per line: an occurrence can only start where no word
// character precedes it and end where none follows, so only those places are looked up, by their
// case-folded text, among keywords of that first character and length.
class KeywordIndex {
  public:
    KeywordIndex() = default;
    KeywordIndex(const KeywordIndex&) = delete; // the copy's views would be the original's
    KeywordIndex& operator=(const KeywordIndex&) = delete;
    KeywordIndex(KeywordIndex&&) = default;
    KeywordIndex& operator=(KeywordIndex&&) = default;

    void rebuild(const QStringList& keywords);
    bool isEmpty() const { return mFolded.empty(); }

    // Appends the hits of one line in order of position. Lines are scanned alone: a keyword holds no
    // line end. On the text's last line (lineEndFollows false) the last character is never searched.
    void findHits(QStringView line, bool lineEndFollows, std::vector<Span>& hits);

  private:
    const std::vector<bool>* lengthsStartingWith(char16_t folded) const;
    bool isSearchedOccurrence(size_t id, qsizetype at, std::u16string_view searched);

    static constexpr quint32 kNoKeyword = std::numeric_limits<quint32>::max();
    struct Slot {
        quint32 hash = 0;
        quint32 id = kNoKeyword;
    };
    Slot& slotOf(std::u16string_view keyword, size_t hash);
    // The keyword's id, or kNoKeyword.
    quint32 idOf(std::u16string_view keyword);

    // The keywords, case-folded, one after the other. A vector, not a string: a move keeps its
    // characters where they are, and the views of mFolded with them.
    std::vector<char16_t> mText;
    std::vector<std::u16string_view> mFolded; // per id: a distinct keyword, within mText
    std::vector<Slot> mSlots;                 // by hash of their keyword, at most half of them taken
    // A keyword whose start equals its end ("else") can overlap itself; its occurrences are then
    // found one after the other from the start, each search resuming after the previous occurrence.
    std::vector<bool> mSelfOverlapping;
    static constexpr qsizetype kNotSearched = -1;
    static constexpr qsizetype kNoOccurrence = std::numeric_limits<qsizetype>::max();
    std::vector<qsizetype> mOccurrence; // per keyword: its latest occurrence in the current line
    std::vector<size_t> mSearchedIds;   // the keywords searched in the current line
    std::vector<bool> mAsciiStarts[128];
    std::unordered_map<char16_t, std::vector<bool>> mOtherStarts;
    qsizetype mMaxLength = 0;
    std::u16string mLine;
    std::vector<qsizetype> mEnds;
};

// What the SQL text is at a character. Upper-casing must never reach into a string literal, a quoted
// name or a comment, whatever the quote count says: in a literal or a name it would change what the
// statement does, in a comment what the author wrote.
enum class Lexical : quint8 { Code, Literal, QuotedName, BracketName, BacktickName, BlockComment };

// Where the text stands at the start or end of a line. insideQuotes is the count of quotes of both
// kinds from the start of the text, odd or even: the rule for marking. lexical is the rule for
// upper-casing. Both follow from the text alone.
struct LineState {
    bool insideQuotes = false;
    Lexical lexical = Lexical::Code;
    bool operator==(const LineState&) const = default;
};

// The state at the end of a line that starts in the given state.
LineState followLine(QStringView line, LineState before);

// What one line asks for, given its hits: the spans to mark (hits outside quotes, overlapping ones
// joined) and the hits to upper-case (outside quotes, in code, and not upper case already).
struct LineTreatment {
    std::vector<Span> marks;
    std::vector<Span> upper;
};
LineTreatment treatLine(QStringView line, LineState before, const std::vector<Span>& hits, bool marks,
                        bool caps);

} // namespace mSyntaxControl::scan
