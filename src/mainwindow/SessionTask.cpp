#include "mainwindow/SessionTask.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/SessionView.h"
#include "platform/ActivityGuard.h"
#include "platform/ListBox.h"
#include "platform/Modals.h"
#include "sessions/OracleSession.h"
#include "sessions/SessionRunner.h"
#include "sessions/SqliteSession.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace SessionTask {

namespace {
const QString kDidNotStop = QStringLiteral("Warning:  The Database Did Not Stop Its Work When Asked ...");
} // namespace

const QString kWorkLeftBehind =
    kDidNotStop + mCodebaseStd::EndOfLine +
    "Its Session Was Left As It Was: Changes Not Yet Committed Are Not Committed ...";
const QString kWorkLeftBehindNoChanges =
    kDidNotStop + mCodebaseStd::EndOfLine + "Its Session Was Left As It Was: No Changes Were Pending ...";
const QString kWorkLeftBehindNotKnown =
    kDidNotStop + mCodebaseStd::EndOfLine +
    "Its Session Was Left As It Was: Whether the Changes Were Committed Is Not Known ...";
const QString kCloseRollBackRefused =
    "Warning:  The Database Refused to Roll Back Before the Session Closed ..." + mCodebaseStd::EndOfLine +
    "The Changes Were Not Committed: the Session Was Left to the Server, Which Rolls Them Back When It "
    "Ends ...";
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
    // Nothing new starts while the window closes: the close settles the sessions as they stand.
    if (platform::fCloseUnderWay()) {
        sShowRefused();
        return nullptr;
    }
    Guard guard(new platform::ActivityGuard, &endGuard);
    if (guard->acquired())
        return guard;
    sShowRefused();
    return nullptr;
}

Guard fBeginClosing() {
    Guard guard(new platform::ActivityGuard, &endGuard);
    return guard->acquired() ? guard : nullptr;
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

namespace {

// Work that settles a session (a commit, a rollback, a close) whose flow has not gone on yet.
struct Settling {
    WaitedThen then;
    QTimer* limit = new QTimer;
    int limitMs = 0;
    bool counted = true;
    ~Settling() {
        limit->deleteLater();
        uncount();
    }
    void end(Waited how);
    void uncount();
};

std::vector<std::weak_ptr<Settling>> pSettling;
std::vector<std::function<void()>> pWhenSettled;

// The flows that waited for no settling work go on, unless the flow that ended started more.
void tellSettled() {
    std::erase_if(pSettling, [](const std::weak_ptr<Settling>& pending) { return pending.expired(); });
    if (fSettlingPending())
        return;
    std::vector<std::function<void()>> waiting = std::move(pWhenSettled);
    pWhenSettled.clear();
    for (std::function<void()>& step : waiting)
        step();
}

void Settling::uncount() {
    if (!std::exchange(counted, false))
        return;
    QTimer::singleShot(0, [] { tellSettled(); });
}

void Settling::end(Waited how) {
    limit->stop();
    if (WaitedThen next = std::exchange(then, nullptr))
        next(how);
    // After the flow went on: what it started next keeps the close waiting.
    uncount();
}

} // namespace

bool fSettlingPending() {
    return std::any_of(pSettling.begin(), pSettling.end(), [](const std::weak_ptr<Settling>& weak) {
        const std::shared_ptr<Settling> pending = weak.lock();
        return pending && pending->counted;
    });
}

void sWhenSettled(std::function<void()> then) {
    if (!fSettlingPending()) {
        then();
        return;
    }
    pWhenSettled.push_back(std::move(then));
}

void sLimitSettlingWork() {
    for (const std::weak_ptr<Settling>& weak : pSettling)
        if (const std::shared_ptr<Settling> pending = weak.lock(); pending && pending->counted)
            if (!pending->limit->isActive() && pending->then)
                pending->limit->start(pending->limitMs);
}

void sRunThen(Session& session, std::function<void()> work, const QString& leftBehind, WaitedThen then,
              int waitMs, LimitFrom from) {
    // The flow goes on once, from whichever comes first: the work's end, or its stop after the limit.
    auto pending = std::make_shared<Settling>();
    pending->then = std::move(then);
    pending->limitMs = waitMs;
    // A close of the window lets it end (it has its own limit) rather than stop it.
    if (session.working() ||
        !session.start(
            std::move(work), [pending] { pending->end(Waited::Done); }, SessionRunner::Kind::Settles)) {
        showRefusedStart(false);
        pending->end(Waited::Refused);
        return;
    }
    pSettling.push_back(pending);
    pending->limit->setSingleShot(true);
    QObject::connect(
        pending->limit, &QTimer::timeout, [&session, weak = std::weak_ptr<Settling>(pending), leftBehind] {
            // Held by the stop from here on: the stop lets go of the work's end.
            const std::shared_ptr<Settling> waiting = weak.lock();
            if (!waiting)
                return;
            session.sStopWork([waiting, leftBehind](Session::Stopped stopped) {
                if (stopped.how != Session::Stop::LeftBehind) {
                    waiting->end(stopped.how == Session::Stop::Cut ? Waited::Stopped : Waited::Done);
                    return;
                }
                mCodebaseStd::sDisplayWarningMessage(leftBehind);
                waiting->end(Waited::LeftBehind);
            });
        });
    if (from == LimitFrom::Start || platform::fCloseUnderWay())
        pending->limit->start(waitMs);
}

QString fWorkLeftBehind(Session::Changes changes) {
    switch (changes) {
    case Session::Changes::Pending:
        return kWorkLeftBehind;
    case Session::Changes::NotKnown:
        return kWorkLeftBehindNotKnown;
    case Session::Changes::None:
    case Session::Changes::Committed:
    case Session::Changes::RolledBack:
        break;
    }
    return kWorkLeftBehindNoChanges;
}

void sCloseThen(Session& session, WaitedThen then) {
    // Changes still pending (a refused rollback) go with the session as work left behind does.
    const QString& leftBehind = session.holdsUncommittedChanges() ? kWorkLeftBehind : kCloseUnanswered;
    auto refused = std::make_shared<SessionWork::Result>();
    sRunThen(
        session, [&session, refused] { *refused = session.close(); }, leftBehind,
        [refused, then = std::move(then)](Waited waited) {
            // The session closed all the same, without committing what it still held.
            if (waited == Waited::Done && !refused->ok())
                mCodebaseStd::sDisplayWarningMessage(
                    kCloseRollBackRefused + mCodebaseStd::EndOfLine +
                    ErrorReport::fCodeAndMessage(refused->code, refused->message));
            then(waited);
        });
}

namespace {

// What a stop of all work has found so far, session after session.
struct AllStopped {
    std::function<void(bool)> then;
    bool stoppedAny = false;
    bool betweenStatements = true;
};

Session* sessionAt(std::size_t index) {
    switch (index) {
    case 0:
        return &SqliteSession::current();
    case 1:
        return &OracleSession::current();
    default:
        return nullptr;
    }
}

void stopFrom(std::size_t index, const std::shared_ptr<AllStopped>& all) {
    Session* const session = sessionAt(index);
    if (!session) {
        SessionView* view = SessionView::current();
        if (all->stoppedAny && view)
            view->showBusy(false);
        if (all->stoppedAny)
            pStoppedStatus = all->betweenStatements ? kStoppedAfterStatement : kWorkStopped;
        all->then(all->stoppedAny);
        return;
    }
    // Work that settles the session (a Disconnect's commit or close) ends within its own limit: the
    // close waits for its flow to end instead, as for every flow under way.
    if ((!session->working() || session->settling()) && !session->stopping()) {
        stopFrom(index + 1, all);
        return;
    }
    all->stoppedAny = true;
    // A connect under way has no session yet: leaving it behind costs nothing to tell.
    const bool open = session->isOpen();
    pStopEndedBetweenStatements = false;
    // A stop already under way is its owner's to tell of (a commit's, past its limit): this one says
    // nothing of its own.
    session->sStopWork({.waitMs = Session::pStopWaitMs,
                        .writeWaitMs = Session::pWriteWaitMs,
                        .waitingForWrite =
                            [] {
                                if (SessionView* shown = SessionView::current())
                                    shown->showStatus(kWaitingForWrite);
                            }},
                       [index, all, open](Session::Stopped stopped) {
                           all->betweenStatements = all->betweenStatements && pStopEndedBetweenStatements &&
                                                    stopped.how == Session::Stop::Ended;
                           // The stop's end comes with no dialog on screen (the session keeps it so).
                           if (stopped.how == Session::Stop::LeftBehind && open && !stopped.joined)
                               mCodebaseStd::sDisplayWarningMessage(fWorkLeftBehind(stopped.changes));
                           if (stopped.changesLost)
                               mCodebaseStd::sDisplayWarningMessage(kWriteCut + mCodebaseStd::EndOfLine +
                                                                    mCodeBaseRdb_SQLite::kChangesLost);
                           stopFrom(index + 1, all);
                       });
}

} // namespace

void sStopAllWork(std::function<void(bool stoppedAny)> then) {
    auto all = std::make_shared<AllStopped>();
    all->then = std::move(then);
    stopFrom(0, all);
}

void sStopReading(Session& session, std::function<void(bool)> then) {
    if (!session.working()) {
        then(true);
        return;
    }
    if (!session.onlyReading() || session.stopping()) {
        sShowRefused();
        then(false);
        return;
    }
    if (SessionView* view = SessionView::current())
        view->showBusy(false);
    session.sStopWork([then = std::move(then)](Session::Stopped stopped) {
        if (stopped.how == Session::Stop::LeftBehind && !stopped.joined)
            mCodebaseStd::sDisplayWarningMessage(fWorkLeftBehind(stopped.changes));
        then(true);
    });
}

void sAfterStop(Session& session, std::function<void()> then) {
    session.sStopWork(
        [then = std::move(then)](Session::Stopped) { platform::ActivityGuard::sWhenIdle(then); });
}

void sStoppedBetweenStatements() {
    pStopEndedBetweenStatements = true;
}

QString fStoppedStatus() {
    return pStoppedStatus;
}

void sRun(Session& session, const Guard& guard, std::function<void()> work, std::function<void()> then,
          SessionRunner::Kind kind) {
    if (session.start(
            std::move(work),
            [guard, then = std::move(then)] {
                if (then)
                    then();
            },
            kind))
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
