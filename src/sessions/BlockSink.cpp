#include "sessions/BlockSink.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>

namespace {
// A block goes over after this long, so that the first rows show at once and the rest follow
// without the window's thread appending rows one by one.
constexpr qint64 kHandOverMs = 40;
constexpr int kLargestBlock = 1 << 16;
} // namespace

qint64 BlockSink::fMachineBound() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return kMostBytes;
    return std::min(qint64(pages) * qint64(pageSize) / 4, kMostBytes);
}

qint64 BlockSink::pBound = fMachineBound();

BlockSink::BlockSink(bool numbered, Columns columns, HandOver handOver)
    : mNumbered(numbered), mColumns(std::move(columns)), mHandOver(std::move(handOver)) {
    mSinceHandOver.start();
}

void BlockSink::columns(const QStringList& names) {
    if (mColumns)
        mColumns(names);
}

void BlockSink::row(const QByteArrayView* cells, int count, const bool* blobs) {
    ++mRows;
    ++mPending;
    if (!mNumbered) {
        mStore.appendRowUtf8(cells, count, blobs);
        this->count();
        return;
    }
    // The row's number, then its cells, straight from the engine's texts.
    char number[24];
    const auto written = std::to_chars(number, number + sizeof number, mRows).ptr;
    const std::size_t numbered = std::size_t(count) + 1;
    mCells.resize(numbered);
    mCells[0] = QByteArrayView(number, written - number);
    std::copy(cells, cells + count, mCells.begin() + 1);
    if (blobs) {
        mBlobs.resize(qsizetype(numbered));
        mBlobs[0] = false;
        std::copy(blobs, blobs + count, mBlobs.begin() + 1);
    }
    mStore.appendRowUtf8(mCells.data(), count + 1, blobs ? mBlobs.constData() : nullptr);
    this->count();
}

void BlockSink::row(const QStringView* cells, int count) {
    ++mRows;
    ++mPending;
    if (!mNumbered) {
        mStore.appendRowUtf16(cells, count);
        this->count();
        return;
    }
    const QString number = QString::number(mRows);
    mTexts.resize(std::size_t(count) + 1);
    mTexts[0] = number;
    std::copy(cells, cells + count, mTexts.begin() + 1);
    mStore.appendRowUtf16(mTexts.data(), count + 1);
    this->count();
}

void BlockSink::row(const QStringList& cells) {
    // As views, so that the row is written at once (a list row would stay open, and uncounted).
    const std::vector<QStringView> views(cells.begin(), cells.end());
    row(views.data(), int(views.size()));
}

void BlockSink::handOverIfDue() {
    if (mPending > 0 && (mPending >= kLargestBlock || mSinceHandOver.elapsed() >= kHandOverMs))
        flush();
}

void BlockSink::flush() {
    if (mPending == 0)
        return;
    mPending = 0;
    mSinceHandOver.restart();
    if (!mHandOver)
        return;
    mHandedBytes += mStore.rowBytes();
    mHandOver(mStore.takeRows());
}
