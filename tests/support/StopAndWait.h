#pragma once

#include "sessions/Session.h"
#include "sessions/SessionRunner.h"

#include <QTest>

#include <optional>

namespace testsupport {

// How long a stop waits for work that ends when asked. The program's two seconds are for a server
// that never answers: a machine loaded with three busy processes a core can take longer than that to
// let a stopped thread (or the stand-in server's cancel) return. A case that waits for work that never
// ends sets the program's own limit itself.
inline constexpr int kAnsweredStopWaitMs = 60000;

// Lengthens the stop's wait to kAnsweredStopWaitMs for as long as it lives.
class AnsweredStopWait {
  public:
    AnsweredStopWait() : mBefore(Session::pStopWaitMs) { Session::pStopWaitMs = kAnsweredStopWaitMs; }
    ~AnsweredStopWait() { Session::pStopWaitMs = mBefore; }
    AnsweredStopWait(const AnsweredStopWait&) = delete;
    AnsweredStopWait& operator=(const AnsweredStopWait&) = delete;

  private:
    int mBefore;
};

// A stop goes on from the work's return; a test that needs its outcome before it goes on runs the
// event loop until the stop has ended.
inline Session::Stopped stopAndWait(Session& session, const Session::StopLimits& limits = {}) {
    // The test's own turns of the event loop: a loop started after the application was asked to quit
    // would end at once.
    std::optional<Session::Stopped> stopped;
    session.sStopWork(limits, [&](Session::Stopped how) { stopped = how; });
    if (!QTest::qWaitFor([&] { return stopped.has_value(); }, 600000)) {
        // A stop that never ends is no stop that ended: the case fails here, not on what follows.
        QTest::qFail("the stop did not end within ten minutes", __FILE__, __LINE__);
        return {Session::Stop::LeftBehind, false};
    }
    return *stopped;
}

// Runs the event loop until the runner's work has returned, at most waitMs: false when it has not.
inline bool waitForReturn(SessionRunner& runner, int waitMs) {
    return QTest::qWaitFor([&] { return runner.workReturned(); }, waitMs);
}

} // namespace testsupport
