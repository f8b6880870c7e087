#include "mainwindow/mExport.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/SessionView.h"
#include "mainwindow/eExcelOutput.h"
#include "mainwindow/tExport.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/Dialogs.h"
#include "platform/LeftBehind.h"
#include "platform/ListBox.h"
#include "platform/Modals.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

namespace mExport {

const QString kExportLeftBehind = "Warning:  The Export Did Not Stop When Asked ..." +
                                  mCodebaseStd::EndOfLine + "Its File Was Not Written: It Ends With Vemo ...";
const QString kExportNotWritten = "Warning:  The Export Did Not End in Time and Was Stopped ..." +
                                  mCodebaseStd::EndOfLine + "Its File Was Not Written ...";

namespace {

// Twice the speech thread's priority (10), as the program has always given its exports.
constexpr QThread::Priority kExportPriority = QThread::HighestPriority;
// The status line shows the row reached at most this often.
constexpr int kProgressIntervalMs = 50;

// The encoding of the exports' text; set at every request.
QStringConverter::Encoding pEncoding = QStringConverter::Utf8;
bool pBusy = false;
QPointer<tExport> pRunning;
double pStart = 0;
// What a close waits to run once the running export has ended, in the order asked.
std::vector<std::function<void()>> pAfterEnd;
// The limits of the close that waits.
int pDeadlineMs = kQuitDeadlineMs;
int pStopWaitMs = kStopWaitMs;
// The running export was stopped at a close's deadline: its end tells the user.
bool pStoppedAtDeadline = false;

struct Kind {
    QString name;
    QString fileName;
    QString completion;
    std::function<tExport*(platform::ListBoxSnapshot, QString)> make;
};

template <typename Thread> std::function<tExport*(platform::ListBoxSnapshot, QString)> maker() {
    return [](platform::ListBoxSnapshot list, QString target) {
        return new Thread(std::move(list), std::move(target), pEncoding);
    };
}

const Kind* findKind(const QString& name) {
    static const Kind kinds[] = {
        {QStringLiteral("XLS"), QStringLiteral("Vemo.xls"), kXLSComplete, maker<tExportXLS>()},
        {QStringLiteral("CSV"), QStringLiteral("Vemo.csv"), kCSVComplete, maker<tExportCSV>()},
        {QStringLiteral("TAB"), QStringLiteral("Vemo.txt"), kTABComplete, maker<tExportTAB>()},
    };
    for (const Kind& kind : kinds)
        if (kind.name.compare(name, Qt::CaseInsensitive) == 0)
            return &kind;
    return nullptr;
}

QString suggestedFile(const QString& fileName) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

platform::SaveResult writeDelimited(tExport& job, char separator) {
    platform::ExportWriter::Layout layout;
    layout.separator = separator;
    layout.encoding = job.encoding();
    layout.firstColumn = fFirstColumn(job.list());
    return platform::exportToFile(
        job.list(), layout, job.target(), [&job](int row) { job.reportRow(row); }, kProgressIntervalMs,
        job.cancelFlag());
}

void showRow(int row) {
    if (SessionView* view = SessionView::current())
        view->showStatus(fProgressText(row));
}

// A close goes on: after the warning shown before it, if any (one dialog at a time).
void runAfterEnd() {
    std::vector<std::function<void()>> steps = std::exchange(pAfterEnd, {});
    if (steps.empty())
        return;
    platform::sWhenNoModal([steps = std::move(steps)] {
        for (const std::function<void()>& step : steps)
            step();
    });
}

void warn(const QString& text) {
    platform::sWhenNoModal([text] { mCodebaseStd::sDisplayWarningMessage(text); });
}

// The running export is done with: the window no longer shows it as busy.
void release() {
    pRunning = nullptr;
    pBusy = false;
    pStoppedAtDeadline = false;
    if (SessionView* view = SessionView::current())
        view->showBusy(false);
}

void finish(tExport* job, const QString& completion) {
    job->deleteLater();
    // An export left behind ends after others may have started.
    if (job != pRunning)
        return;
    const bool stoppedAtDeadline = pStoppedAtDeadline;
    release();
    SessionView* view = SessionView::current();
    const platform::SaveResult result = job->result();
    // Stopped after its last row, it was written all the same.
    if (result.ok) {
        if (view)
            view->showStatus(fCompletionText(completion, mCodebaseStd::fElaspsedTimerValue(pStart)));
        if (result.tooLarge > 0)
            warn(fTooLargeText(result.tooLarge));
    } else if (job->wasCancelled()) {
        // Stopped by a close's deadline, the user is told; stopped at the program's end, nobody waits for it.
        if (stoppedAtDeadline) {
            if (view)
                view->showStatus(kFailedStatus);
            warn(kExportNotWritten);
        }
    } else {
        if (view)
            view->showStatus(kFailedStatus);
        warn(kCouldNotWrite + mCodebaseStd::EndOfLine + QDir::toNativeSeparators(job->target()) +
             mCodebaseStd::EndOfLine + result.reason);
    }
    runAfterEnd();
}

// The export has not ended stopWaitMs after it was stopped: it is left to its thread.
void leaveBehind(tExport* job) {
    if (job != pRunning || job->isFinished())
        return;
    // Deleting a thread that runs would end the program: it ends with it.
    platform::noteWorkLeftBehind();
    release();
    if (SessionView* view = SessionView::current())
        view->showStatus(kFailedStatus);
    warn(kExportLeftBehind);
    runAfterEnd();
}

void stopAtDeadline(tExport* job) {
    if (job != pRunning)
        return;
    pStoppedAtDeadline = true;
    job->cancel();
    QTimer::singleShot(pStopWaitMs, job, [job] { leaveBehind(job); });
}

void armDeadline(tExport* job) {
    QTimer::singleShot(pDeadlineMs, job, [job] { stopAtDeadline(job); });
}

// The program's end: the event loop has ended, so nothing is handled any more. An export still
// running there is given a moment to stop, so that no export thread runs while static objects
// are destroyed; one that does not stop is left, and the program ends without them.
void stopAtProgramEnd() {
    const QPointer<tExport> job = pRunning;
    if (!job || job->isFinished())
        return;
    job->cancel();
    if (!job->wait(kStopWaitMs)) {
        platform::noteWorkLeftBehind();
        return;
    }
    pRunning = nullptr;
    pBusy = false;
    delete job;
}

void start(const Kind& kind, SessionView& view, const QString& target) {
    static const bool stopsAtProgramEnd =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { stopAtProgramEnd(); });
    Q_UNUSED(stopsAtProgramEnd);
    pStart = mCodebaseStd::fStartTimerValue();
    view.showStatus(kPleaseWait);
    view.showBusy(true);
    tExport* job = kind.make(view.resultsGrid()->Snapshot(), target);
    // The job lives on the GUI thread, so its signals from the export thread arrive queued.
    QObject::connect(job, &tExport::rowReached, job, &showRow);
    QObject::connect(job, &QThread::finished, job,
                     [job, completion = kind.completion] { finish(job, completion); });
    pRunning = job;
    job->start(kExportPriority);
    // A close carried out while the save dialog showed waits for this export.
    if (!pAfterEnd.empty())
        armDeadline(job);
}

} // namespace

int fFirstColumn(const platform::ListBoxSnapshot& list) {
    return list.ColumnCount() > 0 && list.Heading(0) == kRowHeading ? 1 : 0;
}

QString fProgressText(int row) {
    return kPleaseWait + QString::number(row);
}

QString fCompletionText(const QString& completion, double seconds) {
    return completion + QString::number(seconds) + kSecondsEnd;
}

void sExportChoice(const QString& kind) {
    pEncoding = QStringConverter::Utf8;
    const Kind* chosen = findKind(kind);
    if (!chosen || pBusy || platform::ActivityGuard::busy())
        return;
    QPointer<wMain> w = wMain::existing();
    if (!w || w->resultsGrid()->ListCount() == 0)
        return;
    pBusy = true;
    const QString target =
        platform::dialogs().saveFile(w, kSaveDialogCaption, suggestedFile(chosen->fileName));
    if (target.isEmpty() || !w) {
        pBusy = false;
        runAfterEnd();
        return;
    }
    start(*chosen, *w, target);
}

platform::SaveResult sExportCSV(tExport& job) {
    return writeDelimited(job, ',');
}

platform::SaveResult sExportTAB(tExport& job) {
    return writeDelimited(job, '\t');
}

platform::SaveResult sExportXLS(tExport& job) {
    return eExcelOutput::sSaveToExcel(
        job.list(), job.target(), [&job](int row) { job.reportRow(row); }, kProgressIntervalMs,
        job.cancelFlag());
}

bool fIsBusy() {
    return pBusy;
}

tExport* fRunningExport() {
    return pRunning;
}

void sEndForQuit(std::function<void()> then, int deadlineMs, int stopWaitMs) {
    // While the save dialog shows (a close carried out from inside it), its answer decides: a file
    // chosen starts an export that the close then waits for.
    if (!pBusy) {
        then();
        return;
    }
    pAfterEnd.push_back(std::move(then));
    // A second close meanwhile waits for the same end.
    if (pAfterEnd.size() > 1)
        return;
    pDeadlineMs = deadlineMs;
    pStopWaitMs = stopWaitMs;
    if (tExport* job = pRunning)
        armDeadline(job);
}

QString fTooLargeText(int cells) {
    return "Warning:  " + QString::number(cells) + " Value(s) Too Large to Export ..." +
           mCodebaseStd::EndOfLine + "The File Holds \"" + platform::RowStore::kTooLargeToShow +
           "\" in Their Place ...";
}

} // namespace mExport
