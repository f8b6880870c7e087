#pragma once

#include <functional>

class QWidget;

// Animated window transitions: the desktop's nearest form of a flip, a cube turn or a warp fade of
// a window in one of four directions, made of short Qt animations.
namespace platform {

// The transition kinds and directions by their window-server codes; any other code plays the plain
// default (a fade, no direction).
enum TransitionCode {
    kTransitionWarpFade = 5,
    kTransitionCube = 7,
    kTransitionFlip = 9,
    kDirectionDown = 0,
    kDirectionLeft = 1,
    kDirectionRight = 2,
    kDirectionUp = 8,
};

struct TransitionRequest {
    int type = 0;   // a kTransition... code; 0 is the default
    int option = 0; // a kDirection... code; 0 is the default
    QWidget* window = nullptr;
};

class TransitionPlayer {
  public:
    virtual ~TransitionPlayer() = default;
    // Starts the transition and returns at once, true; `finished` runs once it has run for the given
    // seconds, the window put back as it was (also when the window went meanwhile: `finished` looks
    // at what it needs). Returns false when it cannot be shown (no window, a hidden window, or a
    // display that cannot animate windows); `finished` is then never called.
    virtual bool play(const TransitionRequest& request, double seconds, std::function<void()> finished) = 0;
};

// The player in force: the real one unless a test installed its own.
TransitionPlayer& transitions();
// Installs a player (not owned); nullptr brings the real one back. Returns the player installed
// before, nullptr for the real one.
TransitionPlayer* setTransitionPlayer(TransitionPlayer* player);

// The real player, for tests that check what it refuses.
TransitionPlayer& systemTransitions();
// Tests: the real player animates on any display, one where nothing is seen too.
void playOnAnyDisplay(bool play);

} // namespace platform
