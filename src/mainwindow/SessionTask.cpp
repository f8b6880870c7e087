#include "mainwindow/SessionTask.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/SessionView.h"
#include "platform/ActivityGuard.h"
#include "platform/ListBox.h"
#include "sessions/OracleSession.h"
#include "sessions/SessionRunner.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QPointer>

#include <optional>

namespace SessionTask {

const QString kWorkLeftBehind =
    "Warning:  The Database Did Not Stop Its Work When Asked ..." + mCodebaseStd::EndOfLine +
    "Its Session Was Left As It Was: Changes Not Yet Committed Are Not Committed ...";
const QString kCommitUnanswered =
    "Warning:  The Database Did Not Answer the Commit ..." + mCodebaseStd::EndOfLine +
    "Whether the Changes Were Committed Is Not Known: the Server May Still Carry Out the Commit ...";
const QString kRollBackUnanswered =
    "Warning:  The Database Did Not Answer the Roll Back ..." + mCodebaseStd::EndOfLine +
    "Whether the Changes Were Rolled Back Is Not Known: the Server May Still Carry Out the Roll Back ...";
const QString kCloseUnanswered = "Warning:  The Database Did Not Answer the Disconnect ..." +
                                 mCodebaseStd::EndOfLine +
                                 "No Changes Were Pending: the Session Was Left to End on Its Own ...";
const QString kWorkStopped = QStringLiteral("The Running Work Was Stopped ...");
const QString kStoppedAfterStatement =
    QStringLiteral("The Work Was Stopped After Its Running Statement Finished ...");
const QString kWaitForWork = QStringLiteral("Please Wait ... The Running Work Must End First ...");

namespace {

// The status line while a stop lets a running write finish.
const QString kWaitingForWrite = QStringLiteral("Waiting for the Running Statement to Finish ...");
// The warning of a write cut by a stop, before what the engine did with the transaction.
const QString kWriteCut =
    QStringLiteral("Warning:  The Running Statement Did Not Finish in Time and Was Stopped ...");

// What the status line showed before an action was refused, to put back when the work ends.
std::optional<QString> pStatusBeforeRefusal;

// What the last stop of all work did to it, for the status line.
QString pStoppedStatus = kWorkStopped;
bool pStopEndedBetweenStatements = false;

void showColumns(platform::ListBox* list, ListFeed::Shape shape, const QStringList& names) {
    if (shape == ListFeed::Shape::List)
        return;
    list->setColumnCount(int(names.size()) + 1);
    list->setHeading(0, QStringLiteral("Row"));
    for (int i = 0; i < names.size(); ++i)
        list->setHeading(i + 1, names[i]);
}

// The work ended: a refusal's note gives way to what the status line showed before, unless the work
// has written a status of its own.
void putBackStatus() {
    if (!pStatusBeforeRefusal)
        return;
    SessionView* view = SessionView::current();
    if (view && view->statusShown() == kWaitForWork)
        view->showStatus(*pStatusBeforeRefusal);
    pStatusBeforeRefusal.reset();
}

// A start refused by work that no guard stands for: no guard's end will put the status back, so
// the note stays until the next status.
void showRefusedStart(bool hideBusy) {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    if (hideBusy)
        view->showBusy(false);
    view->showStatus(kWaitForWork);
    pStatusBeforeRefusal.reset();
}

void endGuard(platform::ActivityGuard* guard) {
    const bool held = guard->acquired();
    delete guard;
    if (held)
        putBackStatus();
}

} // namespace

Guard fBegin() {
    Guard guard(new platform::ActivityGuard, &endGuard);
    if (guard->acquired())
        return guard;
    sShowRefused();
    return nullptr;
}

bool fBusy() {
    return platform::ActivityGuard::busy();
}

void sShowRefused() {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    const QString shown = view->statusShown();
    if (shown != kWaitForWork)
        pStatusBeforeRefusal = shown;
    view->showStatus(kWaitForWork);
}

Waited sRunAndWait(Session& session, std::function<void()> work, const QString& leftBehind, int waitMs) {
    if (session.working() || !session.start(std::move(work))) {
        showRefusedStart(false);
        return Waited::Refused;
    }
    const Session::Stopped stopped = session.waitForWork(waitMs);
    if (stopped.how == Session::Stop::LeftBehind) {
        mCodebaseStd::sDisplayWarningMessage(leftBehind);
        return Waited::LeftBehind;
    }
    return stopped.how == Session::Stop::Cut ? Waited::Stopped : Waited::Done;
}

Waited sCloseAndWait(Session& session) {
    // Changes still pending (a refused rollback) go with the session as work left behind does.
    const QString& leftBehind = session.holdsUncommittedChanges() ? kWorkLeftBehind : kCloseUnanswered;
    return sRunAndWait(
        session, [&session] { session.close(); }, leftBehind);
}

bool sStopAllWork() {
    SessionView* view = SessionView::current();
    bool stoppedAny = false;
    bool betweenStatements = true;
    for (Session* session : {static_cast<Session*>(&SqliteSession::current()),
                             static_cast<Session*>(&OracleSession::current())}) {
        if (!session->working())
            continue;
        stoppedAny = true;
        // A connect under way has no session yet: leaving it behind costs nothing to tell.
        const bool open = session->isOpen();
        pStopEndedBetweenStatements = false;
        const Session::Stopped stopped = session->stopWork(
            {.waitMs = Session::kStopWaitMs, .writeWaitMs = Session::pWriteWaitMs, .waitingForWrite = [] {
                 if (SessionView* shown = SessionView::current())
                     shown->showStatus(kWaitingForWrite);
             }});
        betweenStatements =
            betweenStatements && pStopEndedBetweenStatements && stopped.how == Session::Stop::Ended;
        if (stopped.how == Session::Stop::LeftBehind && open)
            mCodebaseStd::sDisplayWarningMessage(kWorkLeftBehind);
        if (stopped.changesLost)
            mCodebaseStd::sDisplayWarningMessage(kWriteCut + mCodebaseStd::EndOfLine +
                                                 mCodeBaseRdb_SQLite::kChangesLost);
    }
    if (stoppedAny && view && view == SessionView::current())
        view->showBusy(false);
    if (stoppedAny)
        pStoppedStatus = betweenStatements ? kStoppedAfterStatement : kWorkStopped;
    return stoppedAny;
}

void sStoppedBetweenStatements() {
    pStopEndedBetweenStatements = true;
}

QString fStoppedStatus() {
    return pStoppedStatus;
}

void sRun(Session& session, const Guard& guard, std::function<void()> work, std::function<void()> then) {
    if (session.start(std::move(work), [guard, then = std::move(then)] {
            if (then)
                then();
        }))
        return;
    // Nothing ran, and nothing will end it: the busy bar goes, and the user is told.
    showRefusedStart(true);
}

ListFeed::ListFeed(Session& session, platform::ListBox* list, Shape shape)
    : mRunner(session.runner()),
      mSink(
          shape != Shape::List,
          [&runner = mRunner, target = QPointer<platform::ListBox>(list), shape](QStringList names) {
              // Here, on the session's thread: a column named by a long expression is no work for the
              // window's.
              if (shape == Shape::GridUpperCaseHeadings)
                  for (QString& name : names)
                      name = name.toUpper();
              runner.post([target, shape, names] {
                  if (target)
                      showColumns(target, shape, names);
              });
          },
          [&runner = mRunner, target = QPointer<platform::ListBox>(list)](platform::RowStore&& block) {
              runner.post([target, block = std::move(block)]() mutable {
                  if (target)
                      target->AddRows(std::move(block));
              });
          }) {}

bool ListFeed::yield() {
    mSink.handOverIfDue();
    return !mRunner.stopping() && !mSink.full();
}

} // namespace SessionTask
