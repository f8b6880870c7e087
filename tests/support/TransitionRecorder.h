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

    bool play(const platform::TransitionRequest& request, double seconds) override;

    QList<Entry> entries;
    bool accept = true;

  private:
    platform::TransitionPlayer* mPrevious;
};

} // namespace testsupport
