#pragma once

#include <QPointer>

namespace platform {

// The one window of a kind: made on first use and again after it has gone (the windows delete
// themselves when they close). The window is held before `open` runs, so a call made while it opens
// finds it rather than making a second one.
template <typename Window> class SingleWindow {
  public:
    Window* existing() const { return mWindow.data(); }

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
