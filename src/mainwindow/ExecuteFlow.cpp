#include "mainwindow/ExecuteFlow.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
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

QString sBegin(wMain* w) {
    w->proBar1->setRange(0, 0);
    w->proBar1->show();
    w->lstResults->DeleteAllRows();
    w->lstResults->setColumnCount(1);
    // A query that fails leaves no heading of the last result behind.
    w->lstResults->setHeading(-1, QString());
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

void sEndStopped(wMain* w, const SessionWork::Result& stopped) {
    sEnd(w, kQueryStopped + QString::number(stopped.rows));
    mCodebaseStd::sDisplayWarningMessage(kStoppedWhileReading + mCodebaseStd::EndOfLine +
                                         ErrorReport::fCodeAndMessage(stopped.code, stopped.message));
}

QString fElapsedText(double start) {
    return "[" + QString::number(qint64(mCodebaseStd::fElaspsedTimerValue(start))) + "s]";
}

namespace {

// What a script run holds from part to part.
struct Script {
    QPointer<wMain> w;
    Session& session;
    SessionTask::Guard guard;
    Commands commands;
    QStringList parts;
    int next = 0;
    int run = 0;
    int succeeded = 0;
};

void showOutcome(Script& script, const QString& part, bool ok, double start) {
    wMain* w = script.w;
    if (ok) {
        ++script.succeeded;
        w->lstResults->AddRow(QStringList{part, kCommandOk + fElapsedText(start)});
        w->tabQR->setValue(1);
    } else {
        QApplication::beep();
        w->lstResults->AddRow(QStringList{part, kCommandFailed});
        w->sttInfo->setText(kErrorOccurred);
        w->tabQR->setValue(0);
    }
}

void runNext(const std::shared_ptr<Script>& script) {
    if (!script->w)
        return;
    while (script->next < script->parts.size()) {
        // A part runs, shows and is recorded without the blanks and line ends around it; a part of
        // nothing else is no command.
        const QString part = StatementText::fTrimmed(script->parts[script->next++]);
        if (part.isEmpty())
            continue;
        const double start = mCodebaseStd::fStartTimerValue();
        ++script->run;
        const QString command = StatementText::fClean(part);
        if (!script->commands.begin(command)) {
            showOutcome(*script, part, false, start);
            continue;
        }
        auto result = std::make_shared<SessionWork::Result>();
        SessionTask::sRun(
            script->session, script->guard,
            [script, result, command] { *result = script->commands.run(command); },
            [script, result, part, start] {
                const bool ok = script->commands.end(*result) == 0;
                if (!script->w)
                    return;
                showOutcome(*script, part, ok, start);
                runNext(script);
            });
        return;
    }
    sEnd(script->w, script->succeeded == script->run ? kAllOk
                                                     : QString::number(script->succeeded) + " / " +
                                                           QString::number(script->run) + kSomeOk);
}

} // namespace

void sRunScript(Session& session, const SessionTask::Guard& guard, const QString& statement,
                Commands commands) {
    QPointer<wMain> w = wMain::instance();
    w->lstResults->setColumnCount(2);
    w->lstResults->setHeading(-1, QStringLiteral("Command\tResult"));
    auto script = std::make_shared<Script>(
        Script{w, session, guard, std::move(commands), StatementText::fSplitScript(statement), 0, 0, 0});
    runNext(script);
}

} // namespace ExecuteFlow
