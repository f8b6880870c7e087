#pragma once

#include "sessions/OracleWork.h"

#include <QString>

namespace platform {
struct JavaError;
} // namespace platform

// How the Oracle session's failures are shown: "Error Code (EXE): " for statements, "Error Code
// (SELM): " for queries, then the error number, a line end and the message upper-cased; an error
// that meant the session's connection is gone has closed the session instead, and gets the one
// warning of a lost connection (mCodeBaseRdb_Oracle).
namespace JavaUtil {

using Connection = OracleWork::Connection;
using ResultSet = OracleWork::ResultSet;

inline const QString kExecuteErrorPrefix = QStringLiteral("Error Code (EXE): ");
inline const QString kSelectErrorPrefix = QStringLiteral("Error Code (SELM): ");

// Shows the failure of a piece of Oracle work, if Java reported one (a failure for want of an open
// session shows nothing here). True when it was the loss of the connection.
bool sReportFailure(const QString& prefix, const SessionWork::Result& result);
// The warning of a Java error: prefix + error number + line end + message upper-cased.
void sWarnJavaError(const QString& prefix, const platform::JavaError& error);

} // namespace JavaUtil
