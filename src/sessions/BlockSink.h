#pragma once

#include "platform/RowStore.h"
#include "sessions/SessionWork.h"

#include <QElapsedTimer>
#include <QList>

#include <functional>
#include <vector>

// Rows of a query, kept on the session's thread in a store of their own and handed over in blocks
// (see platform::RowStore::takeRows): the window appends a block without copying its text. A grid
// numbers its rows in a first cell; a catalogue list keeps the cells as they come.
//
// A result never takes the machine's memory: once the rows kept reach pBound bytes (counted as the
// store counts them, see platform::RowStore::rowBytes, and kListBytesPerRow more a row for the list
// that shows them), the sink is full and the work reads no more.
class BlockSink : public SessionWork::RowSink {
  public:
    // The bound on a machine: a quarter of its memory, and never more than kMostBytes.
    static qint64 fMachineBound();
    static constexpr qint64 kMostBytes = qint64(2) << 30;
    // Taken once, at start; tests lower it.
    static qint64 pBound;
    // What a list keeps of each row besides the store: a table's header holds an entry of 8 bytes a
    // row. Without it a result of the smallest rows took half as much again as the bound.
    static constexpr qint64 kListBytesPerRow = 8;

    using HandOver = std::function<void(platform::RowStore&& block)>;
    using Columns = std::function<void(const QStringList& names)>;

    BlockSink(bool numbered, Columns columns, HandOver handOver);

    void columns(const QStringList& names) override;
    void row(const QByteArrayView* cells, int count, const bool* blobs) override;
    void row(const QStringView* cells, int count) override;
    void row(const QStringList& cells) override;

    // Between rows: hands the rows read so far over once enough have gathered, or enough time
    // went by that the user should see them.
    void handOverIfDue();
    // Hands over whatever is left.
    void flush();
    int rows() const { return mRows; }
    // The bytes of the rows kept so far, handed over or not.
    qint64 bytes() const { return mHandedBytes + mStore.rowBytes() + mRows * kListBytesPerRow; }
    bool full() const override { return mFull; }

  private:
    void count() { mFull = mFull || bytes() >= pBound; }

    bool mNumbered;
    Columns mColumns;
    HandOver mHandOver;
    platform::RowStore mStore;
    int mRows = 0;
    int mPending = 0;
    qint64 mHandedBytes = 0;
    bool mFull = false;
    QElapsedTimer mSinceHandOver;
    std::vector<QByteArrayView> mCells;
    QList<bool> mBlobs;
    std::vector<QStringView> mTexts;
};
