#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// The close of the program's main window (and Quit): one request from the user's ask until it has
// been carried out or the user has called it off. This is its one owner: the request, its steps,
// its limits and its outcome live here.
//
// The steps run one after the other, each going on from the end of the one before, the window
// answering all the while. No timer ends the request: a limit only lets it go on without waiting
// further for what it waited for. Only the user's answer calls it off (Cancel at a question, another
// window that stays open by its own question); the status line then says what the close did to the
// running work. A close or Quit asked for while one is under way is that same request.
namespace platform {

class CloseRequest {
  public:
    // Goes on to the next step (once: a second call, or a call after the request ended, does nothing).
    using Next = std::function<void()>;
    // Calls the close off on the user's answer.
    using CallOff = std::function<void()>;
    using Step = std::function<void(Next next, CallOff callOff)>;

    // The steps of `window`'s close, in order; the last one's `next` carries the close out (the
    // window closes and the event loop ends). `calledOff` shows the status after a close that the
    // user called off.
    static void sSetSteps(QWidget* window, std::vector<Step> steps,
                          std::function<void(const QString& status)> calledOff);
    // The window goes: a request under way for it ends with it.
    static void sForget(const QWidget* window);

    // From the window's close event: true when the close is to be accepted now (it was carried out,
    // also when every step went on at once); false when it goes on later, or is already under way.
    static bool fAsk(QWidget* window);

    // A close is under way (of `window`, when given).
    static bool fUnderWay(const QWidget* window = nullptr);

    // What the status line says if the user calls the close off (what it did to the running work).
    static void sSetCalledOffStatus(const QString& status);
    // Kept until the request ends, carried out or called off (the guard that greys the actions).
    static void sHold(std::shared_ptr<void> held);

    // Runs `wait`, which calls its argument once what it waits for has come, and `next` then; but
    // at most limitMs: past it, `next` runs without waiting further. Once, whichever comes first.
    static void sWaitAtMost(int limitMs, const std::function<void(std::function<void()>)>& wait, Next next);
};

// A close of `window` (or a quit) is under way, or kept behind a modal dialog: a flow goes no further
// (a script stops before its next statement, and shows no warning).
bool fCloseAsked(const QWidget* window);
// A close of some window is under way.
bool fCloseUnderWay();

} // namespace platform
