#pragma once

#include <QString>

// What the session flows show in the main window beyond their lists and grid: the status line, the
// busy bar and the connection lamp. The window registers itself as the view while it exists; a test
// registers a fake of its own instead.
class SessionView {
  public:
    virtual ~SessionView() = default;
    virtual void showStatus(const QString& text) = 0;
    // The busy bar: shown, running without an end, while a session works.
    virtual void showBusy(bool busy) = 0;
    // The lamp: green once a connect succeeded, red while no session is open.
    virtual void showConnected(bool connected) = 0;
    virtual bool connectedShown() const = 0;

    // The registered view; nullptr while there is none (the window was closed).
    static SessionView* current();
    static void SETpView(SessionView* view);
};
