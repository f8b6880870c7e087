#include "mainwindow/ExecuteFlow.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/SessionView.h"
#include "platform/ListBox.h"
#include "sessions/StatementText.h"

#include <QApplication>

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

// What a script run holds from part to part.
struct Script {
    Session& session;
    SessionTask::Guard guard;
    Commands commands;
    QStringList parts;
    int next = 0;
    int run = 0;
    int succeeded = 0;
};

void showOutcome(SessionView& view, Script& script, const QString& part, bool ok, double start) {
    if (ok) {
        ++script.succeeded;
        view.resultsGrid()->AddRow(QStringList{part, kCommandOk + fElapsedText(start)});
        view.showQueryTab(QueryTab::Results);
    } else {
        QApplication::beep();
        view.resultsGrid()->AddRow(QStringList{part, kCommandFailed});
        view.showStatus(kErrorOccurred);
        view.showQueryTab(QueryTab::Query);
    }
}

void runNext(const std::shared_ptr<Script>& script) {
    SessionView* view = SessionView::current();
    if (!view)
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
            showOutcome(*view, *script, part, false, start);
            continue;
        }
        auto result = std::make_shared<SessionWork::Result>();
        SessionTask::sRun(
            script->session, script->guard,
            // Only the command's runner: work left behind must hold nothing of the window's (the guard).
            [run = script->commands.run, result, command] { *result = run(command); },
            [script, result, part, start] {
                const bool ok = script->commands.end(*result) == 0;
                SessionView* shown = SessionView::current();
                if (!shown)
                    return;
                showOutcome(*shown, *script, part, ok, start);
                runNext(script);
            });
        return;
    }
    sEnd(script->succeeded == script->run
             ? kAllOk
             : QString::number(script->succeeded) + " / " + QString::number(script->run) + kSomeOk);
}

} // namespace

const QString kOnlyFirstRan = QStringLiteral("  (Only the First Statement Ran ...)");
const QString kOnlyFirstRanMessage = "Warning:  Only the First Statement Ran ..." + mCodebaseStd::EndOfLine +
                                     "A Query Runs One Statement: Nothing After the First Statement Ran ...";

QString sBegin() {
    SessionView* view = SessionView::current();
    if (!view)
        return QString();
    view->showBusy(true);
    platform::ListBox* grid = view->resultsGrid();
    grid->DeleteAllRows();
    grid->setColumnCount(1);
    // A query that fails leaves no heading of the last result behind.
    grid->setHeading(-1, QString());
    const QueryText query = view->queryText();
    return StatementText::fPick(query.text, query.selectionStart, query.selectionLength);
}

void sEnd(const QString& status) {
    if (SessionView* view = SessionView::current()) {
        view->showBusy(false);
        view->showStatus(status);
    }
}

void sReportOnlyFirstRan() {
    if (SessionView* view = SessionView::current())
        view->addToStatus(kOnlyFirstRan);
    mCodebaseStd::sDisplayWarningMessage(kOnlyFirstRanMessage);
}

void sEndStopped(const SessionWork::Result& stopped) {
    sEnd(kQueryStopped + QString::number(stopped.rows));
    mCodebaseStd::sDisplayWarningMessage(kStoppedWhileReading + mCodebaseStd::EndOfLine +
                                         ErrorReport::fCodeAndMessage(stopped.code, stopped.message));
}

QString fElapsedText(double start) {
    return "[" + QString::number(qint64(mCodebaseStd::fElaspsedTimerValue(start))) + "s]";
}

void sRunScript(Session& session, const SessionTask::Guard& guard, const QString& statement,
                Commands commands) {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    view->resultsGrid()->setColumnCount(2);
    view->resultsGrid()->setHeading(-1, QStringLiteral("Command\tResult"));
    auto script = std::make_shared<Script>(
        Script{session, guard, std::move(commands), StatementText::fSplitScript(statement), 0, 0, 0});
    runNext(script);
}

} // namespace ExecuteFlow
