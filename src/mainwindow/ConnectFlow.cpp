#include "mainwindow/ConnectFlow.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/SessionView.h"
#include "sessions/SessionMessages.h"

#include <QApplication>

namespace ConnectFlow {
namespace {

const QString kInsufficientLogon = "Insufficient Information to Logon ..." + mCodebaseStd::EndOfLine +
                                   "Please Check Your Stored Server Settings ...";
const QString kConnecting = QStringLiteral("Connecting to Database ...");
const QString kConnected = QStringLiteral("Successfully Connected ...");
const QString kSpokenSuccess = QStringLiteral("Successful Connection");
const QString kSchemasRetrieved = QStringLiteral("Database Schemas Retrieved Successfully ...");
const QString kCouldNotConnect = QStringLiteral("Could Not Connect to the Database ...");

// The keyring did not give the stored password: no fault of the settings. Every Connect says why,
// unless its load has just said it, and the lamp and the status line show that no session is open.
void showPasswordNotGiven() {
    if (SessionView* view = SessionView::current()) {
        view->showConnected(false);
        view->showStatus(SessionMessages::kNotConnected);
    }
    const QString untold = mStoredPasswords::fLastLoadUntold();
    if (!untold.isEmpty())
        mCodebaseStd::sDisplayInformationMessage(untold);
}

bool logonGiven(const QStringList& required, bool lastIsStoredPassword) {
    for (qsizetype i = 0; i < required.size(); ++i) {
        if (!required[i].isEmpty())
            continue;
        if (lastIsStoredPassword && i == required.size() - 1 && mStoredPasswords::fLastLoadUnanswered())
            showPasswordNotGiven();
        else
            mCodebaseStd::sDisplayInformationMessage(kInsufficientLogon);
        return false;
    }
    return true;
}

void showConnected(SessionView& view) {
    view.showConnected(true);
    view.showStatus(kConnected);
    mCodebaseStd::sSpeakText_IfSet(kSpokenSuccess);
}

void showNotConnected(SessionView& view, const SessionWork::Result& failure) {
    QApplication::beep();
    view.showConnected(false);
    view.showStatus(SessionMessages::kNotConnected);
    view.showBusy(false);
    const QString reason = ErrorReport::fReasonLine(failure.code, failure.message);
    mCodebaseStd::sDisplayInformationMessage(
        reason.isEmpty() ? kCouldNotConnect : kCouldNotConnect + mCodebaseStd::EndOfLine + reason);
}

// Runs the fills from `index` on, then shows how the connect ended. The view may have gone meanwhile
// (the window was closed): nothing more is shown then.
void fillFrom(const SessionTask::Guard& guard, std::shared_ptr<std::vector<Step>> fills, std::size_t index) {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    // A session lost while the lists filled has turned the lamp red and said so.
    if (index < fills->size() && view->connectedShown()) {
        (*fills)[index](guard, [guard, fills, index] { fillFrom(guard, fills, index + 1); });
        return;
    }
    view->showBusy(false);
    if (view->connectedShown())
        view->showStatus(kSchemasRetrieved);
}

} // namespace

void sRun(const QStringList& required, Open open, std::vector<Step> fills, bool lastIsStoredPassword) {
    const SessionTask::Guard guard = SessionTask::fBegin();
    if (!guard)
        return;
    if (!logonGiven(required, lastIsStoredPassword))
        return;
    SessionView* view = SessionView::current();
    if (!view)
        return;
    view->showStatus(kConnecting);
    view->showBusy(true);
    auto steps = std::make_shared<std::vector<Step>>(std::move(fills));
    open(guard, [guard, steps](const SessionWork::Result& opened) {
        SessionView* shown = SessionView::current();
        if (!shown)
            return;
        if (!opened.ok()) {
            showNotConnected(*shown, opened);
            return;
        }
        showConnected(*shown);
        fillFrom(guard, steps, 0);
    });
}

void sShowSessionLost() {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    view->showConnected(false);
    view->showStatus(SessionMessages::kNotConnected);
}

} // namespace ConnectFlow
