#include "mainwindow/mSyntaxControl_Scan.h"

#include <QChar>
#include <QRandomGenerator>

#include <algorithm>
#include <bit>
#include <cstring>

namespace mSyntaxControl::scan {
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

// Whether the keyword has a border, a start that is also its end, found in one walk (the longest
// border of each of its starts, each from the one before).
bool overlapsItself(std::u16string_view keyword, std::vector<size_t>& border) {
    border.assign(keyword.size(), 0);
    for (size_t i = 1; i < keyword.size(); ++i) {
        size_t b = border[i - 1];
        while (b > 0 && keyword[i] != keyword[b])
            b = border[b - 1];
        border[i] = keyword[i] == keyword[b] ? b + 1 : b;
    }
    return !keyword.empty() && border.back() > 0;
}

// As ==, compared a block at a time.
bool isSameText(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

// The hash is a polynomial in the base, modulo the prime 2^61 - 1.
constexpr quint64 kHashPrime = (quint64(1) << 61) - 1;

quint64 reduced(quint64 value) {
    return value >= kHashPrime ? value - kHashPrime : value;
}

quint64 multiplied(quint64 a, quint64 b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return reduced((quint64(product) & kHashPrime) + quint64(product >> 61));
}

size_t slotCountFor(size_t keywords) {
    size_t count = 16;
    while (count < 2 * keywords)
        count *= 2;
    return count;
}

// The character that closes a quoted part opened in the given state.
char16_t closerOf(Lexical state) {
    switch (state) {
    case Lexical::Literal:
        return u'\'';
    case Lexical::QuotedName:
        return u'"';
    case Lexical::BracketName:
        return u']';
    case Lexical::BacktickName:
        return u'`';
    default:
        return u'\0';
    }
}

Lexical openedBy(char16_t c) {
    switch (c) {
    case u'\'':
        return Lexical::Literal;
    case u'"':
        return Lexical::QuotedName;
    case u'[':
        return Lexical::BracketName;
    case u'`':
        return Lexical::BacktickName;
    default:
        return Lexical::Code;
    }
}

// Follows one line from state; marks in code the characters that are plain SQL (neither literal, nor
// quoted name, nor comment). A line comment ends with its line; the other states carry on to the
// next line. A doubled quote closes and at once reopens, which keeps its characters quoted.
Lexical followLexical(QStringView line, Lexical state, std::vector<bool>* code) {
    if (code)
        code->assign(size_t(line.size()), false);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        const char16_t next = i + 1 < line.size() ? line[i + 1].unicode() : u'\0';
        if (state == Lexical::BlockComment) {
            if (c == u'*' && next == u'/') {
                state = Lexical::Code;
                ++i;
            }
        } else if (state != Lexical::Code) {
            if (c == closerOf(state))
                state = Lexical::Code;
        } else if (c == u'-' && next == u'-') {
            return state;
        } else if (c == u'/' && next == u'*') {
            state = Lexical::BlockComment;
            ++i;
        } else if (const Lexical opened = openedBy(c); opened != Lexical::Code) {
            state = opened;
        } else if (code) {
            (*code)[size_t(i)] = true;
        }
    }
    return state;
}

// How many characters from start on are plain SQL, up to the longest keyword.
qsizetype codeFrom(qsizetype start, const std::vector<bool>& code) {
    const auto first = code.begin() + start;
    const auto last = first + std::min<qsizetype>(kLongestKeyword, qsizetype(code.size()) - start);
    return std::find(first, last, false) - first;
}

// Joins overlapping and touching spans, given in order of their starts (hits of keywords such as
// "order by" and "by" overlap).
std::vector<Span> unite(const std::vector<Span>& spans) {
    std::vector<Span> united;
    for (const Span& span : spans) {
        if (!united.empty() && span.start <= united.back().end()) {
            Span& last = united.back();
            last.length = std::max(last.length, span.end() - last.start);
        } else {
            united.push_back(span);
        }
    }
    return united;
}

} // namespace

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

qsizetype Lengths::longestUpTo(qsizetype most) const {
    most = std::min(most, kLongestKeyword);
    for (size_t word = 2; word-- > 0;) {
        const qsizetype below = qsizetype(word) * 64; // the lengths of this word are below + 1 and up
        if (most <= below)
            continue;
        const qsizetype bits = std::min<qsizetype>(most - below, 64);
        const quint64 kept = bits == 64 ? mWords[word] : mWords[word] & ((quint64(1) << bits) - 1);
        if (kept)
            return below + std::bit_width(kept);
    }
    return 0;
}

void KeywordIndex::rebuild(const QStringList& keywords) {
    *this = KeywordIndex();
    mBase = QRandomGenerator::global()->bounded(quint64(1) << 32, kHashPrime - 1);
    // The folded keywords go into one text, one after the other: a list of a million keywords then
    // costs a few allocations rather than one per keyword. Folding keeps the length, so the text is
    // reserved in full and a keyword's characters never move once in it.
    size_t characters = 0;
    size_t count = 0;
    for (const QString& keyword : keywords) {
        if (keyword.size() <= kLongestKeyword) {
            characters += size_t(keyword.size());
            ++count;
        }
    }
    mText.reserve(characters);
    mSlots.assign(slotCountFor(count), Slot{});
    mFolded.reserve(count);
    std::u16string folded;
    for (const QString& keyword : keywords) {
        // An empty keyword marks nothing; one with a line end could never lie within a line.
        if (keyword.isEmpty() || keyword.size() > kLongestKeyword || keyword.contains(u'\n'))
            continue;
        foldInto(keyword, folded);
        // A keyword already in the table is a repeat: the first of each stays, in list order.
        const quint64 hash = hashOf(folded);
        Slot& slot = slotOf(folded, hash);
        if (slot.id != kNoKeyword)
            continue;
        slot = {quint32(hash >> 29), quint32(mFolded.size())};
        mFolded.emplace_back(mText.data() + mText.size(), folded.size());
        mText.insert(mText.end(), folded.begin(), folded.end());
    }
    mChainOf.reserve(mFolded.size());
    std::vector<size_t> borders;
    for (const std::u16string_view keyword : mFolded) {
        mMaxLength = std::max(mMaxLength, qsizetype(keyword.size()));
        const bool overlaps = overlapsItself(keyword, borders);
        mChainOf.push_back(overlaps ? quint32(mChains.size()) : kNoChain);
        if (overlaps)
            mChains.emplace_back();
        const char16_t first = keyword.front();
        (first < 128 ? mAsciiStarts[first] : mOtherStarts[first]).add(qsizetype(keyword.size()));
    }
}

size_t KeywordIndex::footprint() const {
    // A node of the map holds its entry, a link and the hash of its key.
    const size_t startNode = sizeof(std::pair<const char16_t, Lengths>) + 2 * sizeof(void*);
    return sizeof(*this) + mText.capacity() * sizeof(char16_t) +
           mFolded.capacity() * sizeof(std::u16string_view) + mSlots.capacity() * sizeof(Slot) +
           mChainOf.capacity() * sizeof(quint32) + mChains.capacity() * sizeof(Chain) +
           mOtherStarts.size() * startNode + mOtherStarts.bucket_count() * sizeof(void*) +
           mLine.capacity() * sizeof(char16_t) + mEnds.capacity() * sizeof(qsizetype);
}

quint64 KeywordIndex::extendHash(quint64 hash, char16_t c) const {
    return reduced(multiplied(hash, mBase) + quint64(c) + 1);
}

quint64 KeywordIndex::hashOf(std::u16string_view text) const {
    quint64 hash = 0;
    for (const char16_t c : text)
        hash = extendHash(hash, c);
    return hash;
}

// Open addressing: the slot that holds the keyword, or the empty slot where it would go. A slot keeps
// bits of its keyword's hash, so that most keywords that are not the one sought are told apart without
// reading their text.
KeywordIndex::Slot& KeywordIndex::slotOf(std::u16string_view keyword, quint64 hash) {
    const auto shortHash = quint32(hash >> 29);
    const size_t mask = mSlots.size() - 1;
    for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
        Slot& slot = mSlots[i];
        if (slot.id == kNoKeyword || (slot.hash == shortHash && isSameText(mFolded[slot.id], keyword)))
            return slot;
    }
}

quint32 KeywordIndex::idOf(std::u16string_view keyword, quint64 hash) {
    return mSlots.empty() ? kNoKeyword : slotOf(keyword, hash).id;
}

const Lengths* KeywordIndex::lengthsStartingWith(char16_t folded) const {
    if (folded < 128)
        return mAsciiStarts[folded].isEmpty() ? nullptr : &mAsciiStarts[folded];
    const auto it = mOtherStarts.find(folded);
    return it == mOtherStarts.end() ? nullptr : &it->second;
}

// Whether the occurrence of the keyword at `at` is one that a search from the start of the line finds,
// each search resuming after the occurrence found before. That depends only on the occurrences that
// overlap one another up to `at`: the walk goes back over those, then forward from the first of them.
// Asked in increasing order of position within a line, so that what a walk learnt carries over.
bool KeywordIndex::isSearchedOccurrence(Chain& chain, std::u16string_view keyword, qsizetype at,
                                        std::u16string_view searched) {
    const auto length = qsizetype(keyword.size());
    // The first occurrence from `from` to `to`, or -1.
    const auto firstIn = [&](qsizetype from, qsizetype to) -> qsizetype {
        if (from > to)
            return -1;
        const size_t found = searched.substr(size_t(from), size_t(to - from + length)).find(keyword);
        return found == std::u16string_view::npos ? -1 : from + qsizetype(found);
    };
    if (chain.line != mLines)
        chain = {0, 0, mLines};
    qsizetype first = at;
    for (qsizetype before = at; before >= 0;
         before = firstIn(std::max(chain.resolved, first - length + 1), first - 1))
        first = before;
    // The occurrence at `at` is known; those before it are looked for.
    bool found = false;
    for (qsizetype from = std::max(first, chain.free); from <= at; from = chain.free) {
        const qsizetype occurrence = firstIn(from, at - 1);
        found = occurrence < 0;
        chain.free = (found ? at : occurrence) + length;
    }
    chain.resolved = at + 1;
    return found;
}

void KeywordIndex::findHits(QStringView line, bool lineEndFollows, std::vector<Hits>& hits) {
    const qsizetype length = line.size();
    const qsizetype searched = lineEndFollows ? length : std::max<qsizetype>(length - 1, 0);
    foldInto(line, mLine);
    const std::u16string_view folded(mLine);
    ++mLines;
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
        const Lengths* lengths = lengthsStartingWith(folded[size_t(start)]);
        if (!lengths)
            continue;
        const qsizetype lastEnd = std::min(searched, start + mMaxLength);
        while (mEnds[firstEnd] <= start)
            ++firstEnd;
        Hits found{start, {}};
        quint64 hash = 0;
        qsizetype hashed = start;
        for (size_t e = firstEnd; mEnds[e] <= lastEnd; ++e) {
            const qsizetype end = mEnds[e];
            if (!lengths->has(end - start))
                continue;
            for (; hashed < end; ++hashed)
                hash = extendHash(hash, folded[size_t(hashed)]);
            const quint32 id = idOf(folded.substr(size_t(start), size_t(end - start)), hash);
            if (id == kNoKeyword)
                continue;
            const quint32 chain = mChainOf[id];
            if (chain != kNoChain &&
                !isSearchedOccurrence(mChains[chain], mFolded[id], start, folded.substr(0, size_t(searched))))
                continue;
            found.lengths.add(end - start);
        }
        if (!found.lengths.isEmpty())
            hits.push_back(found);
    }
}

LineState followLine(QStringView line, LineState before) {
    bool inside = before.insideQuotes;
    for (const QChar c : line)
        inside ^= isQuote(c.unicode());
    return {inside, followLexical(line, before.lexical, nullptr)};
}

LineTreatment treatLine(QStringView line, LineState before, const std::vector<Hits>& hits, bool marks,
                        bool caps) {
    LineTreatment treatment;
    if (hits.empty() || (!marks && !caps))
        return treatment;
    std::vector<const Hits*> outside;
    bool inside = before.insideQuotes;
    qsizetype counted = 0;
    for (const Hits& hit : hits) {
        for (; counted < hit.start; ++counted)
            inside ^= isQuote(line[counted].unicode());
        if (!inside)
            outside.push_back(&hit);
    }
    if (marks) {
        std::vector<Span> spans;
        spans.reserve(outside.size());
        for (const Hits* hit : outside)
            spans.push_back({hit->start, hit->lengths.longest()});
        treatment.marks = unite(spans);
    }
    if (!caps || outside.empty())
        return treatment;
    std::vector<bool> code;
    followLexical(line, before.lexical, &code);
    for (const Hits* hit : outside) {
        const qsizetype length = hit->lengths.longestUpTo(codeFrom(hit->start, code));
        const QStringView text = line.mid(hit->start, length);
        if (length > 0 && upperCased(text) != text)
            treatment.upper.push_back({hit->start, length});
    }
    return treatment;
}

} // namespace mSyntaxControl::scan
