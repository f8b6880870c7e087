#include "sessions/OracleWork.h"

#include "platform/JdbcConnection.h"
#include "platform/JdbcResultSet.h"

namespace OracleWork {
namespace {

using SessionWork::End;
using SessionWork::Result;

// The text of the rows read between two yields at most, give or take a row (or a block from Java).
constexpr qint64 kCharactersPerYield = qint64(1) << 20;

Result done(int rows) {
    return Result{End::Done, 0, QString(), rows};
}

// The rows read so far, ended by the result set's error if it has one.
Result endOfRows(const platform::JdbcResultSet& rows, int count) {
    return rows.error() ? fromError(End::Stopped, rows.error(), count) : done(count);
}

} // namespace

Result fromError(End end, const platform::JavaError& error, int rows) {
    return Result{end, error.code, error.message, rows};
}

Result runCommand(const Connection& connection, const QString& sql) {
    if (!connection)
        return Result{End::Failed, 0, QString(), 0};
    if (connection->update(sql) < 0 || connection->error())
        return fromError(End::Failed, connection->error());
    return Result{};
}

Selected select(const Connection& connection, const QString& sql, const QStringList& binds,
                const SessionWork::Yield& yield) {
    if (!connection)
        return Selected{nullptr, Result{End::Failed, 0, QString(), 0}};
    const std::function<void()> waiting = yield ? [&yield] { yield(); } : std::function<void()>();
    ResultSet rows = connection->query(sql, binds, waiting);
    if (!rows)
        return Selected{nullptr, fromError(End::Failed, connection->error())};
    return Selected{std::move(rows), Result{}};
}

Result readRows(platform::JdbcResultSet& rows, SessionWork::RowSink& sink, const SessionWork::Yield& yield,
                const QStringList& labels) {
    QList<int> columns;
    QStringList names;
    if (labels.isEmpty()) {
        for (int i = 1; i <= rows.columnCount(); ++i) {
            columns << i;
            names << rows.columnName(i);
        }
    } else {
        for (const QString& label : labels) {
            columns << rows.findColumn(label);
            names << label;
        }
    }
    if (rows.error())
        return fromError(End::Failed, rows.error());
    sink.columns(names);
    // A block of rows at a time, the yield between blocks: a block ends after kRowsPerYield rows, or
    // sooner once its text reaches kCharactersPerYield, so that large rows too are shown as they come
    // and a stop is heard. Rows of a block that come after the sink filled are not kept, nor counted.
    int count = 0;
    qint64 characters = 0;
    const auto toSink = [&sink, &count, &characters](const QStringView* cells, int width) {
        if (sink.full())
            return;
        sink.row(cells, width);
        ++count;
        for (int i = 0; i < width; ++i)
            characters += cells[i].size();
    };
    const auto wanted = [&sink, &characters] { return !sink.full() && characters < kCharactersPerYield; };
    for (;;) {
        characters = 0;
        const int read = rows.readRows(columns, SessionWork::kRowsPerYield, toSink, wanted);
        if (sink.full())
            return SessionWork::fFull(count);
        if (rows.error() || (read < SessionWork::kRowsPerYield && characters < kCharactersPerYield))
            break;
        if (!SessionWork::fGoOn(yield))
            return Result{End::Abandoned, 0, QString(), count};
    }
    return endOfRows(rows, count);
}

Result runQuery(const Connection& connection, const QString& sql, SessionWork::RowSink& sink,
                const SessionWork::Yield& yield, const QStringList& binds) {
    Selected selected = select(connection, sql, binds);
    if (!selected.rows)
        return selected.result;
    return readRows(*selected.rows, sink, yield);
}

Result readNameValuePairs(platform::JdbcResultSet& rows, SessionWork::RowSink& sink,
                          const SessionWork::Yield& yield) {
    const int columns = rows.columnCount();
    int count = 0;
    while (rows.next()) {
        for (int i = 1; i <= columns; ++i) {
            const QString value = rows.getString(i);
            if (rows.error())
                return fromError(End::Stopped, rows.error(), count);
            sink.row(QStringList{rows.columnName(i), value});
            if (!SessionWork::fGoOn(yield))
                return Result{End::Abandoned, 0, QString(), count};
        }
        ++count;
        if (!SessionWork::fGoOn(yield))
            return Result{End::Abandoned, 0, QString(), count};
    }
    return endOfRows(rows, count);
}

Result readClobs(platform::JdbcResultSet& rows, const ClobReader& each, const SessionWork::Yield& yield) {
    int count = 0;
    while (rows.next()) {
        const QString text = rows.clobText(1);
        if (rows.error()) // not a CLOB, or the value could not be read
            return fromError(End::Stopped, rows.error(), count);
        each(text, rows.wasNull());
        ++count;
        if (!SessionWork::fGoOn(yield))
            return Result{End::Abandoned, 0, QString(), count};
    }
    return endOfRows(rows, count);
}

} // namespace OracleWork
