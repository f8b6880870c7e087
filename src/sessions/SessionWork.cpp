/*
 * Rows reach a sink in one of three forms. The default UTF-16 row becomes a string list and goes
 * to the list overload. RowStoreSink hands each form to the matching RowStore append, and
 * FirstColumnSink keeps only the first cell. A yield check and the end of a filled read complete
 * the shared pieces.
 */
#include "sessions/SessionWork.h"

#include "platform/RowStore.h"

namespace SessionWork {

void RowSink::row(const QStringView* cells, int count) {
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i)
        texts << cells[i].toString();
    row(texts);
}

void RowStoreSink::row(const QByteArrayView* cells, int count, const bool* blobs) {
    mStore.appendRowUtf8(cells, count, blobs);
}

void RowStoreSink::row(const QStringView* cells, int count) {
    mStore.appendRowUtf16(cells, count);
}

void RowStoreSink::row(const QStringList& cells) {
    mStore.appendRow(cells);
}

void FirstColumnSink::row(const QByteArrayView* cells, int count, const bool*) {
    names << (count > 0 ? QString::fromUtf8(cells[0]) : QString());
}

void FirstColumnSink::row(const QStringView* cells, int count) {
    names << (count > 0 ? cells[0].toString() : QString());
}

void FirstColumnSink::row(const QStringList& cells) {
    names << cells.value(0);
}

// An empty yield counts as "go on", so work started without one runs to its end.
bool fGoOn(const Yield& yield) {
    return !yield || yield();
}

// fFull(5000) gives end Done, rows 5000 and full true.
Result fFull(int rows) {
    Result full{End::Done, 0, QString(), rows};
    full.full = true;
    return full;
}

} // namespace SessionWork
