#pragma once

#include <QString>

// How the program words an engine's refusal in its messages.
namespace ErrorReport {

// "Code: " + the code + line end + "Message: " + the message: the two lines that follow the first
// line of a warning about a database error.
QString fCodeAndMessage(int code, const QString& message);

} // namespace ErrorReport
