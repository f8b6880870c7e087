/*
 * Builds the warning texts that both engines' SQL routines share, and shows each through
 * mCodebaseStd's warning display; every message starts from kInvalidSqlPrefix except the
 * file-failure ones.
 */
#include "sessions/SessionMessages.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"

namespace SessionMessages {

const QString kInvalidSqlPrefix = mCodebaseStd::kInvalidSql + mCodebaseStd::EndOfLine;
const QString kInvalidStatementMessage = kInvalidSqlPrefix + "The SQL Statement Was Invalid ...";
const QString kNotConnected = QStringLiteral("You are Not Connected to the Database ...");
const QString kNotWritten = QStringLiteral("Warning:  The Database Could Not Be Written ...");
const QString kNotRead = QStringLiteral("Warning:  The Database Could Not Be Read ...");

void sWarnInvalidSql(const char* routine) {
    mCodebaseStd::sDisplayWarningMessage(kInvalidSqlPrefix + routine);
}

void sWarnInvalidSqlNotConnected(const char* routine) {
    mCodebaseStd::sDisplayWarningMessage(kInvalidSqlPrefix + routine + mCodebaseStd::EndOfLine +
                                         kNotConnected);
}

// Only a file failure changes the wording: a query's refusal with fileFailed set reads kNotRead, a
// command's kNotWritten, and any other refusal, the default one included,
// kInvalidStatementMessage.
void sWarnInvalidStatement(const SessionWork::Result& refusal, Work work) {
    QString text = !refusal.fileFailed   ? kInvalidStatementMessage
                   : work == Work::Query ? kNotRead
                                         : kNotWritten;
    // Without an engine report, the warning shows the chosen text alone, with no empty code line.
    if (refusal.engineReported())
        text += mCodebaseStd::EndOfLine + ErrorReport::fCodeAndMessage(refusal.code, refusal.message);
    mCodebaseStd::sDisplayWarningMessage(text);
}

} // namespace SessionMessages
