#pragma once

class QLineEdit;
class QSlider;
class QWidget;

// Small behaviours of the framework's controls that Qt's differ from.
namespace platform {

// Limits what the user can type into a field to maxChars characters, without cutting text that
// the program sets (a long file path, a long password).
void setTypingLimit(QLineEdit* field, int maxChars);

// A window's transparency slider "slideTransparency": 10 to 100 per cent, fully opaque at first,
// answering while it is dragged.
QSlider* transparencySlider(QWidget* parent);

} // namespace platform
