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

// A keyword is a word of SQL: a line of the keywords file longer than this is no keyword and is never
// searched. The bound keeps the search of a line, and the tables behind it, in proportion to the line
// and to the file, whatever the file holds.
constexpr qsizetype kLongestKeyword = 128;

// A set of keyword lengths, 1 to kLongestKeyword.
class Lengths {
  public:
    void add(qsizetype length) { mWords[index(length)] |= bit(length); }
    bool has(qsizetype length) const { return (mWords[index(length)] & bit(length)) != 0; }
    bool isEmpty() const { return (mWords[0] | mWords[1]) == 0; }
    // The greatest length of the set that is at most `most`, or 0.
    qsizetype longestUpTo(qsizetype most) const;
    qsizetype longest() const { return longestUpTo(kLongestKeyword); }

  private:
    static size_t index(qsizetype length) { return size_t(length - 1) / 64; }
    static quint64 bit(qsizetype length) { return quint64(1) << (size_t(length - 1) % 64); }
    quint64 mWords[2] = {0, 0};
};

// The keywords found at one place of a line, by their lengths.
struct Hits {
    qsizetype start;
    Lengths lengths;
};

// The keyword list prepared for one linear scan per line: an occurrence can only start where no word
// character precedes it and end where none follows, so only those places are looked up, by their
// case-folded text, among keywords of that first character and length. Time and memory grow with the
// characters of the list and of the line, never with their product.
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
    void findHits(QStringView line, bool lineEndFollows, std::vector<Hits>& hits);

    // The bytes the index holds, for its keywords and for the line it searched last.
    size_t footprint() const;

  private:
    const Lengths* lengthsStartingWith(char16_t folded) const;
    struct Chain;
    bool isSearchedOccurrence(Chain& chain, std::u16string_view keyword, qsizetype at,
                              std::u16string_view searched);

    static constexpr quint32 kNoKeyword = std::numeric_limits<quint32>::max();
    struct Slot {
        quint32 hash = 0;
        quint32 id = kNoKeyword;
    };
    // A hash of a text that grows by one character at a time, so that the texts from one place of a
    // line to each place where a keyword could end are hashed in one walk. Its base is drawn at
    // random, so that no keywords file can be made whose keywords all fall on one slot.
    quint64 extendHash(quint64 hash, char16_t c) const;
    quint64 hashOf(std::u16string_view text) const;
    Slot& slotOf(std::u16string_view keyword, quint64 hash);
    // The keyword's id, or kNoKeyword.
    quint32 idOf(std::u16string_view keyword, quint64 hash);

    quint64 mBase = 0;
    // The keywords, case-folded, one after the other. A vector, not a string: a move keeps its
    // characters where they are, and the views of mFolded with them.
    std::vector<char16_t> mText;
    std::vector<std::u16string_view> mFolded; // per id: a distinct keyword, within mText
    std::vector<Slot> mSlots;                 // by hash of their keyword, at most half of them taken
    // A keyword whose start equals its end ("else") can overlap itself; its occurrences are then
    // found one after the other from the start, each search resuming after the previous occurrence.
    // Such a keyword has a chain, which tells where its occurrences stand in the line searched: the
    // occurrences before `resolved` are known, and the next one that counts starts at `free` or later.
    struct Chain {
        qsizetype resolved = 0;
        qsizetype free = 0;
        quint64 line = 0; // the line it was last used in; a chain of an earlier line starts afresh
    };
    static constexpr quint32 kNoChain = std::numeric_limits<quint32>::max();
    std::vector<quint32> mChainOf; // per id
    std::vector<Chain> mChains;
    quint64 mLines = 0; // lines searched
    Lengths mAsciiStarts[128];
    std::unordered_map<char16_t, Lengths> mOtherStarts;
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
// joined) and the spans to upper-case (hits outside quotes, in code, and not upper case already; of
// the hits at one place, the longest such, which holds the others).
struct LineTreatment {
    std::vector<Span> marks;
    std::vector<Span> upper;
};
LineTreatment treatLine(QStringView line, LineState before, const std::vector<Hits>& hits, bool marks,
                        bool caps);

} // namespace mSyntaxControl::scan
