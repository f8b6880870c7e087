#pragma once

#include "platform/ListBoxSnapshot.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringConverter>

#include <atomic>
#include <functional>

class QIODevice;

namespace platform {

// Writes a list's rows as delimited text: from a chosen column on, every field followed by the
// separator (the last of a line too), every line ended by one carriage return. A field that holds the
// separator, a double quote, a carriage return or a line feed is put in double quotes with its quotes
// doubled, so that a reader of the file finds every cell whole; any other text is written as it is.
// A cell that holds no text is written as its hexadecimal literal, X'00FF41', as the list shows it; a
// value too large to keep as the words the list shows for it (RowStore::kTooLargeToShow), and counted;
// a cell with a value behind it (ListBox::AddRow) as that value.
//
// It reads only a snapshot and a device, so it may run on any thread.
class ExportWriter {
  public:
    struct Layout {
        char separator = ',';
        // Bytes written before anything else, as they are.
        QByteArray title;
        // A line of column headings before the rows, when the list shows headings.
        bool headings = false;
        // Columns before this one are not written (such as a list's row numbers).
        int firstColumn = 0;
        QStringConverter::Encoding encoding = QStringConverter::Utf8;
    };
    // Told the index of the row about to be written: always for the first row, then at most once
    // per interval, so that a long list does not flood whoever listens.
    using Progress = std::function<void(int row)>;

    ExportWriter(ListBoxSnapshot list, Layout layout);

    void setProgress(Progress progress, int intervalMs);
    // Once the flag is set, the writer stops before its next row and fails.
    void setCancel(const std::atomic_bool* cancel) { mCancel = cancel; }

    // Writes the whole list. False when the device refused a write (its reason in error()) or the run
    // was cancelled (error() empty).
    bool write(QIODevice& out);
    QString error() const { return mError; }
    // The cells written that held a value too large to keep.
    int tooLarge() const { return mTooLarge; }

    static constexpr char kLineEnd = '\r';
    static constexpr qsizetype kFlushSize = 256 * 1024;

  private:
    void appendField(QStringView text);
    bool appendBinary(QByteArrayView bytes, QIODevice& out);
    void appendText(QStringView text);
    void appendLineEnd();
    bool flush(QIODevice& out, qsizetype atLeast);
    bool cancelled() const;
    void reportRow(int row);

    ListBoxSnapshot mList;
    Layout mLayout;
    QStringEncoder mEncoder;
    QByteArray mBuffer;
    // The cell being written.
    QString mText;
    QByteArrayView mBytes;
    Progress mProgress;
    int mIntervalMs = 50;
    QElapsedTimer mClock;
    qint64 mLastReport = 0;
    const std::atomic_bool* mCancel = nullptr;
    QString mError;
    int mTooLarge = 0;
};

// What writing a file through a temporary file gave.
struct SaveResult {
    bool ok = false;
    // Why the file could not be written; empty when it was cancelled.
    QString reason;
    // Cells written as the words for a value too large to keep, rather than their value.
    int tooLarge = 0;
};

// Writes `target` through a temporary file beside it, which takes the target's name only once `body`
// has written everything and the data reached the disk. A failure or a cancel therefore never leaves a
// truncated file under the target's name, and an earlier file of that name stays as it was.
// `body` returns false to abandon the file, with the reason in its second argument (empty: cancelled).
SaveResult saveThroughTemporaryFile(const QString& target,
                                    const std::function<bool(QIODevice& out, QString& reason)>& body);

// Writes the list to the target by the layout, through a temporary file as above.
SaveResult exportToFile(const ListBoxSnapshot& list, const ExportWriter::Layout& layout,
                        const QString& target, const ExportWriter::Progress& progress, int progressIntervalMs,
                        const std::atomic_bool* cancel);

} // namespace platform
