#pragma once

// Database work runs on the sessions' own threads while the window's event loop goes on; a test
// that pressed a button waits here until the work and what it shows have ended.
namespace testsupport {

// Runs the event loop until no session work is under way. False when it still runs after the time
// given (the test then fails on what it finds).
bool waitForWork(int timeoutMs = 60000);

// Runs the event loop until the main window's close, which goes on from each step's end, has been
// carried out or called off. False when it is still under way after the time given.
bool waitForClose(int timeoutMs = 120000);

// Runs the event loop until the stored scripts' work asked so far, and the work its ends asked for
// (a list's refill after a write), has ended and the window has followed it.
bool waitForScriptsWork(int timeoutMs = 120000);

} // namespace testsupport
