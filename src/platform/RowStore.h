#pragma once

#include "platform/LargeBlocks.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform {

// Rows of text cells, kept close to the size of their text: every row is one run of bytes in a large
// chunk (one byte a character when the row's text is Latin-1, else UTF-16; rows handed in as UTF-8
// stay UTF-8 until a cell is read), found through an 8-byte reference. A cell handed in as bytes that
// are no text (a blob, or bytes that are not UTF-8) keeps its bytes and reads as their hexadecimal
// literal, X'00FF41', so that nothing is altered in silence. A cell handed in as kTooLargeToShow itself
// is a value that was too large to keep: it reads as those words and stays marked as such. A list of
// a million rows therefore costs a million references and its text, not a million objects.
//
// The row written last stays open (as plain strings) until another row is touched, so the usual fill,
// "add a row, then set its other cells", encodes each row once.
//
// Chunks are never changed once a row is in them (a changed row is written anew), so a copy shares
// them, and it shares the row references too until either side changes its rows: copying costs next
// to nothing whatever the row count, and the copy may be read on another thread while the original
// goes on.
class RowStore {
  public:
    RowStore() = default;
    RowStore(const RowStore& other);
    RowStore& operator=(const RowStore& other);
    RowStore(RowStore&& other) noexcept = default;
    RowStore& operator=(RowStore&& other) noexcept = default;
    ~RowStore() = default;

    int rowCount() const { return static_cast<int>(refs().size()); }
    // Number of cells the row holds (cells past it read as empty).
    int cellCount(int row) const;
    // The cell's text; empty for a row or column that does not exist.
    QString cell(int row, int column) const;
    // The first `characters` of the cell's text, converting no more of the value than that: what a
    // paint or a hover box shows of a value of megabytes.
    QString cellPrefix(int row, int column, qsizetype characters) const;
    // A cell as an export reads it, in one pass: true with the bytes of a cell that holds no text (see
    // above; valid while this store or a copy of it lives), else false with the cell's text, and with
    // `tooLarge` (when given) set for a value too large to keep.
    bool readCell(int row, int column, QString& text, QByteArrayView& bytes, bool* tooLarge = nullptr) const;
    QStringList row(int row) const;

    // What a cell shows in place of a value too large to keep, such as a blob past what its literal
    // may take. A reader hands such a cell in as this very string, a copy or a view of it: the store
    // marks the cell, so that it is told apart from a text that merely reads the same words (its
    // characters are this program's own, which no other text shares).
    static const QString kTooLargeToShow;
    static bool isTooLargeMark(QStringView cell) {
        return cell.data() == kTooLargeToShow.constData() && cell.size() == kTooLargeToShow.size();
    }

    // The hexadecimal literal of bytes that are no text: X'00FF41'; and its digits alone.
    static QString hexLiteral(QByteArrayView bytes);
    static QString hexDigits(QByteArrayView bytes);
    // Cells converted to text on this thread so far, and the characters they gave: what reading a
    // grid costs, countable where timing it would say little.
    static qint64 convertedCells();
    static qint64 convertedCharacters();

    void appendRow(const QStringList& cells);
    // Appends a row given as UTF-8 texts, the form a database hands them out in. The bytes are kept
    // as they are, without making strings first; a cell reads as QString::fromUtf8 of its bytes. A
    // cell marked in `binary` (when given), or whose bytes are not UTF-8, holds no text.
    void appendRowUtf8(const QByteArrayView* cells, int count, const bool* binary = nullptr);
    // Appends a row given as UTF-16 texts; null and empty cells both read as empty.
    void appendRowUtf16(const QStringView* cells, int count);
    // Inserts before the row at `at` (0 <= at <= rowCount()).
    void insertRow(int at, const QStringList& cells);
    void removeRow(int row);
    // Sets a cell of an existing row, growing the row with empty cells when needed. The row's other
    // cells keep the texts they read as (a cell that held no text then holds its literal as text).
    void setCell(int row, int column, const QString& text);
    // Drops every cell at or beyond `columns`.
    void truncateColumns(int columns);
    void clear();

    // Hands every row over as a store of its own and leaves this one empty, without copying a byte:
    // the rows' chunks are shared, and this store goes on writing new rows into the free part of its
    // last chunk, which the rows handed over never reach. A producer on one thread fills a store and
    // hands blocks of it to a consumer on another (after the hand-over, the block is the consumer's).
    RowStore takeRows();
    // Appends the rows of a block that takeRows() made, sharing its chunks.
    void appendRows(RowStore&& block);

    // Bytes of the chunks this store holds, and of the row references.
    qint64 chunkBytes() const;
    // Bytes the rows take: their encoded cells and their references, without the free room of the
    // chunks. Costs nothing, so a fill may ask it after every row.
    qint64 rowBytes() const { return mLiveBytes + qint64(refs().size()) * qint64(sizeof(Ref)); }

  private:
    struct Ref {
        std::uint32_t chunk;
        std::uint32_t offset;
    };
    // A run of rows' bytes; large chunks come from LargeBlocks.
    struct Chunk {
        Chunk(std::size_t size, bool inLargeBlocks);
        ~Chunk();
        Chunk(const Chunk&) = delete;
        Chunk& operator=(const Chunk&) = delete;
        char* data;
        std::size_t capacity;
        bool large;
    };
    static constexpr std::uint32_t NotEncoded = 0xFFFFFFFFu;

    const char* rowBytes(const Ref& ref) const;
    void seal();
    void open(int row);
    Ref encode(const QStringList& cells);
    Ref encode(const QStringView* cells, int count);
    // A row of one byte a code unit (Latin-1 from UTF-16 views, or UTF-8 bytes), and one of UTF-16.
    // `marks` marks the cells that hold no text or a value too large to keep, in the form that keeps
    // them (Marked).
    template <class View, bool Marked = false>
    Ref encodeNarrow(const View* cells, int count, unsigned form,
                     const std::vector<std::uint8_t>* marks = nullptr);
    // `marks` (when given) marks the cells of a value too large to keep.
    Ref encodeWide(const QStringView* cells, int count, const std::vector<std::uint8_t>* marks = nullptr);
    // A row that holds a value too large to keep, in a form that marks it.
    Ref encodeTooLarge(const QStringView* cells, int count);
    // Room for a new row's bytes, counted as live.
    char* place(std::size_t extent, Ref& ref);
    char* allocate(std::size_t bytes, Ref& ref);
    void discard(const Ref& ref);
    void compactIfWasteful();

    // The references, shared with copies; ownRefs() gives this store its own before it changes them.
    // A deque: it grows a block at a time, so a list of a million rows never holds its references
    // twice while they move to a larger array.
    using Refs = std::deque<Ref>;
    const Refs& refs() const { return mRows ? *mRows : kNoRefs; }
    Refs& ownRefs();
    static inline const Refs kNoRefs;

    std::shared_ptr<Refs> mRows;
    std::vector<std::shared_ptr<const Chunk>> mChunks;
    // The chunk new rows go to, and how much of it is used; -1 when none may be written (a fresh copy
    // never writes into chunks it shares).
    int mTail = -1;
    std::size_t mTailUsed = 0;
    qint64 mLiveBytes = 0;
    qint64 mWastedBytes = 0;
    int mOpenRow = -1;
    QStringList mOpenCells;
    // Chunks this store ever made: a store that hands its rows over keeps few chunks at a time,
    // yet is a big list all the same.
    std::size_t mChunksMade = 0;
    // The numbers of the cells of the row being written, and the marks of those that hold no text or
    // a value too large to keep.
    std::vector<std::uint64_t> mNumbers;
    std::vector<std::uint8_t> mMarks;
};

} // namespace platform
