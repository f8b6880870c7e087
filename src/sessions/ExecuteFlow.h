#pragma once

#include "sessions/SessionWork.h"

#include <QString>

#include <functional>

class wMain;

// What the execute flows of both engines share: the window's preparation, the script loop, the
// ends of a query and the timing text.
namespace ExecuteFlow {

// Shows the busy bar, empties the results grid to one column and picks the statement from the
// editor's text or selection.
QString sBegin(wMain* w);
// Hides the busy bar and writes the status line.
void sEnd(wMain* w, const QString& status);

// Ends a query whose engine stopped part way through its rows: the rows read so far stay, the
// status counts them and the user is told the engine's code and message.
void sEndStopped(wMain* w, const SessionWork::Result& stopped);

// Adds to the status that only the first statement of a query's text ran, and warns that nothing
// after it did.
void sReportOnlyFirstRan(wMain* w);

// Runs a script part by part through the runner (0 run, -1 failed) and lists each in the grid.
void sRunScript(const QString& statement, const std::function<int(const QString&)>& runner);

// "[" + whole seconds since start + "s]"
QString fElapsedText(double start);

extern const QString kNoResults;
extern const QString kQueryComplete; // "Query Complete ...  Rows:  "
extern const QString kExecutionTime; // "  Execution Time:  "
extern const QString kOnlyFirstRan;  // added to a query's status when more statements followed
extern const QString kOnlyFirstRanMessage;

} // namespace ExecuteFlow
