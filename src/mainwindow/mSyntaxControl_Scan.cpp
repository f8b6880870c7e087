#include "mainwindow/mSyntaxControl_Scan.h"

#include <QChar>

#include <algorithm>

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

bool overlapsItself(std::u16string_view keyword) {
    for (size_t border = 1; border < keyword.size(); ++border) {
        if (keyword.substr(0, border) == keyword.substr(keyword.size() - border))
            return true;
    }
    return false;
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

bool isAllCode(const Span& span, const std::vector<bool>& code) {
    const auto first = code.begin() + span.start;
    return std::find(first, first + span.length, false) == first + span.length;
}

// Joins overlapping and touching spans (hits of keywords such as "order" and "order by" overlap).
std::vector<Span> unite(std::vector<Span> spans) {
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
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

void KeywordIndex::rebuild(const QStringList& keywords) {
    *this = KeywordIndex();
    // The folded keywords go into one text, one after the other: a list of a million keywords then
    // costs a few allocations rather than one per keyword. Folding keeps the length, so the text is
    // reserved in full and a keyword's characters never move once in it.
    size_t characters = 0;
    for (const QString& keyword : keywords)
        characters += size_t(keyword.size());
    mText.reserve(characters);
    size_t slotCount = 16;
    while (slotCount < 2 * size_t(keywords.size()))
        slotCount *= 2;
    mSlots.assign(slotCount, Slot{});
    mFolded.reserve(size_t(keywords.size()));
    std::u16string folded;
    for (const QString& keyword : keywords) {
        // An empty keyword marks nothing; one with a line end could never lie within a line.
        if (keyword.isEmpty() || keyword.contains(u'\n'))
            continue;
        foldInto(keyword, folded);
        // A keyword already in the table is a repeat: the first of each stays, in list order.
        const size_t hash = std::hash<std::u16string_view>()(folded);
        Slot& slot = slotOf(folded, hash);
        if (slot.id != kNoKeyword)
            continue;
        slot = {quint32(hash), quint32(mFolded.size())};
        mFolded.emplace_back(mText.data() + mText.size(), folded.size());
        mText.insert(mText.end(), folded.begin(), folded.end());
    }
    for (const std::u16string_view keyword : mFolded)
        mMaxLength = std::max(mMaxLength, qsizetype(keyword.size()));
    for (size_t id = 0; id < mFolded.size(); ++id) {
        const std::u16string_view keyword(mFolded[id]);
        mSelfOverlapping.push_back(overlapsItself(keyword));
        const char16_t first = keyword.front();
        std::vector<bool>& lengths = first < 128 ? mAsciiStarts[first] : mOtherStarts[first];
        lengths.resize(size_t(mMaxLength) + 1);
        lengths[keyword.size()] = true;
    }
    mOccurrence.assign(mFolded.size(), kNotSearched);
}

// Open addressing: the slot that holds the keyword, or the empty slot where it would go. A slot keeps
// its keyword's hash, so that most keywords that are not the one sought are told apart without
// reading their text.
KeywordIndex::Slot& KeywordIndex::slotOf(std::u16string_view keyword, size_t hash) {
    const auto shortHash = quint32(hash);
    const size_t mask = mSlots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = mSlots[i];
        if (slot.id == kNoKeyword || (slot.hash == shortHash && mFolded[slot.id] == keyword))
            return slot;
    }
}

quint32 KeywordIndex::idOf(std::u16string_view keyword) {
    return mSlots.empty() ? kNoKeyword : slotOf(keyword, std::hash<std::u16string_view>()(keyword)).id;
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
    if (occurrence == kNotSearched) {
        occurrence = find(0);
        mSearchedIds.push_back(id);
    }
    while (occurrence < at)
        occurrence = find(occurrence + qsizetype(keyword.size()));
    return occurrence == at;
}

void KeywordIndex::findHits(QStringView line, bool lineEndFollows, std::vector<Span>& hits) {
    const qsizetype length = line.size();
    const qsizetype searched = lineEndFollows ? length : std::max<qsizetype>(length - 1, 0);
    foldInto(line, mLine);
    const std::u16string_view folded(mLine);
    // Only the keywords the last line searched are reset: a long list would cost every line a pass
    // over it.
    for (const size_t id : mSearchedIds)
        mOccurrence[id] = kNotSearched;
    mSearchedIds.clear();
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
            const quint32 id = idOf(folded.substr(size_t(start), size_t(end - start)));
            if (id == kNoKeyword)
                continue;
            if (mSelfOverlapping[id] && !isSearchedOccurrence(id, start, folded.substr(0, size_t(searched))))
                continue;
            hits.push_back({start, end - start});
        }
    }
}

LineState followLine(QStringView line, LineState before) {
    bool inside = before.insideQuotes;
    for (const QChar c : line)
        inside ^= isQuote(c.unicode());
    return {inside, followLexical(line, before.lexical, nullptr)};
}

LineTreatment treatLine(QStringView line, LineState before, const std::vector<Span>& hits, bool marks,
                        bool caps) {
    LineTreatment treatment;
    if (hits.empty() || (!marks && !caps))
        return treatment;
    std::vector<Span> outside;
    bool inside = before.insideQuotes;
    qsizetype counted = 0;
    for (const Span& hit : hits) {
        for (; counted < hit.start; ++counted)
            inside ^= isQuote(line[counted].unicode());
        if (!inside)
            outside.push_back(hit);
    }
    if (marks)
        treatment.marks = unite(outside);
    if (!caps || outside.empty())
        return treatment;
    std::vector<bool> code;
    followLexical(line, before.lexical, &code);
    for (const Span& span : outside) {
        const QStringView text = line.mid(span.start, span.length);
        if (isAllCode(span, code) && upperCased(text) != text)
            treatment.upper.push_back(span);
    }
    return treatment;
}

} // namespace mSyntaxControl::scan
