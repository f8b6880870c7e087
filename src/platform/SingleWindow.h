#pragma once

#include <QPointer>

namespace platform {

// The one window of a kind: made on first use and again after it has gone (the windows delete
// themselves when they close). The window is held before `open` runs, so a call made while it opens
// finds it rather than making a second one.
template <typename Window> class SingleWindow {
  public:
    Window* existing() const { return mWindow.data(); }
    // A closed window that stays a while to end its work is no longer the one: the next use makes a
    // new one.
    void forget(const Window* window) {
        if (mWindow == window)
            mWindow = nullptr;
    }

    template <typename Make, typename Open> Window* instance(Make make, Open open) {
        if (!mWindow) {
            mWindow = make();
            open(mWindow.data());
        }
        return mWindow.data();
    }

  private:
    QPointer<Window> mWindow;
};

} // namespace platform
