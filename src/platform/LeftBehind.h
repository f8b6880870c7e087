#pragma once

// Work that nobody waits for any more (a connect to a server that never answered, left to its
// thread by a close; a cancel that the server does not answer; an export that would not stop) goes
// on inside the libraries it uses, the Java runtime among them, until the process ends. An ordinary
// end would destroy static objects and run the libraries' exit handlers under it. Once such work
// exists, the program ends without them, after it has saved and closed its files.
namespace platform {

// The calling code leaves work to run on with nobody waiting for it: from now on the process ends
// through endIfWorkLeftBehind().
void noteWorkLeftBehind();
bool workLeftBehind();

// Counts a short piece of work on a thread that nobody joins for as long as it lives; while any
// runs, the process ends as when work was left behind.
class UnjoinedWork {
  public:
    UnjoinedWork();
    ~UnjoinedWork();
    UnjoinedWork(const UnjoinedWork&) = delete;
    UnjoinedWork& operator=(const UnjoinedWork&) = delete;
};

// Returns when no work was left behind. Otherwise ends the process at once with `code`: standard
// output and error are flushed, and neither static destructors nor exit handlers run. Called once
// every file is saved and closed.
void endIfWorkLeftBehind(int code);

} // namespace platform
