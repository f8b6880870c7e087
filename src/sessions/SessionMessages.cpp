#include "sessions/SessionMessages.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"

namespace SessionMessages {

const QString kInvalidSqlPrefix = mCodebaseStd::kInvalidSql + mCodebaseStd::EndOfLine;
const QString kInvalidStatementMessage = kInvalidSqlPrefix + "The SQL Statement Was Invalid ...";
const QString kNotConnected = QStringLiteral("You are Not Connected to the Database ...");

void sWarnInvalidSql(const char* routine) {
    mCodebaseStd::sDisplayWarningMessage(kInvalidSqlPrefix + routine);
}

void sWarnInvalidSqlNotConnected(const char* routine) {
    mCodebaseStd::sDisplayWarningMessage(kInvalidSqlPrefix + routine + mCodebaseStd::EndOfLine +
                                         kNotConnected);
}

void sWarnInvalidStatement(const SessionWork::Result& refusal) {
    QString text = kInvalidStatementMessage;
    if (refusal.engineReported())
        text += mCodebaseStd::EndOfLine + ErrorReport::fCodeAndMessage(refusal.code, refusal.message);
    mCodebaseStd::sDisplayWarningMessage(text);
}

} // namespace SessionMessages
