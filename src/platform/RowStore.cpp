#include "platform/RowStore.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <utility>

namespace platform {

// A row's bytes: varint (cell count << 2 | form), one varint per cell (its length in code units of the
// form << 1 | number), one padding byte when needed to put UTF-16 text on an even offset, then the
// cells' text back to back. The form is Latin-1 (one byte a character), UTF-16, or UTF-8 as a
// database handed it out, kept as it came and decoded only when a cell is read. In the one-byte forms
// a cell that is a plain whole number (such as a row number or an id) is kept as a varint of its
// value, its length then counting the varint's bytes; it reads back as the same digits. A row with a
// cell that holds no text has the form Bytes: UTF-8 whose lengths are (length << 2 | binary << 1 |
// number), so that rows of text alone keep their one-byte lengths; both flags mark a value too large
// to keep, which has no bytes. The UTF-16 form holds no numbers: there that flag marks a value too
// large to keep. Rows start on even offsets, so a row's bytes can be copied to any other even offset
// unchanged.
namespace {

enum Form : unsigned { Latin1 = 0, Utf16 = 1, Utf8 = 2, Bytes = 3 };
constexpr int FormBits = 2;
constexpr std::uint64_t NumberFlag = 1;
constexpr std::uint64_t BinaryFlag = 2;
constexpr std::uint64_t TooLargeFlags = NumberFlag | BinaryFlag;

// An array of its own, unlike a string literal, which the linker may share with an equal literal
// elsewhere: no other text has these characters.
constexpr char16_t TooLargeText[] = u"Value Too Large to Show ...";

int lengthShift(Form form) {
    return form == Bytes ? 2 : 1;
}

// What reading cells cost on this thread (see RowStore::convertedCells).
thread_local qint64 tConvertedCells = 0;
thread_local qint64 tConvertedCharacters = 0;

QString counted(QString text) {
    ++tConvertedCells;
    tConvertedCharacters += text.size();
    return text;
}

constexpr char HexDigits[] = "0123456789ABCDEF";

char16_t* writeHex(QByteArrayView bytes, char16_t* out) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = char16_t(HexDigits[byte >> 4]);
        *out++ = char16_t(HexDigits[byte & 0xF]);
    }
    return out;
}

// The first `characters` of the hexadecimal literal of `bytes` (all of it for -1), made from only the
// bytes those characters show.
QString hexLiteralPrefix(QByteArrayView bytes, qsizetype characters) {
    const qsizetype whole = bytes.size() * 2 + 3;
    const qsizetype size = characters < 0 ? whole : std::min(characters, whole);
    // The bytes that reach into the prefix, all of them with the quotes; the size cuts what runs past.
    const qsizetype shownBytes = std::min(bytes.size(), std::max(size - 1, qsizetype(0)) / 2);
    QString literal(shownBytes * 2 + 3, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(literal.data());
    *out++ = u'X';
    *out++ = u'\'';
    out = writeHex(bytes.first(shownBytes), out);
    *out = u'\'';
    literal.truncate(size);
    return literal;
}

// Most cells are ASCII: eight bytes at a time find that out; only text past its ASCII start goes to the
// full check, from the start of the first block that is not ASCII, which starts a character.
bool isUtf8(QByteArrayView bytes) {
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t block;
        std::memcpy(&block, data + at, 8);
        if (block & 0x8080808080808080u)
            return bytes.sliced(at).isValidUtf8();
    }
    for (; at < size; ++at) {
        if (static_cast<unsigned char>(data[at]) >= 0x80)
            return bytes.sliced(at).isValidUtf8();
    }
    return true;
}

// The end of a prefix of valid UTF-8 that gives at least `characters` UTF-16 units, or all of it:
// every unit takes at most three bytes, and the cut is moved back to the start of a character.
qsizetype utf8PrefixEnd(const char* text, qsizetype size, qsizetype characters) {
    qsizetype end = std::min(size, characters * 3 + 3);
    while (end < size && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

// Marks a cell that is no plain number, among the numbers of a row being written.
constexpr std::uint64_t NoNumber = ~std::uint64_t(0);

// Rows go to chunks of this size while a store is small; a row larger than that gets a chunk of its
// own. A store past LargeAfterChunks chunks, a big list, takes its new chunks from LargeBlocks.
constexpr std::size_t ChunkSize = std::size_t(1) << 20;
constexpr std::size_t LargeAfterChunks = 4;

std::size_t varintSize(std::uint64_t value) {
    std::size_t size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

void writeVarint(char*& out, std::uint64_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<char>(value);
}

std::uint64_t readVarint(const char*& in) {
    std::uint64_t value = 0;
    int shift = 0;
    for (;;) {
        const auto byte = static_cast<unsigned char>(*in++);
        value |= std::uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
        shift += 7;
    }
}

bool fitsLatin1(QStringView text) {
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    char16_t all = 0;
    for (qsizetype i = 0; i < size; ++i)
        all |= chars[i];
    return all < 0x100;
}

// The value of a cell written as a plain whole number: 1 to 18 digits, no sign, no leading zero (so
// that the digits of the value are the cell's text again); NoNumber for any other cell.
template <class Char> std::uint64_t plainNumber(const Char* text, qsizetype size) {
    if (size < 1 || size > 18 || (text[0] == Char('0') && size > 1))
        return NoNumber;
    std::uint64_t value = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] < Char('0') || text[i] > Char('9'))
            return NoNumber;
        value = value * 10 + std::uint64_t(text[i] - Char('0'));
    }
    return value;
}

std::uint64_t plainNumber(QByteArrayView text) {
    return plainNumber(text.data(), text.size());
}

std::uint64_t plainNumber(QStringView text) {
    return plainNumber(text.utf16(), text.size());
}

void copyText(char*& out, QByteArrayView text) {
    if (!text.isEmpty())
        std::memcpy(out, text.data(), std::size_t(text.size()));
    out += text.size();
}

// Latin-1 text, one byte a character.
void copyText(char*& out, QStringView text) {
    const char16_t* chars = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        *out++ = static_cast<char>(chars[i]);
}

// The parts of an encoded row.
struct RowView {
    explicit RowView(const char* bytes) {
        const char* p = bytes;
        const std::uint64_t head = readVarint(p);
        cells = static_cast<int>(head >> FormBits);
        form = static_cast<Form>(head & ((1u << FormBits) - 1));
        shift = lengthShift(form);
        const bool wide = form == Utf16;
        lengths = p;
        std::uint64_t total = 0;
        for (int i = 0; i < cells; ++i)
            total += readVarint(p) >> shift;
        if (wide && ((p - bytes) & 1))
            ++p;
        text = p;
        extent = std::size_t(p - bytes) + total * (wide ? 2 : 1);
        extent += extent & 1;
    }

    // Where the cell's text starts, and its length varint.
    std::pair<std::uint64_t, std::uint64_t> find(int column) const {
        const char* p = lengths;
        std::uint64_t start = 0;
        for (int i = 0; i < column; ++i)
            start += readVarint(p) >> shift;
        return {start, readVarint(p)};
    }

    QString cell(int column, qsizetype characters = -1) const {
        const auto [start, length] = find(column);
        return decode(start, length, characters);
    }

    QStringList all() const {
        QStringList result;
        result.reserve(cells);
        const char* p = lengths;
        std::uint64_t start = 0;
        for (int i = 0; i < cells; ++i) {
            const std::uint64_t length = readVarint(p);
            result.append(decode(start, length, -1));
            start += length >> shift;
        }
        return result;
    }

    bool tooLarge(std::uint64_t length) const {
        if (form == Utf16)
            return (length & NumberFlag) != 0;
        return form == Bytes && (length & TooLargeFlags) == TooLargeFlags;
    }

    // The cell's text, or its first `characters` (all of it for -1).
    QString decode(std::uint64_t start, std::uint64_t length, qsizetype characters) const {
        // The words themselves, so that the cell stays marked when its row is written anew.
        if (tooLarge(length))
            return RowStore::kTooLargeToShow.left(characters);
        const auto units = qsizetype(length >> shift);
        const qsizetype shown = characters < 0 ? units : std::min(units, characters);
        const char* bytes = text + start;
        if (length & NumberFlag)
            return counted(QString::number(qulonglong(readVarint(bytes))).left(characters));
        if (form == Bytes && (length & BinaryFlag))
            return counted(hexLiteralPrefix(QByteArrayView(bytes, units), characters));
        switch (form) {
        case Latin1:
            return counted(QString::fromLatin1(bytes, shown));
        case Utf8:
        case Bytes: {
            QString decoded =
                QString::fromUtf8(bytes, characters < 0 ? units : utf8PrefixEnd(bytes, units, characters));
            if (characters >= 0 && decoded.size() > characters)
                decoded.truncate(characters);
            return counted(std::move(decoded));
        }
        case Utf16:
            break;
        }
        QString result(shown, Qt::Uninitialized);
        std::memcpy(result.data(), text + start * 2, std::size_t(shown) * 2);
        return counted(std::move(result));
    }

    int cells = 0;
    Form form = Latin1;
    int shift = 1;
    const char* lengths = nullptr;
    const char* text = nullptr;
    std::size_t extent = 0;
};

// The sole owner of the references: whatever a copy read before letting go happens before the writes
// that follow. use_count() reads the count without ordering, so a fence orders it. ThreadSanitizer
// does not see fences; under it the order comes from taking and dropping a reference, whose count
// update reads the copies' last one with acquire-release ordering.
template <class Shared> void orderAfterCopiesLetGo([[maybe_unused]] const Shared& sole) {
#if defined(__SANITIZE_THREAD__)
    [[maybe_unused]] const Shared probe = sole;
#else
    std::atomic_thread_fence(std::memory_order_acquire);
#endif
}

} // namespace

const QString RowStore::kTooLargeToShow =
    QString::fromRawData(reinterpret_cast<const QChar*>(TooLargeText), std::size(TooLargeText) - 1);

RowStore::Chunk::Chunk(std::size_t size, bool inLargeBlocks)
    : data(inLargeBlocks ? static_cast<char*>(largeblocks::allocate(size)) : new char[size]), capacity(size),
      large(inLargeBlocks) {}

RowStore::Chunk::~Chunk() {
    if (large)
        largeblocks::release(data, capacity);
    else
        delete[] data;
}

RowStore::RowStore(const RowStore& other)
    : mRows(other.mRows), mChunks(other.mChunks), mLiveBytes(other.mLiveBytes),
      mWastedBytes(other.mWastedBytes), mOpenRow(other.mOpenRow), mOpenCells(other.mOpenCells) {}

RowStore& RowStore::operator=(const RowStore& other) {
    if (this != &other)
        *this = RowStore(other);
    return *this;
}

int RowStore::cellCount(int row) const {
    if (row < 0 || row >= rowCount())
        return 0;
    if (row == mOpenRow)
        return int(mOpenCells.size());
    return RowView(rowBytes(refs()[std::size_t(row)])).cells;
}

QString RowStore::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    if (row == mOpenRow)
        return mOpenCells.value(column);
    const RowView view(rowBytes(refs()[std::size_t(row)]));
    return column < view.cells ? view.cell(column) : QString();
}

QString RowStore::cellPrefix(int row, int column, qsizetype characters) const {
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    characters = std::max<qsizetype>(0, characters);
    if (row == mOpenRow)
        return mOpenCells.value(column).left(characters);
    const RowView view(rowBytes(refs()[std::size_t(row)]));
    return column < view.cells ? view.cell(column, characters) : QString();
}

bool RowStore::readCell(int row, int column, QString& text, QByteArrayView& bytes, bool* tooLarge) const {
    text.clear();
    bytes = {};
    if (tooLarge)
        *tooLarge = false;
    if (row < 0 || row >= rowCount() || column < 0)
        return false;
    if (row == mOpenRow) {
        text = mOpenCells.value(column);
        if (tooLarge)
            *tooLarge = isTooLargeMark(text);
        return false;
    }
    const RowView view(rowBytes(refs()[std::size_t(row)]));
    if (column >= view.cells)
        return false;
    const auto [start, length] = view.find(column);
    if (view.tooLarge(length)) {
        text = kTooLargeToShow;
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    if (view.form == Bytes && (length & BinaryFlag)) {
        bytes = QByteArrayView(view.text + start, qsizetype(length >> view.shift));
        return true;
    }
    text = view.decode(start, length, -1);
    return false;
}

QString RowStore::hexLiteral(QByteArrayView bytes) {
    return hexLiteralPrefix(bytes, -1);
}

QString RowStore::hexDigits(QByteArrayView bytes) {
    QString digits(bytes.size() * 2, Qt::Uninitialized);
    writeHex(bytes, reinterpret_cast<char16_t*>(digits.data()));
    return digits;
}

qint64 RowStore::convertedCells() {
    return tConvertedCells;
}

qint64 RowStore::convertedCharacters() {
    return tConvertedCharacters;
}

QStringList RowStore::row(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    if (row == mOpenRow)
        return mOpenCells;
    return RowView(rowBytes(refs()[std::size_t(row)])).all();
}

void RowStore::appendRow(const QStringList& cells) {
    seal();
    ownRefs().push_back(Ref{NotEncoded, 0});
    mOpenRow = rowCount() - 1;
    mOpenCells = cells;
}

void RowStore::appendRowUtf8(const QByteArrayView* cells, int count, const bool* binary) {
    seal();
    // Rows of text alone, nearly all of them, are told apart without marking their cells one by one.
    const auto isBinary = [&](int i) { return (binary && binary[i]) || !isUtf8(cells[i]); };
    int first = 0;
    while (first < count && !isBinary(first))
        ++first;
    if (first == count) {
        ownRefs().push_back(encodeNarrow(cells, count, Utf8));
        return;
    }
    mMarks.assign(std::size_t(count), 0);
    mMarks[std::size_t(first)] = BinaryFlag;
    for (int i = first + 1; i < count; ++i)
        mMarks[std::size_t(i)] = isBinary(i) ? BinaryFlag : 0;
    ownRefs().push_back(encodeNarrow<QByteArrayView, true>(cells, count, Bytes, &mMarks));
}

void RowStore::appendRowUtf16(const QStringView* cells, int count) {
    seal();
    ownRefs().push_back(encode(cells, count));
}

void RowStore::insertRow(int at, const QStringList& cells) {
    seal();
    at = std::clamp(at, 0, rowCount());
    Refs& rows = ownRefs();
    rows.insert(rows.begin() + at, Ref{NotEncoded, 0});
    mOpenRow = at;
    mOpenCells = cells;
}

void RowStore::removeRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    if (row == mOpenRow) {
        mOpenRow = -1;
        mOpenCells.clear();
    } else {
        discard(refs()[std::size_t(row)]);
        if (mOpenRow > row)
            --mOpenRow;
    }
    Refs& rows = ownRefs();
    rows.erase(rows.begin() + row);
    compactIfWasteful();
}

void RowStore::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0)
        return;
    if (row != mOpenRow) {
        seal();
        open(row);
    }
    while (mOpenCells.size() <= column)
        mOpenCells.append(QString());
    mOpenCells[column] = text;
}

void RowStore::truncateColumns(int columns) {
    seal();
    for (int row = 0; row < rowCount(); ++row) {
        if (cellCount(row) > columns) {
            QStringList cells = this->row(row);
            cells.resize(columns);
            discard(refs()[std::size_t(row)]);
            const Ref ref = encode(cells);
            ownRefs()[std::size_t(row)] = ref;
        }
    }
    compactIfWasteful();
}

void RowStore::clear() {
    *this = RowStore();
}

RowStore RowStore::takeRows() {
    seal();
    RowStore block;
    block.mRows = std::move(mRows);
    block.mChunks = mChunks;
    block.mLiveBytes = mLiveBytes;
    // Only the chunk still being written stays; the block owns the others with this one.
    if (mTail >= 0) {
        mChunks = {mChunks[std::size_t(mTail)]};
        mTail = 0;
    } else {
        mChunks.clear();
    }
    mRows.reset();
    mLiveBytes = 0;
    mWastedBytes = 0;
    return block;
}

void RowStore::appendRows(RowStore&& block) {
    seal();
    block.seal();
    if (block.rowCount() == 0)
        return;
    // Consecutive blocks share the chunk their producer was writing when it handed them over.
    std::vector<std::uint32_t> index(block.mChunks.size());
    for (std::size_t i = 0; i < block.mChunks.size(); ++i) {
        const auto& chunk = block.mChunks[i];
        if (!mChunks.empty() && mChunks.back() == chunk) {
            index[i] = std::uint32_t(mChunks.size() - 1);
        } else {
            mChunks.push_back(chunk);
            index[i] = std::uint32_t(mChunks.size() - 1);
        }
    }
    // Grown as push_back grows it: a reserve of the exact size at every block would copy all the
    // references each time.
    Refs& rows = ownRefs();
    const Refs& added = block.refs();
    for (const Ref& ref : added)
        rows.push_back(Ref{index[ref.chunk], ref.offset});
    mLiveBytes += block.mLiveBytes;
    block.clear();
}

qint64 RowStore::chunkBytes() const {
    qint64 total = 0;
    for (const auto& chunk : mChunks)
        total += qint64(chunk->capacity);
    return total;
}

RowStore::Refs& RowStore::ownRefs() {
    if (!mRows) {
        mRows = std::make_shared<Refs>();
    } else if (mRows.use_count() > 1) {
        mRows = std::make_shared<Refs>(*mRows);
    } else {
        orderAfterCopiesLetGo(mRows);
    }
    return *mRows;
}

const char* RowStore::rowBytes(const Ref& ref) const {
    return mChunks[ref.chunk]->data + ref.offset;
}

void RowStore::seal() {
    if (mOpenRow < 0)
        return;
    const Ref ref = encode(mOpenCells);
    ownRefs()[std::size_t(mOpenRow)] = ref;
    mOpenRow = -1;
    mOpenCells.clear();
}

void RowStore::open(int row) {
    mOpenCells = this->row(row);
    discard(refs()[std::size_t(row)]);
    ownRefs()[std::size_t(row)] = Ref{NotEncoded, 0};
    mOpenRow = row;
    compactIfWasteful();
}

RowStore::Ref RowStore::encode(const QStringList& cells) {
    std::vector<QStringView> views(cells.begin(), cells.end());
    return encode(views.data(), int(views.size()));
}

RowStore::Ref RowStore::encode(const QStringView* cells, int count) {
    if (std::any_of(cells, cells + count, &RowStore::isTooLargeMark))
        return encodeTooLarge(cells, count);
    for (int i = 0; i < count; ++i) {
        if (!fitsLatin1(cells[i]))
            return encodeWide(cells, count);
    }
    return encodeNarrow(cells, count, Latin1);
}

// The row's texts go to the form Bytes as UTF-8. A text that UTF-8 cannot carry unaltered (a lone
// surrogate) keeps the row in UTF-16 instead, which marks the value all the same: every value too
// large to keep stays counted, whatever else its row holds.
RowStore::Ref RowStore::encodeTooLarge(const QStringView* cells, int count) {
    const auto cellCount = std::size_t(count);
    mMarks.assign(cellCount, 0);
    bool utf8 = true;
    for (int i = 0; i < count; ++i) {
        if (isTooLargeMark(cells[i]))
            mMarks[std::size_t(i)] = TooLargeFlags;
        else
            utf8 = utf8 && cells[i].isValidUtf16();
    }
    if (!utf8)
        return encodeWide(cells, count, &mMarks);
    std::vector<QByteArray> texts(cellCount);
    std::vector<QByteArrayView> views(cellCount);
    for (std::size_t at = 0; at < cellCount; ++at) {
        if (mMarks[at])
            continue;
        texts[at] = cells[at].toUtf8();
        views[at] = texts[at];
    }
    return encodeNarrow<QByteArrayView, true>(views.data(), count, Bytes, &mMarks);
}

// A row of the form Bytes marks its cells that hold no text, and those of a value too large to keep
// (which keep no bytes); neither is ever taken for a number, as their bytes are not digits even when
// they look like them.
template <class View, bool Marked>
RowStore::Ref RowStore::encodeNarrow(const View* cells, int count, unsigned form,
                                     const std::vector<std::uint8_t>* marks) {
    // Known when compiled, so that rows of text pay nothing for the marks.
    constexpr int shift = Marked ? 2 : 1;
    const auto markOf = [&](int i) -> std::uint64_t { return Marked ? (*marks)[std::size_t(i)] : 0; };
    mNumbers.resize(std::size_t(count));
    std::size_t header = varintSize(std::uint64_t(count) << FormBits);
    std::size_t text = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t number = markOf(i) ? NoNumber : plainNumber(cells[i]);
        mNumbers[std::size_t(i)] = number;
        const std::size_t units = number != NoNumber ? varintSize(number) : std::size_t(cells[i].size());
        header += varintSize(std::uint64_t(units) << shift);
        text += units;
    }
    std::size_t extent = header + text;
    extent += extent & 1;

    Ref ref{};
    char* out = place(extent, ref);
    writeVarint(out, (std::uint64_t(count) << FormBits) | form);
    for (int i = 0; i < count; ++i) {
        const std::uint64_t number = mNumbers[std::size_t(i)];
        writeVarint(out, number != NoNumber ? (std::uint64_t(varintSize(number)) << shift) | NumberFlag
                                            : (std::uint64_t(cells[i].size()) << shift) | markOf(i));
    }
    for (int i = 0; i < count; ++i) {
        const std::uint64_t number = mNumbers[std::size_t(i)];
        if (number != NoNumber)
            writeVarint(out, number);
        else
            copyText(out, cells[i]);
    }
    return ref;
}

RowStore::Ref RowStore::encodeWide(const QStringView* cells, int count,
                                   const std::vector<std::uint8_t>* marks) {
    // A value too large to keep has no characters, only its mark.
    const auto marked = [&](int i) { return marks && (*marks)[std::size_t(i)] != 0; };
    const auto units = [&](int i) { return marked(i) ? qsizetype(0) : cells[i].size(); };
    std::size_t header = varintSize(std::uint64_t(count) << FormBits);
    std::size_t characters = 0;
    for (int i = 0; i < count; ++i) {
        header += varintSize(std::uint64_t(units(i)) << 1);
        characters += std::size_t(units(i));
    }
    const std::size_t padding = header & 1;
    std::size_t extent = header + padding + characters * 2;
    extent += extent & 1;

    Ref ref{};
    char* out = place(extent, ref);
    writeVarint(out, (std::uint64_t(count) << FormBits) | Utf16);
    for (int i = 0; i < count; ++i)
        writeVarint(out, (std::uint64_t(units(i)) << 1) | (marked(i) ? NumberFlag : 0));
    out += padding;
    for (int i = 0; i < count; ++i) {
        if (units(i) > 0)
            std::memcpy(out, cells[i].utf16(), std::size_t(units(i)) * 2);
        out += units(i) * 2;
    }
    return ref;
}

char* RowStore::place(std::size_t extent, Ref& ref) {
    mLiveBytes += qint64(extent);
    return allocate(extent, ref);
}

char* RowStore::allocate(std::size_t bytes, Ref& ref) {
    if (bytes > ChunkSize) {
        // An outsized row gets a chunk of its own; the tail stays where it was.
        mChunks.push_back(std::make_shared<Chunk>(bytes, false));
        ref = Ref{std::uint32_t(mChunks.size() - 1), 0};
        return mChunks.back()->data;
    }
    if (mTail < 0 || mTailUsed + bytes > mChunks[std::size_t(mTail)]->capacity) {
        const bool large = mChunksMade >= LargeAfterChunks;
        mChunks.push_back(std::make_shared<Chunk>(large ? largeblocks::kLargeBlock : ChunkSize, large));
        ++mChunksMade;
        mTail = int(mChunks.size() - 1);
        mTailUsed = 0;
    }
    ref = Ref{std::uint32_t(mTail), std::uint32_t(mTailUsed)};
    mTailUsed += bytes;
    return mChunks[std::size_t(mTail)]->data + ref.offset;
}

void RowStore::discard(const Ref& ref) {
    if (ref.chunk == NotEncoded)
        return;
    const auto extent = qint64(RowView(rowBytes(ref)).extent);
    mLiveBytes -= extent;
    mWastedBytes += extent;
}

// Rows written anew leave their old bytes behind; once those outweigh the live rows, the live rows are
// copied into fresh chunks. Copies of the store keep the old chunks for as long as they need them.
void RowStore::compactIfWasteful() {
    if (mWastedBytes < qint64(ChunkSize) || mWastedBytes < mLiveBytes)
        return;
    std::vector<std::shared_ptr<const Chunk>> old;
    old.swap(mChunks);
    mTail = -1;
    mTailUsed = 0;
    for (Ref& ref : ownRefs()) {
        if (ref.chunk == NotEncoded)
            continue;
        const char* bytes = old[ref.chunk]->data + ref.offset;
        const std::size_t extent = RowView(bytes).extent;
        std::memcpy(allocate(extent, ref), bytes, extent);
    }
    mWastedBytes = 0;
}

} // namespace platform
