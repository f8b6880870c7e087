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

// Keeps the window responsive inside a long loop: lets the event loop run once when 40 ms have
// passed since the start of its last run here. Counted from start to start, the time a run itself
// takes (new rows shown, the window painted) is part of the 40 ms, so the window answers within
// about 50 ms however long the loop goes on. The user's input and a window's close that come
// meanwhile run after the loop's handler has ended, as during a wait (WindowWait.h).
void yieldToFramework();

} // namespace platform
