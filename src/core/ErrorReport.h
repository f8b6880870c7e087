#pragma once

#include <QString>

// How the program words an engine's refusal in its messages.
namespace ErrorReport {

// "Message: ": the label of the line that gives a failure's text.
inline const QString kMessageLine = QStringLiteral("Message: ");

// "Code: " + the code + line end + "Message: " + the message: the two lines that follow the first
// line of a warning about a database error.
QString fCodeAndMessage(int code, const QString& message);

// The reason for a failure as one line: the message with its code, written once ("ORA-01017:
// invalid username/password; logon denied", "Error 17002: IO Error: ..."). Line ends in the
// message become blanks. Empty when there is neither code nor message.
QString fReasonLine(int code, const QString& message);

} // namespace ErrorReport
