#include "sessions/BlockSink.h"

#include <charconv>

namespace {
// A block goes over after this long, so that the first rows show at once and the rest follow
// without the window's thread appending rows one by one.
constexpr qint64 kHandOverMs = 40;
constexpr int kLargestBlock = 1 << 16;
} // namespace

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
}

void BlockSink::row(const QStringView* cells, int count) {
    ++mRows;
    ++mPending;
    if (!mNumbered) {
        mStore.appendRowUtf16(cells, count);
        return;
    }
    const QString number = QString::number(mRows);
    mTexts.resize(std::size_t(count) + 1);
    mTexts[0] = number;
    std::copy(cells, cells + count, mTexts.begin() + 1);
    mStore.appendRowUtf16(mTexts.data(), count + 1);
}

void BlockSink::row(const QStringList& cells) {
    ++mRows;
    ++mPending;
    if (!mNumbered) {
        mStore.appendRow(cells);
        return;
    }
    QStringList numbered;
    numbered.reserve(cells.size() + 1);
    numbered << QString::number(mRows) << cells;
    mStore.appendRow(numbered);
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
    if (mHandOver)
        mHandOver(mStore.takeRows());
}
