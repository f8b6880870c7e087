#pragma once

class QLineEdit;

// Small behaviours of the framework's controls that Qt's differ from.
namespace platform {

// Limits what the user can type into a field to maxChars characters, without cutting text that
// the program sets (a long file path, a long password).
void setTypingLimit(QLineEdit* field, int maxChars);

// Keeps the window responsive inside a long loop: lets the event loop run at most every 50 ms.
void yieldToFramework();

} // namespace platform
