#include "sessions/JavaUtil.h"

#include "core/mCodebaseStd.h"
#include "platform/JavaVm.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcResultSet.h"
#include "sessions/mCodeBaseRdb_Oracle.h"

namespace JavaUtil {
namespace {

void warn(const QString& prefix, int code, const QString& message) {
    mCodebaseStd::sDisplayWarningMessage(prefix + QString::number(code) + mCodebaseStd::EndOfLine +
                                         message.toUpper());
}

// Only a failure that Java reported is shown: not one for want of a connection or a result. A
// connection found gone closes the session with a warning of its own.
void warnIfJava(const QString& prefix, const Connection& connection, const SessionWork::Result& result) {
    if (result.ok() || !connection || !connection->error())
        return;
    if (!mCodeBaseRdb_Oracle::sConnectionLostIf(connection, result.code, result.message))
        warn(prefix, result.code, result.message);
}

} // namespace

void sWarnJavaError(const QString& prefix, const platform::JavaError& error) {
    warn(prefix, error.code, error.message);
}

bool ExecuteSQL(const Connection& connection, const QString& sql) {
    const SessionWork::Result result = OracleWork::runCommand(connection, sql);
    warnIfJava(kExecuteErrorPrefix, connection, result);
    return result.ok();
}

ResultSet SelectSQL(const Connection& connection, const QString& sql, const QStringList& binds,
                    const SessionWork::Yield& yield) {
    OracleWork::Selected selected = OracleWork::select(connection, sql, binds, yield);
    warnIfJava(kSelectErrorPrefix, connection, selected.result);
    return std::move(selected.rows);
}

} // namespace JavaUtil
