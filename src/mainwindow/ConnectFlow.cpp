#include "mainwindow/ConnectFlow.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "sessions/SessionMessages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace ConnectFlow {
namespace {

const QString kInsufficientLogon = "Insufficient Information to Logon ..." + mCodebaseStd::EndOfLine +
                                   "Please Check Your Stored Server Settings ...";
const QString kConnecting = QStringLiteral("Connecting to Database ...");
const QString kConnected = QStringLiteral("Successfully Connected ...");
const QString kSpokenSuccess = QStringLiteral("Successful Connection");
const QString kSchemasRetrieved = QStringLiteral("Database Schemas Retrieved Successfully ...");
const QString kCouldNotConnect = QStringLiteral("Could Not Connect to the Database ...");

bool logonGiven(std::initializer_list<QLineEdit*> required) {
    for (const QLineEdit* field : required) {
        if (field->text().isEmpty()) {
            mCodebaseStd::sDisplayInformationMessage(kInsufficientLogon);
            return false;
        }
    }
    return true;
}

void showConnecting(wMain* w) {
    w->sttInfo->setText(kConnecting);
    w->proBar1->setRange(0, 0);
    w->proBar1->show();
}

void showConnected(wMain* w) {
    w->setLamp(wMain::Lamp::Connected);
    w->sttInfo->setText(kConnected);
    mCodebaseStd::sSpeakText_IfSet(kSpokenSuccess);
}

void showListsFilled(wMain* w) {
    w->proBar1->hide();
    w->sttInfo->setText(kSchemasRetrieved);
}

void showNotConnected(wMain* w, const SessionWork::Result& failure) {
    QApplication::beep();
    w->setLamp(wMain::Lamp::NotConnected);
    w->sttInfo->setText(SessionMessages::kNotConnected);
    w->proBar1->hide();
    const QString reason = ErrorReport::fReasonLine(failure.code, failure.message);
    mCodebaseStd::sDisplayInformationMessage(
        reason.isEmpty() ? kCouldNotConnect : kCouldNotConnect + mCodebaseStd::EndOfLine + reason);
}

} // namespace

namespace {

// Runs the fills from `index` on, then shows how the connect ended.
void fillFrom(const QPointer<wMain>& w, const SessionTask::Guard& guard,
              std::shared_ptr<std::vector<Step>> fills, std::size_t index) {
    // A session lost while the lists filled has turned the lamp red and said so.
    if (!w)
        return;
    if (index < fills->size() && !w->lampIsRed()) {
        (*fills)[index](guard, [w, guard, fills, index] { fillFrom(w, guard, fills, index + 1); });
        return;
    }
    if (w->lampIsRed())
        w->proBar1->hide();
    else
        showListsFilled(w);
}

} // namespace

void sRun(std::initializer_list<QLineEdit*> required, Open open, std::vector<Step> fills) {
    const SessionTask::Guard guard = SessionTask::fBegin();
    if (!guard)
        return;
    if (!logonGiven(required))
        return;
    // The user may close the window while the session works.
    QPointer<wMain> w = wMain::instance();
    showConnecting(w);
    auto steps = std::make_shared<std::vector<Step>>(std::move(fills));
    open(guard, [w, guard, steps](const SessionWork::Result& opened) {
        if (!w)
            return;
        if (!opened.ok()) {
            showNotConnected(w, opened);
            return;
        }
        showConnected(w);
        fillFrom(w, guard, steps, 0);
    });
}

void sShowSessionLost() {
    wMain* w = wMain::existing();
    if (!w)
        return;
    w->setLamp(wMain::Lamp::NotConnected);
    w->sttInfo->setText(SessionMessages::kNotConnected);
}

} // namespace ConnectFlow
