#include "sessions/ExecuteFlow.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"
#include "sessions/StatementText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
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
constexpr int kBatchRows = 4096;
} // namespace

QString sBegin(wMain* w) {
    w->proBar1->setRange(0, 0);
    w->proBar1->show();
    w->repaint();
    w->lstResults->DeleteAllRows();
    w->lstResults->setColumnCount(1);
    const QTextCursor cursor = w->edtQuery->textCursor();
    return StatementText::fPick(w->edtQuery->toPlainText(), cursor.selectionStart(),
                                cursor.selectionEnd() - cursor.selectionStart());
}

void sEnd(wMain* w, const QString& status) {
    w->proBar1->hide();
    w->sttInfo->setText(status);
}

void sEndStopped(wMain* w, int rows, int code, const QString& message) {
    sEnd(w, "Query Stopped ...  Rows:  " + QString::number(rows));
    mCodebaseStd::sDisplayWarningMessage("Warning:  The Query Stopped While Reading Rows ..." +
                                         mCodebaseStd::EndOfLine + "Code: " + QString::number(code) +
                                         mCodebaseStd::EndOfLine + "Message: " + message);
}

QString fElapsedText(double start) {
    return "[" + QString::number(qint64(mCodebaseStd::fElaspsedTimerValue(start))) + "s]";
}

void sRunScript(const QString& statement, const std::function<int(const QString&)>& runner) {
    QPointer<wMain> w = wMain::instance();
    w->lstResults->setColumnCount(2);
    w->lstResults->setHeading(-1, QStringLiteral("Command\tResult"));
    int run = 0;
    int succeeded = 0;
    for (const QString& part : StatementText::fSplitScript(statement)) {
        if (!part.isEmpty()) {
            const double start = mCodebaseStd::fStartTimerValue();
            ++run;
            const bool ok = runner(StatementText::fClean(part)) == 0;
            if (!w)
                return;
            if (ok) {
                ++succeeded;
                w->lstResults->AddRow(QStringList{part, kCommandOk + fElapsedText(start)});
                w->tabQR->setValue(1);
            } else {
                QApplication::beep();
                w->lstResults->AddRow(QStringList{part, kCommandFailed});
                w->sttInfo->setText(kErrorOccurred);
                w->tabQR->setValue(0);
            }
        }
        platform::yieldToFramework();
        if (!w)
            return;
    }
    sEnd(w, succeeded == run ? kAllOk : QString::number(succeeded) + " / " + QString::number(run) + kSomeOk);
}

GridFiller::GridFiller(platform::ListBox* grid) : mGrid(grid) {
    mPending.reserve(kBatchRows);
}

GridFiller::~GridFiller() {
    if (mGrid && !mPending.isEmpty())
        mGrid->AddRows(mPending);
}

void GridFiller::add(QStringList row) {
    mPending.append(std::move(row));
    ++mRows;
    if (mPending.size() >= kBatchRows)
        flush();
}

void GridFiller::flush() {
    if (mGrid && !mPending.isEmpty())
        mGrid->AddRows(mPending);
    mPending.clear();
    platform::yieldToFramework();
}

} // namespace ExecuteFlow
