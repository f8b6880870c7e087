/*
 * Drives connecting to a database from the main window. sRun takes a guard so that only one
 * activity runs, checks that the logon fields are filled in, and shows the busy state. It then
 * calls the engine's `open` on the main thread and reports either failure or success. On success
 * it runs each list fill in order, stopping if the window goes away or the lamp turns red.
 * sShowSessionLost marks a lost session on whatever window exists.
 */
#include "sessions/ConnectFlow.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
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

// Stops at the first empty field, so the user sees a single message.
bool logonGiven(std::initializer_list<QLineEdit*> required) {
    for (const QLineEdit* field : required) {
        if (field->text().isEmpty()) {
            mCodebaseStd::sDisplayInformationMessage(kInsufficientLogon);
            return false;
        }
    }
    return true;
}

// The busy bar shows, and the window is drawn before the open holds the main thread.
void showConnecting(wMain* w) {
    w->sttInfo->setText(kConnecting);
    // A 0..0 range makes the bar an indeterminate busy indicator.
    w->proBar1->setRange(0, 0);
    w->proBar1->show();
    w->repaint();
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
    w->repaint();
    // With no reason line, only the plain "could not connect" text is shown.
    const QString reason = ErrorReport::fReasonLine(failure.code, failure.message);
    mCodebaseStd::sDisplayInformationMessage(
        reason.isEmpty() ? kCouldNotConnect : kCouldNotConnect + mCodebaseStd::EndOfLine + reason);
}

} // namespace

void sRun(std::initializer_list<QLineEdit*> required, const std::function<SessionWork::Result()>& open,
          std::initializer_list<std::function<void()>> fills) {
    // Returns quietly when another guarded activity already holds the guard.
    platform::ActivityGuard guard;
    if (!guard.acquired())
        return;
    if (!logonGiven(required))
        return;
    // The lists keep the window responsive while they fill; the user may close it meanwhile.
    QPointer<wMain> w = wMain::instance();
    showConnecting(w);
    // Blocks until the engine answers.
    const SessionWork::Result opened = open();
    if (!opened.ok()) {
        showNotConnected(w, opened);
        return;
    }
    showConnected(w);
    for (const auto& fill : fills) {
        // A session lost while the lists filled has turned the lamp red and said so.
        if (!w || w->lampIsRed())
            break;
        fill();
    }
    if (!w)
        return;
    // A lost session has already written its own status line, so only the bar is hidden here.
    if (w->lampIsRed())
        w->proBar1->hide();
    else
        showListsFilled(w);
}

// Does nothing when no main window exists.
void sShowSessionLost() {
    wMain* w = wMain::existing();
    if (!w)
        return;
    w->setLamp(wMain::Lamp::NotConnected);
    w->sttInfo->setText(SessionMessages::kNotConnected);
}

} // namespace ConnectFlow
