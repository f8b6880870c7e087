#include "sessions/ConnectFlow.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"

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
const QString kNotConnected = QStringLiteral("You are Not Connected to the Database ...");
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

// The busy bar shows, and the window is drawn before the open holds the main thread.
void showConnecting(wMain* w) {
    w->sttInfo->setText(kConnecting);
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

void showNotConnected(wMain* w) {
    QApplication::beep();
    w->setLamp(wMain::Lamp::NotConnected);
    w->sttInfo->setText(kNotConnected);
    w->proBar1->hide();
    w->repaint();
    mCodebaseStd::sDisplayInformationMessage(kCouldNotConnect);
}

} // namespace

void sRun(std::initializer_list<QLineEdit*> required, const std::function<bool()>& open,
          std::initializer_list<std::function<void()>> fills) {
    platform::ActivityGuard guard;
    if (!guard.acquired())
        return;
    if (!logonGiven(required))
        return;
    // The lists keep the window responsive while they fill; the user may close it meanwhile.
    QPointer<wMain> w = wMain::instance();
    showConnecting(w);
    if (!open()) {
        showNotConnected(w);
        return;
    }
    showConnected(w);
    for (const auto& fill : fills) {
        if (!w)
            return;
        fill();
    }
    if (w)
        showListsFilled(w);
}

} // namespace ConnectFlow
