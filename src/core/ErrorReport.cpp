#include "core/ErrorReport.h"

#include "core/mCodebaseStd.h"

namespace ErrorReport {

QString fCodeAndMessage(int code, const QString& message) {
    return "Code: " + QString::number(code) + mCodebaseStd::EndOfLine + "Message: " + message;
}

} // namespace ErrorReport
