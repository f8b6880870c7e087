/*
 * Writes a snapshot of a list box to a tab-separated file with column headings, headed by a title
 * line that carries the program's version.
 */
#include "mainwindow/eExcelOutput.h"

#include "core/mProgramInfo.h"
#include "mainwindow/mExport.h"

namespace eExcelOutput {

platform::SaveResult sSaveToExcel(const platform::ListBoxSnapshot& list, const QString& target,
                                  const platform::ExportWriter::Progress& progress, int progressIntervalMs,
                                  const std::atomic_bool* cancel) {
    // An empty target writes nothing and returns a default SaveResult.
    if (target.isEmpty())
        return {};
    platform::ExportWriter::Layout layout;
    layout.separator = '\t';
    // Two line ends follow the title, leaving a blank line before the headings.
    layout.title = (kTitle + mProgramInfo::GETpProgramVersion()).toUtf8() +
                   QByteArray(2, platform::ExportWriter::kLineEnd);
    layout.headings = true;
    layout.firstColumn = mExport::fFirstColumn(list);
    return platform::exportToFile(list, layout, target, progress, progressIntervalMs, cancel);
}

} // namespace eExcelOutput
