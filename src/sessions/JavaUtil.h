#pragma once

#include "sessions/OracleWork.h"

#include <QString>
#include <QStringList>

namespace platform {
struct JavaError;
} // namespace platform

// The two ways every Oracle statement and query of the program runs. Both report a Java error in
// a warning themselves: "Error Code (EXE): " for statements, "Error Code (SELM): " for queries,
// then the error number, a line end and the message upper-cased; an error that means the session's
// connection is gone closes the session instead, with its own warning (mCodeBaseRdb_Oracle).
namespace JavaUtil {

using Connection = OracleWork::Connection;
using ResultSet = OracleWork::ResultSet;

inline const QString kExecuteErrorPrefix = QStringLiteral("Error Code (EXE): ");
inline const QString kSelectErrorPrefix = QStringLiteral("Error Code (SELM): ");

// Runs a statement that returns no rows. False when it did not run: no connection (no message),
// or Java reported an error (after its warning).
bool ExecuteSQL(const Connection& connection, const QString& sql);
// Runs a query; the result set is scrollable and keeps its statement alive. Names in `binds` go to
// the query's ? parameters in order. nullptr when there is no connection or no result set, and after
// the warning when Java reported an error. A yield keeps the window responsive while the server works.
ResultSet SelectSQL(const Connection& connection, const QString& sql, const QStringList& binds = {},
                    const SessionWork::Yield& yield = {});

// The warning of a Java error: prefix + error number + line end + message upper-cased.
void sWarnJavaError(const QString& prefix, const platform::JavaError& error);

} // namespace JavaUtil
