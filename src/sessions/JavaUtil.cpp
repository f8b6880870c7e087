/*
 * Reports Oracle failures as warnings. A lost connection goes to the session's own lost-connection
 * report; otherwise an error the engine reported is shown as its prefix, code and upper-cased
 * message.
 */
#include "sessions/JavaUtil.h"

#include "core/mCodebaseStd.h"
#include "platform/JavaVm.h"
#include "sessions/mCodeBaseRdb_Oracle.h"

namespace JavaUtil {
namespace {

// For example, prefix "Error Code (EXE): ", code 17 and message "bad" show "Error Code (EXE): 17",
// a line end, then "BAD".
void warn(const QString& prefix, int code, const QString& message) {
    mCodebaseStd::sDisplayWarningMessage(prefix + QString::number(code) + mCodebaseStd::EndOfLine +
                                         message.toUpper());
}

} // namespace

void sWarnJavaError(const QString& prefix, const platform::JavaError& error) {
    warn(prefix, error.code, error.message);
}

bool sReportFailure(const QString& prefix, const SessionWork::Result& result) {
    if (result.connectionLost) {
        mCodeBaseRdb_Oracle::sReportConnectionLost(result);
        return true;
    }
    // Work that ended as Abandoned shows no warning.
    if (result.engineReported() && result.end != SessionWork::End::Abandoned)
        warn(prefix, result.code, result.message);
    // Returns true only when the connection was lost.
    return false;
}

} // namespace JavaUtil
