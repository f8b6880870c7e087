#pragma once

#include "sessions/SessionWork.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace platform {
class JdbcConnection;
class JdbcResultSet;
struct JavaError;
} // namespace platform

// The Oracle session's database work on plain data: statements, queries and the reading of their
// rows, CLOB texts and dictionary rows. Each result carries the code and message of the Java error
// that ended it. Nothing here records the SQL history or shows a message; the routines that do
// call these.
namespace OracleWork {

using Connection = std::shared_ptr<platform::JdbcConnection>;
using ResultSet = std::unique_ptr<platform::JdbcResultSet>;

// A Java error as a result that ended as given.
SessionWork::Result fromError(SessionWork::End end, const platform::JavaError& error, int rows = 0);

// Runs a statement that returns no rows. Without a connection it fails with code 0 and no message.
SessionWork::Result runCommand(const Connection& connection, const QString& sql);

struct Selected {
    ResultSet rows; // forward-only, keeping its statement alive; nullptr when the query failed
    SessionWork::Result result;
};
// Runs a query; names in `binds` go to its ? parameters in order. With a yield, the server's work
// on the query runs on a thread of its own while the yield is called on the caller's.
Selected select(const Connection& connection, const QString& sql, const QStringList& binds = {},
                const SessionWork::Yield& yield = {});

// Reads a result set from its first row into the sink: the columns of the given labels (matched
// as JDBC matches them, without regard to case), or every column when none are given. The sink gets
// the columns' names first. Calls the yield every SessionWork::kRowsPerYield rows, and sooner between
// rows whose text is large (every 2^20 characters or so). A sink that fills
// ends the read within a block of rows from Java (Result::full).
SessionWork::Result readRows(platform::JdbcResultSet& rows, SessionWork::RowSink& sink,
                             const SessionWork::Yield& yield = {}, const QStringList& labels = {});

// A query and the reading of all its rows, in one call.
SessionWork::Result runQuery(const Connection& connection, const QString& sql, SessionWork::RowSink& sink,
                             const SessionWork::Yield& yield = {}, const QStringList& binds = {});

// Reads every row as pairs of a column's name and its value, one sink row per column, in column
// order: how a dictionary row is shown. Calls the yield after every pair and after every row.
SessionWork::Result readNameValuePairs(platform::JdbcResultSet& rows, SessionWork::RowSink& sink,
                                       const SessionWork::Yield& yield = {});

// Reads the CLOB of column 1 of every row, whole, and hands its text to `each` (isNull for a SQL
// NULL). Calls the yield after every row.
using ClobReader = std::function<void(const QString& text, bool isNull)>;
SessionWork::Result readClobs(platform::JdbcResultSet& rows, const ClobReader& each,
                              const SessionWork::Yield& yield = {});

} // namespace OracleWork
