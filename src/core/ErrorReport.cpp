/*
 * Words database failures as text: a two-line code and message block, and a one-line reason that
 * names the code once.
 */
#include "core/ErrorReport.h"

#include "core/mCodebaseStd.h"

#include <QRegularExpression>

namespace ErrorReport {

QString fCodeAndMessage(int code, const QString& message) {
    return "Code: " + QString::number(code) + mCodebaseStd::EndOfLine + kMessageLine + message;
}

QString fReasonLine(int code, const QString& message) {
    const QString text = message.simplified();
    if (code == 0)
        return text;
    // A server's message that starts with its own code ("ORA-01017: ...") says it already.
    static const QRegularExpression codeFirst(QStringLiteral("^[A-Z]{2,}-0*(\\d+)\\b"));
    const QRegularExpressionMatch first = codeFirst.match(text);
    // Leading zeros are skipped: "ORA-01017: ..." with code 1017 is returned as it is; with code
    // 12 it becomes "Error 12: ORA-01017: ...".
    if (first.hasMatch() && first.captured(1) == QString::number(code))
        return text;
    const QString prefix = "Error " + QString::number(code);
    return text.isEmpty() ? prefix : prefix + ": " + text;
}

} // namespace ErrorReport
