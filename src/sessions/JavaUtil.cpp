#include "sessions/JavaUtil.h"

#include "core/mCodebaseStd.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcResultSet.h"

namespace JavaUtil {

void sWarnJavaError(const QString& prefix, const platform::JavaError& error) {
    mCodebaseStd::sDisplayWarningMessage(prefix + QString::number(error.code) + mCodebaseStd::EndOfLine +
                                         error.message.toUpper());
}

bool ExecuteSQL(const Connection& connection, const QString& sql) {
    if (!connection)
        return false;
    if (connection->update(sql) >= 0 && !connection->error())
        return true;
    if (connection->error())
        sWarnJavaError(kExecuteErrorPrefix, connection->error());
    return false;
}

ResultSet SelectSQL(const Connection& connection, const QString& sql, const QStringList& binds) {
    if (!connection)
        return nullptr;
    ResultSet rows = connection->query(sql, binds);
    if (!rows && connection->error())
        sWarnJavaError(kSelectErrorPrefix, connection->error());
    return rows;
}

bool MyExecuteSQL(const Connection& connection, const QString& sql) {
    return ExecuteSQL(connection, sql);
}

ResultSet MySelectSQL(const Connection& connection, const QString& sql, const QStringList& binds) {
    return SelectSQL(connection, sql, binds);
}

} // namespace JavaUtil
