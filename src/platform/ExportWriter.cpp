#include "platform/ExportWriter.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// How often, in rows, the writer looks at the clock before telling its progress.
constexpr int kRowsBetweenClockReads = 64;
// The bytes of a blob turned into text at a time.
constexpr qsizetype kHexPiece = 64 * 1024;

bool needsQuotes(QStringView text, char separator) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == separator || u == u'"' || u == u'\r' || u == u'\n')
            return true;
    }
    return false;
}

// Flushes the file's buffer. A disk may take part of it before it refuses the rest: only that
// refusal carries the reason, so a flush that made progress is tried again.
bool flushEverything(QFileDevice& file) {
    qint64 left = file.bytesToWrite();
    while (!file.flush()) {
        const qint64 now = file.bytesToWrite();
        if (now == 0 || now >= left)
            return false;
        left = now;
    }
    return true;
}

} // namespace

ExportWriter::ExportWriter(ListBoxSnapshot list, Layout layout)
    : mList(std::move(list)), mLayout(std::move(layout)),
      // Stateless: every cell is a whole text, so nothing may carry over from one cell to the next.
      mEncoder(mLayout.encoding, QStringConverter::Flag::Stateless) {}

void ExportWriter::setProgress(Progress progress, int intervalMs) {
    mProgress = std::move(progress);
    mIntervalMs = intervalMs;
}

bool ExportWriter::write(QIODevice& out) {
    mError.clear();
    mTooLarge = 0;
    mClock.start();
    mBuffer.reserve(kFlushSize + 1024);
    mBuffer.append(mLayout.title);
    if (mLayout.headings && mList.HasHeading()) {
        for (int column = mLayout.firstColumn; column < mList.ColumnCount(); ++column)
            appendField(mList.Heading(column));
        appendLineEnd();
    }
    for (int row = 0; row < mList.ListCount(); ++row) {
        if (cancelled())
            return false;
        reportRow(row);
        for (int column = mLayout.firstColumn; column < mList.ColumnCount(); ++column) {
            bool tooLarge = false;
            if (!mList.ReadCell(row, column, mText, mBytes, &tooLarge)) {
                mTooLarge += tooLarge ? 1 : 0;
                appendField(mText);
            } else if (!appendBinary(mBytes, out))
                return false;
        }
        appendLineEnd();
        if (!flush(out, kFlushSize))
            return false;
    }
    // Cancelled while the last row was written: no file either.
    if (cancelled())
        return false;
    return flush(out, 0);
}

void ExportWriter::appendField(QStringView text) {
    QString quoted;
    if (needsQuotes(text, mLayout.separator)) {
        quoted = u'"' + text.toString().replace(u'"', QStringLiteral("\"\"")) + u'"';
        text = quoted;
    }
    appendText(text);
    mBuffer.append(mLayout.separator);
}

// Piece by piece, written out as the buffer fills, so that a blob of many megabytes never stands as
// text whole; its literal holds no character that needs quotes.
bool ExportWriter::appendBinary(QByteArrayView bytes, QIODevice& out) {
    appendText(u"X'");
    for (qsizetype at = 0; at < bytes.size(); at += kHexPiece) {
        appendText(RowStore::hexDigits(bytes.sliced(at, std::min(kHexPiece, bytes.size() - at))));
        if (!flush(out, kFlushSize))
            return false;
    }
    appendText(u"'");
    mBuffer.append(mLayout.separator);
    return true;
}

void ExportWriter::appendText(QStringView text) {
    const qsizetype used = mBuffer.size();
    mBuffer.resize(used + mEncoder.requiredSpace(text.size()));
    char* end = mEncoder.appendToBuffer(mBuffer.data() + used, text);
    mBuffer.resize(end - mBuffer.constData());
}

void ExportWriter::appendLineEnd() {
    mBuffer.append(kLineEnd);
}

bool ExportWriter::flush(QIODevice& out, qsizetype atLeast) {
    if (mBuffer.size() < atLeast || mBuffer.isEmpty())
        return true;
    // A device may take part of a block; only a refusal is a failure.
    for (qsizetype done = 0; done < mBuffer.size();) {
        const qint64 taken = out.write(mBuffer.constData() + done, mBuffer.size() - done);
        if (taken <= 0) {
            mError = out.errorString();
            return false;
        }
        done += taken;
    }
    mBuffer.resize(0);
    return true;
}

bool ExportWriter::cancelled() const {
    return mCancel && mCancel->load(std::memory_order_relaxed);
}

void ExportWriter::reportRow(int row) {
    if (!mProgress)
        return;
    if (row != 0 && row % kRowsBetweenClockReads != 0)
        return;
    const qint64 now = mClock.elapsed();
    if (row == 0 || now - mLastReport >= mIntervalMs) {
        mLastReport = now;
        mProgress(row);
    }
}

SaveResult saveThroughTemporaryFile(const QString& target,
                                    const std::function<bool(QIODevice& out, QString& reason)>& body) {
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {false, file.errorString()};
    QString reason;
    if (!body(file, reason)) {
        file.cancelWriting();
        return {false, reason};
    }
    // The last writes may still sit in the file's buffer. A full disk refuses them only when they
    // are flushed, and commit() would rename the short file over the target all the same.
    if (!flushEverything(file)) {
        reason = file.errorString();
        file.cancelWriting();
        return {false, reason};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

SaveResult exportToFile(const ListBoxSnapshot& list, const ExportWriter::Layout& layout,
                        const QString& target, const ExportWriter::Progress& progress, int progressIntervalMs,
                        const std::atomic_bool* cancel) {
    int tooLarge = 0;
    SaveResult result = saveThroughTemporaryFile(target, [&](QIODevice& out, QString& reason) {
        ExportWriter writer(list, layout);
        writer.setProgress(progress, progressIntervalMs);
        writer.setCancel(cancel);
        const bool written = writer.write(out);
        reason = writer.error();
        tooLarge = writer.tooLarge();
        return written;
    });
    if (result.ok)
        result.tooLarge = tooLarge;
    return result;
}

} // namespace platform
