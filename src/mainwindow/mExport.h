#pragma once

#include "platform/ExportWriter.h"

#include <QString>

#include <functional>

class tExport;

// Export of the main window's results grid to a comma-separated (".csv"), tab-separated (".txt") or
// tab-separated ".xls" text file: every column the grid shows but a query's row numbers, a LOB read's
// rows as their LOBs' texts (not the grid's words that point to the Text tab). The file is
// chosen and the grid's snapshot taken on the GUI thread; the file is written on an export thread,
// with the row reached and then the time taken shown in the status line. One export runs at a time;
// none starts while a connect or a statement runs, but they may run while an export writes.
namespace mExport {

inline const QString kPleaseWait = QStringLiteral("Please Wait ... Saving Data ... ");
inline const QString kCSVComplete = QStringLiteral("CSV Save Complete ...  [");
inline const QString kTABComplete = QStringLiteral("TAB Save Complete ...  [");
inline const QString kXLSComplete = QStringLiteral("XLS Save Complete ...  [");
inline const QString kSecondsEnd = QStringLiteral("s]");
inline const QString kFailedStatus = QStringLiteral("Export Failed ...");
inline const QString kCouldNotWrite = QStringLiteral("The Export File Could Not Be Written ...");
// An export that did not stop when Vemo quit.
extern const QString kExportLeftBehind;
inline const QString kSaveDialogCaption = QStringLiteral("Export the Results Set");

// The heading of the grid's row numbers, the first column of a query's grid and an explain plan's.
inline const QString kRowHeading = QStringLiteral("Row");
// The first column an export writes: 1 when column 0 holds the grid's row numbers, else 0, so that a
// script's list ("Command" and "Result") and a LOB's text are written whole.
int fFirstColumn(const platform::ListBoxSnapshot& list);

// The status line while row `row` (counted from 0) is written, and once the export took `seconds`.
QString fProgressText(int row);
QString fCompletionText(const QString& completion, double seconds);

// Starts the export of the kind "XLS", "TAB" or "CSV"; any other kind, an empty grid, a cancelled save
// dialog or a request while an export, a connect or a statement runs does nothing.
void sExportChoice(const QString& kind);

// The writers, run by the export threads.
platform::SaveResult sExportCSV(tExport& job);
platform::SaveResult sExportTAB(tExport& job);
platform::SaveResult sExportXLS(tExport& job);

// True from the save dialog until the export has ended.
bool fIsBusy();
// The export that writes now; nullptr when none does.
tExport* fRunningExport();

// A quit or the main window's close goes on once the running export has ended, so that a file the
// user chose is written whole: with no export running `then` runs at once; otherwise once the export
// has ended, its status line showing its progress meanwhile. An export still writing after
// deadlineMs is stopped; one that has not ended stopWaitMs after that is left to its thread
// (kExportLeftBehind). Whenever the file was not written the user is told, and `then` runs after
// that. Each `then` runs exactly once, also when a second close asks meanwhile.
inline constexpr int kQuitDeadlineMs = 60000;
inline constexpr int kStopWaitMs = 2000;
void sEndForQuit(std::function<void()> then, int deadlineMs = kQuitDeadlineMs, int stopWaitMs = kStopWaitMs);
// An export stopped at the close's deadline and ended: its file was not written.
extern const QString kExportNotWritten;

// The warning after an export that wrote `cells` values too large to keep as the words the grid
// shows for them (platform::RowStore::kTooLargeToShow) instead of their contents.
QString fTooLargeText(int cells);

} // namespace mExport
