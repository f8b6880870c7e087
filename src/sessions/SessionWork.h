#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace platform {
class RowStore;
}

// What the database work of both engines shares: how a piece of work ended (with the engine's code
// and message), where the rows of a query go, and how the work hears that it should stop. Nothing
// here knows a widget, so the work is tested and measured without a window.
namespace SessionWork {

// Done: the work ran to its end. Failed: the engine refused it before any row. Stopped: the engine
// failed part way through the rows (those read stay with the sink). Abandoned: the caller's yield
// asked to stop, for instance because the window that showed the rows went away.
enum class End { Done, Failed, Stopped, Abandoned };

struct Result {
    End end = End::Done;
    int code = 0;    // the engine's error code, when it failed or stopped
    QString message; // and its message
    int rows = 0;    // rows handed to the sink; of a command that returns rows, the rows it returned
    // The failure meant that the connection is gone, and the session has closed.
    bool connectionLost = false;
    // The engine could not read or write the database file (a disk error, a full disk, a file it
    // may not write): the statement itself was not at fault.
    bool fileFailed = false;
    // The command returned rows (a query run as a command): they were counted, not kept.
    bool returnsRows = false;
    // The rows reached what the sink may keep (see RowSink::full): the read ended there, as done,
    // and the rows read so far stay.
    bool full = false;

    bool ok() const { return end == End::Done; }
    // The engine (or Java) said why the work failed: not merely that no session was open.
    bool engineReported() const { return !ok() && (code != 0 || !message.isEmpty()); }
};

// A query's first column, row by row: a catalogue list.
struct ListResult : Result {
    QStringList names;
};

// Called between rows; returning false asks the work to stop. An empty function never stops it.
using Yield = std::function<bool()>;
// Rows read between two calls of the yield while a grid or list fills.
inline constexpr int kRowsPerYield = 1024;

// Where the rows of a query go: the names of its columns once, before any row, then each row.
class RowSink {
  public:
    virtual ~RowSink() = default;
    virtual void columns(const QStringList& names) = 0;
    // A row as SQLite hands out its texts (UTF-8) and blobs (marked in `blobs`, which may be null when
    // there are none); the cells are valid only during the call.
    virtual void row(const QByteArrayView* cells, int count, const bool* blobs) = 0;
    // A row as Java hands out its texts (UTF-16; SQL NULL a null view), valid only during the call.
    // By default the row goes on as a list of strings.
    virtual void row(const QStringView* cells, int count);
    virtual void row(const QStringList& cells) = 0;
    // True once the sink keeps no more rows: the work then reads no further.
    virtual bool full() const { return false; }
};

// Keeps the rows in a RowStore, the compact store behind every list.
class RowStoreSink : public RowSink {
  public:
    explicit RowStoreSink(platform::RowStore& store) : mStore(store) {}
    void columns(const QStringList& names) override { mColumns = names; }
    void row(const QByteArrayView* cells, int count, const bool* blobs) override;
    void row(const QStringView* cells, int count) override;
    void row(const QStringList& cells) override;
    const QStringList& columnNames() const { return mColumns; }

  private:
    platform::RowStore& mStore;
    QStringList mColumns;
};

// Keeps the first cell of each row, as a catalogue list shows it.
class FirstColumnSink : public RowSink {
  public:
    void columns(const QStringList&) override {}
    void row(const QByteArrayView* cells, int count, const bool* blobs) override;
    void row(const QStringView* cells, int count) override;
    void row(const QStringList& cells) override;
    QStringList names;
};

// Calls the yield, if any: true when the work may go on.
bool fGoOn(const Yield& yield);

// The end of a read that filled its sink after `rows` rows.
Result fFull(int rows);

} // namespace SessionWork
