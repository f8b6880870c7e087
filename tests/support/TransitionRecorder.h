#pragma once

#include "platform/WindowTransition.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace testsupport {

// What a test sees of window transitions: every request in order, accepted or refused as the test
// says. Installed while it lives; the player before it comes back afterwards.
class TransitionRecorder : public platform::TransitionPlayer {
  public:
    struct Entry {
        int type;
        int option;
        QPointer<QWidget> window;
        double seconds;
    };

    TransitionRecorder();
    ~TransitionRecorder() override;
    TransitionRecorder(const TransitionRecorder&) = delete;
    TransitionRecorder& operator=(const TransitionRecorder&) = delete;

    bool play(const platform::TransitionRequest& request, double seconds,
              std::function<void()> finished) override;
    // Ends the transitions kept playing, in order.
    void endPlaying();

    QList<Entry> entries;
    bool accept = true;
    // An accepted transition ends at once unless this is set; then it plays until endPlaying().
    bool keepsPlaying = false;
    QList<std::function<void()>> playing;

  private:
    platform::TransitionPlayer* mPrevious;
};

} // namespace testsupport
