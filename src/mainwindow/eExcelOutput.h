#pragma once

#include "platform/ExportWriter.h"
#include "platform/ListBoxSnapshot.h"

#include <QString>

#include <atomic>

// The ".xls" kind of export: plain tab-separated text under a title line and a line of column
// headings, which spreadsheet programs open by its file name.
namespace eExcelOutput {

// The title line's text; the program's version follows it.
inline const QString kTitle = QStringLiteral("Output from Vemo by Dravimo Version: ");

// Writes the list to the target: the title line and an empty line, the headings line (when the list
// shows headings) and one line per row, of every column but the grid's row numbers
// (mExport::fFirstColumn), each field followed by a tab and each line by a carriage return. Nothing
// happens when no target is given. Runs on any thread.
platform::SaveResult sSaveToExcel(const platform::ListBoxSnapshot& list, const QString& target,
                                  const platform::ExportWriter::Progress& progress, int progressIntervalMs,
                                  const std::atomic_bool* cancel);

} // namespace eExcelOutput
