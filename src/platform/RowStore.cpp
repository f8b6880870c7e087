#include "platform/RowStore.h"

#include <algorithm>
#include <cstring>

namespace platform {

// A row's bytes: varint (cell count << 2 | form), one varint length (in code units of the form) per
// cell, one padding byte when needed to put UTF-16 text on an even offset, then the cells' text back
// to back. The form is Latin-1 (one byte a character), UTF-16, or UTF-8 as a database handed it out,
// kept as it came and decoded only when a cell is read. Rows start on even offsets, so a row's bytes
// can be copied to any other even offset unchanged.
namespace {

enum Form : unsigned { Latin1 = 0, Utf16 = 1, Utf8 = 2 };
constexpr int FormBits = 2;

constexpr std::size_t ChunkSize = std::size_t(1) << 20;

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

bool fitsLatin1(const QString& text) {
    const ushort* chars = text.utf16();
    const qsizetype size = text.size();
    ushort all = 0;
    for (qsizetype i = 0; i < size; ++i)
        all |= chars[i];
    return all < 0x100;
}

// The parts of an encoded row.
struct RowView {
    explicit RowView(const char* bytes) {
        const char* p = bytes;
        const std::uint64_t head = readVarint(p);
        cells = static_cast<int>(head >> FormBits);
        form = static_cast<Form>(head & ((1u << FormBits) - 1));
        const bool wide = form == Utf16;
        lengths = p;
        std::uint64_t total = 0;
        for (int i = 0; i < cells; ++i)
            total += readVarint(p);
        if (wide && ((p - bytes) & 1))
            ++p;
        text = p;
        characters = total;
        extent = std::size_t(p - bytes) + total * (wide ? 2 : 1);
        extent += extent & 1;
    }

    QString cell(int column) const {
        const char* p = lengths;
        std::uint64_t start = 0;
        for (int i = 0; i < column; ++i)
            start += readVarint(p);
        return decode(start, readVarint(p));
    }

    QStringList all() const {
        QStringList result;
        result.reserve(cells);
        const char* p = lengths;
        std::uint64_t start = 0;
        for (int i = 0; i < cells; ++i) {
            const std::uint64_t length = readVarint(p);
            result.append(decode(start, length));
            start += length;
        }
        return result;
    }

    QString decode(std::uint64_t start, std::uint64_t length) const {
        switch (form) {
        case Latin1:
            return QString::fromLatin1(text + start, qsizetype(length));
        case Utf8:
            return QString::fromUtf8(text + start, qsizetype(length));
        case Utf16:
            break;
        }
        QString result(qsizetype(length), Qt::Uninitialized);
        std::memcpy(result.data(), text + start * 2, length * 2);
        return result;
    }

    int cells = 0;
    Form form = Latin1;
    const char* lengths = nullptr;
    const char* text = nullptr;
    std::uint64_t characters = 0;
    std::size_t extent = 0;
};

} // namespace

RowStore::Chunk::Chunk(std::size_t size)
    : data(std::make_unique_for_overwrite<char[]>(size)), capacity(size) {}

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
    return RowView(rowBytes(mRows[std::size_t(row)])).cells;
}

QString RowStore::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    if (row == mOpenRow)
        return mOpenCells.value(column);
    const RowView view(rowBytes(mRows[std::size_t(row)]));
    return column < view.cells ? view.cell(column) : QString();
}

QStringList RowStore::row(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    if (row == mOpenRow)
        return mOpenCells;
    return RowView(rowBytes(mRows[std::size_t(row)])).all();
}

void RowStore::appendRow(const QStringList& cells) {
    seal();
    mRows.push_back(Ref{NotEncoded, 0});
    mOpenRow = rowCount() - 1;
    mOpenCells = cells;
}

void RowStore::appendRowUtf8(const QByteArrayView* cells, int count) {
    seal();
    std::size_t extent = varintSize(std::uint64_t(count) << FormBits);
    for (int i = 0; i < count; ++i)
        extent += varintSize(std::uint64_t(cells[i].size())) + std::size_t(cells[i].size());
    extent += extent & 1;
    Ref ref{};
    char* out = allocate(extent, ref);
    writeVarint(out, (std::uint64_t(count) << FormBits) | Utf8);
    for (int i = 0; i < count; ++i)
        writeVarint(out, std::uint64_t(cells[i].size()));
    for (int i = 0; i < count; ++i) {
        if (!cells[i].isEmpty())
            std::memcpy(out, cells[i].data(), std::size_t(cells[i].size()));
        out += cells[i].size();
    }
    mLiveBytes += qint64(extent);
    mRows.push_back(ref);
}

void RowStore::insertRow(int at, const QStringList& cells) {
    seal();
    at = std::clamp(at, 0, rowCount());
    mRows.insert(mRows.begin() + at, Ref{NotEncoded, 0});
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
        discard(mRows[std::size_t(row)]);
        if (mOpenRow > row)
            --mOpenRow;
    }
    mRows.erase(mRows.begin() + row);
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
            discard(mRows[std::size_t(row)]);
            mRows[std::size_t(row)] = encode(cells);
        }
    }
    compactIfWasteful();
}

void RowStore::clear() {
    *this = RowStore();
}

qint64 RowStore::chunkBytes() const {
    qint64 total = 0;
    for (const auto& chunk : mChunks)
        total += qint64(chunk->capacity);
    return total;
}

const char* RowStore::rowBytes(const Ref& ref) const {
    return mChunks[ref.chunk]->data.get() + ref.offset;
}

void RowStore::seal() {
    if (mOpenRow < 0)
        return;
    mRows[std::size_t(mOpenRow)] = encode(mOpenCells);
    mOpenRow = -1;
    mOpenCells.clear();
}

void RowStore::open(int row) {
    mOpenCells = this->row(row);
    discard(mRows[std::size_t(row)]);
    mRows[std::size_t(row)] = Ref{NotEncoded, 0};
    mOpenRow = row;
    compactIfWasteful();
}

RowStore::Ref RowStore::encode(const QStringList& cells) {
    bool wide = false;
    std::uint64_t characters = 0;
    std::size_t header = varintSize(std::uint64_t(cells.size()) << FormBits);
    for (const QString& text : cells) {
        wide = wide || !fitsLatin1(text);
        characters += std::uint64_t(text.size());
        header += varintSize(std::uint64_t(text.size()));
    }
    const std::size_t padding = (wide && (header & 1)) ? 1 : 0;
    std::size_t extent = header + padding + characters * (wide ? 2 : 1);
    extent += extent & 1;

    Ref ref{};
    char* out = allocate(extent, ref);
    writeVarint(out, (std::uint64_t(cells.size()) << FormBits) | (wide ? Utf16 : Latin1));
    for (const QString& text : cells)
        writeVarint(out, std::uint64_t(text.size()));
    out += padding;
    for (const QString& text : cells) {
        if (wide) {
            std::memcpy(out, text.utf16(), std::size_t(text.size()) * 2);
            out += text.size() * 2;
        } else {
            const ushort* chars = text.utf16();
            for (qsizetype i = 0; i < text.size(); ++i)
                *out++ = static_cast<char>(chars[i]);
        }
    }
    mLiveBytes += qint64(extent);
    return ref;
}

char* RowStore::allocate(std::size_t bytes, Ref& ref) {
    if (bytes > ChunkSize) {
        // An outsized row gets a chunk of its own; the tail stays where it was.
        mChunks.push_back(std::make_shared<Chunk>(bytes));
        ref = Ref{std::uint32_t(mChunks.size() - 1), 0};
        return mChunks.back()->data.get();
    }
    if (mTail < 0 || mTailUsed + bytes > mChunks[std::size_t(mTail)]->capacity) {
        mChunks.push_back(std::make_shared<Chunk>(ChunkSize));
        mTail = int(mChunks.size() - 1);
        mTailUsed = 0;
    }
    ref = Ref{std::uint32_t(mTail), std::uint32_t(mTailUsed)};
    mTailUsed += bytes;
    return mChunks[std::size_t(mTail)]->data.get() + ref.offset;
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
    for (Ref& ref : mRows) {
        if (ref.chunk == NotEncoded)
            continue;
        const char* bytes = old[ref.chunk]->data.get() + ref.offset;
        const std::size_t extent = RowView(bytes).extent;
        std::memcpy(allocate(extent, ref), bytes, extent);
    }
    mWastedBytes = 0;
}

} // namespace platform
