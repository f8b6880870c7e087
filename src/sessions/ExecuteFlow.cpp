/*
 * Holds the steps that both engines share when running a query or a script. sBegin clears the
 * results grid and returns the statement to run. The engine runs it and then ends with sEnd or
 * sEndStopped, or appends the only-first-ran notice. sRunScript splits a script, runs each part
 * through the engine's runner and adds a row per part with its outcome and time, finishing with a
 * summary in the status line.
 */
#include "sessions/ExecuteFlow.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"
#include "sessions/StatementText.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTextCursor>

namespace ExecuteFlow {

const QString kNoResults = QStringLiteral("No Results to Display ...");
const QString kQueryComplete = QStringLiteral("Query Complete ...  Rows:  ");
const QString kExecutionTime = QStringLiteral("  Execution Time:  ");

namespace {
const QString kCommandOk = QStringLiteral("Command Executed Successfully ...  Execution Time:  ");
const QString kCommandFailed = QStringLiteral("Command Execution NOT Successful ...");
const QString kErrorOccurred = QStringLiteral("An Error Occured ... Command Not Executed ...");
const QString kAllOk = QStringLiteral("All Commands Executed Successfully ...");
const QString kSomeOk = QStringLiteral(" Commands Executed Successfully ...");
const QString kQueryStopped = QStringLiteral("Query Stopped ...  Rows:  ");
const QString kStoppedWhileReading = QStringLiteral("Warning:  The Query Stopped While Reading Rows ...");
} // namespace

const QString kOnlyFirstRan = QStringLiteral("  (Only the First Statement Ran ...)");
const QString kOnlyFirstRanMessage = "Warning:  Only the First Statement Ran ..." + mCodebaseStd::EndOfLine +
                                     "A Query Runs One Statement: Nothing After the First Statement Ran ...";

// Passes the selection's start and length to fPick; with no selection the length is 0.
QString sBegin(wMain* w) {
    w->proBar1->setRange(0, 0);
    w->proBar1->show();
    w->repaint();
    w->lstResults->DeleteAllRows();
    w->lstResults->setColumnCount(1);
    // A query that fails leaves no heading of the last result behind.
    w->lstResults->setHeading(-1, QString());
    // The cursor is read after the grid is cleared, so the editor's text and selection are taken
    // as they stand now.
    const QTextCursor cursor = w->edtQuery->textCursor();
    return StatementText::fPick(w->edtQuery->toPlainText(), cursor.selectionStart(),
                                cursor.selectionEnd() - cursor.selectionStart());
}

void sEnd(wMain* w, const QString& status) {
    w->proBar1->hide();
    w->sttInfo->setText(status);
}

void sReportOnlyFirstRan(wMain* w) {
    if (w)
        w->sttInfo->setText(w->sttInfo->text() + kOnlyFirstRan);
    mCodebaseStd::sDisplayWarningMessage(kOnlyFirstRanMessage);
}

// The status shows the rows read before the stop. The warning adds the engine's code and message
// on their own line.
void sEndStopped(wMain* w, const SessionWork::Result& stopped) {
    sEnd(w, kQueryStopped + QString::number(stopped.rows));
    mCodebaseStd::sDisplayWarningMessage(kStoppedWhileReading + mCodebaseStd::EndOfLine +
                                         ErrorReport::fCodeAndMessage(stopped.code, stopped.message));
}

// Whole seconds, truncated: 2.7 s gives "[2s]".
QString fElapsedText(double start) {
    return "[" + QString::number(qint64(mCodebaseStd::fElaspsedTimerValue(start))) + "s]";
}

// The grid gets two columns, with the command and its outcome in each row.
void sRunScript(const QString& statement, const std::function<int(const QString&)>& runner) {
    QPointer<wMain> w = wMain::instance();
    w->lstResults->setColumnCount(2);
    w->lstResults->setHeading(-1, QStringLiteral("Command\tResult"));
    int run = 0;
    int succeeded = 0;
    for (const QString& text : StatementText::fSplitScript(statement)) {
        // A part runs, shows and is recorded without the blanks and line ends around it; a part of
        // nothing else is no command.
        const QString part = StatementText::fTrimmed(text);
        // Parts that are empty are not counted, but the loop still yields for them.
        if (!part.isEmpty()) {
            const double start = mCodebaseStd::fStartTimerValue();
            ++run;
            // Only a return value of 0 counts as success.
            const bool ok = runner(StatementText::fClean(part)) == 0;
            // The runner may process events, so the window may have closed while it ran.
            if (!w)
                return;
            if (ok) {
                ++succeeded;
                w->lstResults->AddRow(QStringList{part, kCommandOk + fElapsedText(start)});
                w->tabQR->setValue(1);
            } else {
                QApplication::beep();
                w->lstResults->AddRow(QStringList{part, kCommandFailed});
                // The error status lasts only until the summary at the end replaces it.
                w->sttInfo->setText(kErrorOccurred);
                w->tabQR->setValue(0);
            }
        }
        // Lets the window repaint and respond between parts.
        platform::yieldToFramework();
        if (!w)
            return;
    }
    // For example, 3 of 5 parts succeeding gives "3 / 5 Commands Executed Successfully ...". A
    // script with no parts has 0 == 0 and counts as all succeeded.
    sEnd(w, succeeded == run ? kAllOk : QString::number(succeeded) + " / " + QString::number(run) + kSomeOk);
}

} // namespace ExecuteFlow
