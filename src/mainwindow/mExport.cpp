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
#include "platform/WindowWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>

#include <functional>

namespace mExport {

const QString kExportLeftBehind = "Warning:  The Export Did Not Stop When Asked ..." +
                                  mCodebaseStd::EndOfLine + "Its File Was Not Written: It Ends With Vemo ...";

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
    return platform::exportToFile(
        job.list(), layout, job.target(), [&job](int row) { job.reportRow(row); }, kProgressIntervalMs,
        job.cancelFlag());
}

void showRow(int row) {
    if (SessionView* view = SessionView::current())
        view->showStatus(fProgressText(row));
}

void finish(tExport* job, const QString& completion) {
    pRunning = nullptr;
    pBusy = false;
    job->deleteLater();
    if (job->wasCancelled())
        return;
    const platform::SaveResult result = job->result();
    SessionView* view = SessionView::current();
    if (view)
        view->showBusy(false);
    if (result.ok) {
        if (view)
            view->showStatus(fCompletionText(completion, mCodebaseStd::fElaspsedTimerValue(pStart)));
        return;
    }
    if (view)
        view->showStatus(kFailedStatus);
    mCodebaseStd::sDisplayWarningMessage(kCouldNotWrite + mCodebaseStd::EndOfLine +
                                         QDir::toNativeSeparators(job->target()) + mCodebaseStd::EndOfLine +
                                         result.reason);
}

void start(const Kind& kind, SessionView& view, const QString& target) {
    static const bool stopsAtQuit =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { sStopForQuit(); });
    Q_UNUSED(stopsAtQuit);
    pStart = mCodebaseStd::fStartTimerValue();
    view.showStatus(kPleaseWait);
    view.showBusy(true);
    tExport* job = kind.make(view.resultsGrid()->Snapshot(), target);
    // The job lives on the GUI thread, so its signals from the export thread arrive queued.
    QObject::connect(job, &tExport::rowReached, job, &showRow);
    // Its end is a flow's step: not inside a wait of the window's (a quit stopping it), after it.
    QObject::connect(job, &QThread::finished, job, [job, completion = kind.completion] {
        platform::sAfterWaits([job = QPointer<tExport>(job), completion] {
            if (job)
                finish(job, completion);
        });
    });
    pRunning = job;
    job->start(kExportPriority);
}

} // namespace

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

void sStopForQuit(int stopWaitMs) {
    const QPointer<tExport> job = pRunning;
    if (!job)
        return;
    job->cancel();
    // The thread ends without the window's help: it is looked at, not waited on by an event.
    const bool ended = platform::waitUntil([&job] { return !job || job->isFinished(); }, stopWaitMs);
    pRunning = nullptr;
    pBusy = false;
    if (!ended) {
        // Deleting a thread that runs would end the program: it is left, and ends with it.
        platform::noteWorkLeftBehind();
        mCodebaseStd::sDisplayWarningMessage(kExportLeftBehind);
        return;
    }
    if (job) {
        job->wait();
        delete job;
    }
}

} // namespace mExport
