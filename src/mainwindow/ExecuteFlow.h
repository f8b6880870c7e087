#pragma once

#include "mainwindow/SessionTask.h"
#include "sessions/SessionWork.h"

#include <QString>

#include <functional>

// What the execute flows of both engines share: the window's preparation, the script loop, the
// ends of a query and the timing text. They show it on the registered SessionView; what they would
// show once the view has gone (the window was closed) is dropped.
namespace ExecuteFlow {

// Shows the busy bar, empties the results grid to one column and picks the statement from the
// editor's text or selection.
QString sBegin();
// Hides the busy bar and writes the status line.
void sEnd(const QString& status);

// Ends a query whose engine stopped part way through its rows: the rows read so far stay, the
// status counts them and the user is told the engine's code and message.
void sEndStopped(const SessionWork::Result& stopped);

// Ends a query whose rows filled the grid's bound (BlockSink::pBound): the rows read so far stay, and
// the status counts them and gives the bound.
void sEndFull(int rows);

// Adds to the status that only the first statement of a query's text ran, and warns that nothing
// after it did.
void sReportOnlyFirstRan();

// How a script's commands run: mayRun on the window's thread before commands are handed to the
// session (false: the next command counts as failed without running; empty: they always may), run
// on the session's thread, end back on the window's thread for a command that failed (it shows the
// refusal; 0 run, -1 failed).
struct Commands {
    std::function<bool()> mayRun;
    std::function<SessionWork::Result(const QString&)> run;
    std::function<int(const SessionWork::Result&)> end;
};
// Runs a script part by part on the session's thread, one part after the other without waiting for
// the window, and lists each part that ran in the grid with its outcome, and in the SQL history, in
// blocks as they come. A part that fails is shown, its warning answered, before the next runs. A
// stop ends the script between two parts; what ran is listed all the same.
void sRunScript(Session& session, const SessionTask::Guard& guard, const QString& statement,
                Commands commands);

// A size for the user: "2 GB", "1.5 MB", "640 KB".
QString fSizeText(qint64 bytes);
// "[" + whole seconds since start + "s]"
QString fElapsedText(double start);
// "[" + whole seconds + "s]"
QString fSecondsText(double seconds);

// Tests: a step of the script's own, run on the session's thread before each part.
extern std::function<void()> pBetweenParts;

extern const QString kNoResults;
extern const QString kQueryComplete; // "Query Complete ...  Rows:  "
extern const QString kExecutionTime; // "  Execution Time:  "
// The status of a query stopped at the bound: its rows shown (%1) and the bound (%2).
extern const QString kResultTooLarge;
extern const QString kOnlyFirstRan;  // added to a query's status when more statements followed
extern const QString kOnlyFirstRanMessage;

} // namespace ExecuteFlow
