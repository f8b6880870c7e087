#pragma once

#include "platform/CloseRequest.h"

#include <QKeyCombination>

#include <functional>

class QAction;
class QWidget;

// One dialog at a time, and a close that a modal dialog cannot lose.
//
// The window's thread never waits in a loop of its own: a flow starts its step and goes on from the
// signal that ends it. What it shows then (a warning, a question) or starts next must not come over a
// modal dialog that is already on screen: such a step is kept, in order, and runs once the last
// modal dialog has closed.
//
// The framework drops a window's close while a modal dialog blocks it, and the quit key does not
// reach its action then: both are kept here for the dialog's end. The close itself, one request
// until carried out or called off, is platform/CloseRequest.h's.
namespace platform {

// A modal dialog of the program's shows for as long as this lives (the dialogs' layer makes one).
class ModalShown {
  public:
    ModalShown();
    ~ModalShown();
    ModalShown(const ModalShown&) = delete;
    ModalShown& operator=(const ModalShown&) = delete;
};

// A modal dialog shows.
bool fModalShown();

// Runs `step` now when no modal dialog shows; else once the last one has closed, in turn with the
// other steps kept for it (from the event loop, after the dialog's own handler has returned).
void sWhenNoModal(std::function<void()> step);

// The action whose key ends the program: pressed behind a modal dialog, it is kept and triggered
// once the dialog has closed, unless a close is already under way (it is that close).
void sKeepQuitBehindModals(QAction* quit);

// A key was pressed into `window` while a modal dialog blocks it (pressed just as the dialog showed,
// say), which the framework drops: the quit key is kept as if pressed into the dialog.
void sKeyPressedBehindModal(QWidget* window, QKeyCombination key);

// The desktop asked to close `window` while a modal dialog blocks it: the close is kept for the
// dialog's end (the window system's close request is watched for this).
void sCloseAskedBehindModal(QWidget* window);

// A close of `window`, or Quit, is kept behind a modal dialog for the dialog's end.
bool fCloseKept(const QWidget* window);
// The close of `window` has begun (platform/CloseRequest.h): what was kept for it is that close.
void sCloseKeptBegins(const QWidget* window);

} // namespace platform
