#include "mainwindow/ExecuteFlow.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/SessionView.h"
#include "platform/ListBox.h"
#include "platform/Modals.h"
#include "sessions/BlockSink.h"
#include "sessions/SessionRunner.h"
#include "sessions/StatementText.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace ExecuteFlow {

const QString kNoResults = QStringLiteral("No Results to Display ...");
const QString kQueryComplete = QStringLiteral("Query Complete ...  Rows:  ");
const QString kExecutionTime = QStringLiteral("  Execution Time:  ");
const QString kResultTooLarge =
    QStringLiteral("Query Stopped ...  Rows Shown:  %1: the Result Is Larger Than %2 ...");
std::function<void()> pBetweenParts;

namespace {

const QString kCommandOk = QStringLiteral("Command Executed Successfully ...  Execution Time:  ");
// A part that returned rows, which a script does not show: before their count and the execution time.
const QString kCommandReturnedRows = QStringLiteral("Query Executed Successfully ...  Rows Not Shown:  ");
const QString kCommandFailed = QStringLiteral("Command Execution NOT Successful ...");
const QString kErrorOccurred = QStringLiteral("An Error Occured ... Command Not Executed ...");
const QString kAllOk = QStringLiteral("All Commands Executed Successfully ...");
const QString kSomeOk = QStringLiteral(" Commands Executed Successfully ...");
const QString kQueryStopped = QStringLiteral("Query Stopped ...  Rows:  ");
const QString kStoppedWhileReading = QStringLiteral("Warning:  The Query Stopped While Reading Rows ...");

// How often the window lists what the session's thread ran meanwhile: often enough that the user
// sees the script go on, seldom enough that the window does not redraw for every part.
constexpr int kListEveryMs = 40;
// How many parts the window lists in one turn of its event loop: a long script's rows come in slices
// that each take a moment, however many parts ran meanwhile.
constexpr qsizetype kListSlice = 500;

// A part of the script as it ran on the session's thread.
struct Ran {
    int part = 0;
    SessionWork::Result result;
    double seconds = 0;
};

// What a script shares between the session's thread, which cuts it into parts and runs them, and
// the window's, which lists them. The parts are made once, by whichever side needs them first while
// no work runs, and never change after; what ran is handed over under the lock.
struct Shared {
    explicit Shared(QString text) : script(std::move(text)) {}
    QString script; // until it is cut
    bool isCut = false;
    QStringList parts;    // as shown and recorded: without the blanks and line ends around them
    QStringList commands; // as run
    std::mutex lock;
    std::vector<Ran> ran;

    // A part of nothing but blanks and line ends is no command. False, and the script stays uncut,
    // when `goOn` says to end early (a stop).
    bool cut(const std::function<bool()>& goOn = {}) {
        if (isCut)
            return true;
        const QStringList split = StatementText::fSplitScript(script);
        QStringList shownParts, commandParts;
        for (const QString& part : split) {
            if (goOn && !goOn())
                return false;
            const QString shown = StatementText::fTrimmed(part);
            if (shown.isEmpty())
                continue;
            const QString command = StatementText::fClean(shown);
            shownParts << shown;
            commandParts << (command == shown ? shown : command);
        }
        parts = std::move(shownParts);
        commands = std::move(commandParts);
        script.clear();
        isCut = true;
        return true;
    }
    void add(Ran&& part) {
        std::lock_guard<std::mutex> guard(lock);
        ran.push_back(std::move(part));
    }
    std::vector<Ran> take() {
        std::lock_guard<std::mutex> guard(lock);
        return std::exchange(ran, {});
    }
};

// Marks the work's own steps for a stop, which waits for them however long they take on a slow
// machine: they look at the stop and end. Only a statement may not return.
class OwnSteps {
  public:
    explicit OwnSteps(SessionRunner& runner) : mRunner(runner) { mRunner.setOwnSteps(true); }
    ~OwnSteps() { mRunner.setOwnSteps(false); }
    OwnSteps(const OwnSteps&) = delete;
    OwnSteps& operator=(const OwnSteps&) = delete;

  private:
    SessionRunner& mRunner;
};

// On the session's thread: runs the parts from `from` on, until one fails (the window shows why
// before the script goes on) or the work is asked to stop (a script stops between its parts).
void runParts(Shared& shared, int from, const std::function<SessionWork::Result(const QString&)>& run,
              SessionRunner& runner) {
    const OwnSteps own(runner);
    if (!shared.cut([&runner] { return !runner.stopping(); }))
        return;
    for (int part = from; part < shared.commands.size(); ++part) {
        if (pBetweenParts)
            pBetweenParts();
        if (runner.stopping())
            return;
        const double start = mCodebaseStd::fStartTimerValue();
        runner.setOwnSteps(false);
        SessionWork::Result result = run(shared.commands[part]);
        runner.setOwnSteps(true);
        const bool ok = result.ok();
        shared.add(Ran{part, std::move(result), mCodebaseStd::fElaspsedTimerValue(start)});
        if (!ok)
            return;
    }
}

// The window's side of a script run: it hands the parts to the session's thread, lists what ran in
// blocks, and shows a failed part before the next runs. However the run ends, every part that ran is
// listed: a stop drops the steps that would have shown the last parts (the statement a close let
// finish among them), and with them the run, which lists what is left as it goes.
class ScriptRun {
  public:
    ScriptRun(Session& session, const SessionTask::Guard& guard, Commands commands,
              std::shared_ptr<Shared> shared)
        : mSession(session), mGuard(guard), mCommands(std::move(commands)), mShared(std::move(shared)) {
        mLister.setInterval(kListEveryMs);
        QObject::connect(&mLister, &QTimer::timeout, [this] { lookForRan(); });
    }
    ~ScriptRun() {
        listRan();
        // A stop that cut no statement: the script ended between two of them.
        if (mRunner && mRunner->stopping() && !mFailed)
            SessionTask::sStoppedBetweenStatements();
        if (mFailed)
            listFailed(*mFailed, Failure::Stopped);
    }
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Runs the parts from `from` on, each piece of work on the session's thread running until a part
    // fails; then the end status.
    static void goOn(const std::shared_ptr<ScriptRun>& self, int from) {
        ScriptRun& run = *self;
        for (;; ++from) {
            // The window has gone: nothing more runs.
            if (!SessionView::current())
                return;
            // The user asked to close the window (behind the warning of the last part, say): the
            // script stops before its next part, and the close, kept meanwhile, comes next.
            if (closeAsked())
                break;
            if (run.mShared->isCut && from >= run.mShared->parts.size())
                break;
            if (run.mCommands.mayRun && !run.mCommands.mayRun()) {
                run.mShared->cut();
                if (from < run.mShared->parts.size())
                    run.listFailed(
                        Ran{from, SessionWork::Result{SessionWork::End::Failed, 0, QString(), 0}, 0},
                        Failure::NotRun);
                continue;
            }
            run.mRunner = &run.mSession.runner();
            run.mLister.start();
            SessionTask::sRun(
                run.mSession, run.mGuard,
                // Only what the parts need: work left behind must hold nothing of the window's.
                [shared = run.mShared, from, command = run.mCommands.run, runner = run.mRunner.data()] {
                    runParts(*shared, from, command, *runner);
                },
                [self] {
                    self->mLister.stop();
                    listThenGoOn(self);
                });
            return;
        }
        run.finish();
    }

  private:
    // The work has ended: what it ran is listed in slices, a turn of the event loop each, then the
    // script ends, or a failed part is shown before the next runs.
    static void listThenGoOn(const std::shared_ptr<ScriptRun>& self) {
        ScriptRun& ran = *self;
        if (!SessionView::current())
            return;
        // Nothing shows, and no part starts, behind a dialog on screen: the run goes on at its end.
        if (platform::fModalShown()) {
            platform::sWhenNoModal([self] { listThenGoOn(self); });
            return;
        }
        if (!ran.listSlice()) {
            QTimer::singleShot(0, [self] { listThenGoOn(self); });
            return;
        }
        if (!ran.mFailed) {
            ran.finish();
            return;
        }
        const Ran failed = *std::exchange(ran.mFailed, std::nullopt);
        // A close asked for meanwhile: the script ends with the part that failed, listed without its
        // warning, and the close comes next.
        if (closeAsked()) {
            ran.listFailed(failed, Failure::Stopped);
            ran.finish();
            return;
        }
        ran.listFailed(failed, Failure::Ran);
        goOn(self, failed.part + 1);
    }

    static bool closeAsked() {
        return platform::fCloseAsked(dynamic_cast<const QWidget*>(SessionView::current()));
    }

    // While the work runs: lists what it ran meanwhile, a slice at a time. A stop under way shows
    // nothing (what ran is listed once it has ended), nor is anything listed behind a dialog on
    // screen: the lister rests until it has closed, then lists what ran meanwhile.
    void lookForRan() {
        if (!mRunner || mRunner->stopping()) {
            mLister.stop();
            return;
        }
        if (platform::fModalShown()) {
            mLister.stop();
            platform::sWhenNoModal([runner = mRunner, lister = QPointer<QTimer>(&mLister)] {
                if (runner && lister && runner->busy() && !runner->stopping())
                    lister->start();
            });
            return;
        }
        // What is left of a long run comes at the next turn of the event loop.
        mLister.setInterval(listSlice() ? kListEveryMs : 0);
    }

    // Lists at most kListSlice of the parts that ran and are not listed yet: true when none is left.
    bool listSlice() {
        for (Ran& part : mShared->take())
            mUnlisted.push_back(std::move(part));
        const qsizetype count = std::min<qsizetype>(kListSlice, qsizetype(mUnlisted.size()));
        std::vector<Ran> slice(std::make_move_iterator(mUnlisted.begin()),
                               std::make_move_iterator(mUnlisted.begin() + count));
        mUnlisted.erase(mUnlisted.begin(), mUnlisted.begin() + count);
        list(std::move(slice));
        return mUnlisted.empty();
    }

    // Everything that ran, at once: a stop has ended the run.
    void listRan() {
        while (!listSlice()) {
        }
    }

    // Lists the parts that ran well, and keeps a failed one for the end of the work (whose warning
    // comes before the next part runs).
    void list(std::vector<Ran>&& ran) {
        QList<QStringList> rows;
        rows.reserve(qsizetype(ran.size()));
        for (Ran& part : ran) {
            if (!part.result.ok()) {
                mFailed = std::move(part);
                break;
            }
            ++mRun;
            ++mSucceeded;
            const QString& text = mShared->parts[part.part];
            mCodebaseStd::sUpdateSQLHistory(mShared->commands[part.part]);
            rows << QStringList{text, outcomeText(part)};
        }
        SessionView* view = SessionView::current();
        if (!view || rows.isEmpty())
            return;
        view->resultsGrid()->AddRows(rows);
        view->showQueryTab(QueryTab::Results);
    }

    // A part that failed: recorded, told and listed. One that ran has its reason told by the engine's
    // end; one that could not run has been told why by mayRun; once the script was stopped, nothing
    // is told, only listed.
    enum class Failure { Ran, NotRun, Stopped };
    void listFailed(const Ran& failed, Failure how) {
        ++mRun;
        mCodebaseStd::sUpdateSQLHistory(mShared->commands[failed.part]);
        const bool ok = how == Failure::Ran && mCommands.end(failed.result) == 0;
        if (ok)
            ++mSucceeded;
        SessionView* view = SessionView::current();
        if (!view)
            return;
        const QString& part = mShared->parts[failed.part];
        if (ok) {
            view->resultsGrid()->AddRow(QStringList{part, outcomeText(failed)});
            view->showQueryTab(QueryTab::Results);
            return;
        }
        view->resultsGrid()->AddRow(QStringList{part, kCommandFailed});
        if (how == Failure::Stopped)
            return;
        QApplication::beep();
        view->showStatus(kErrorOccurred);
        view->showQueryTab(QueryTab::Query);
    }

    static QString outcomeText(const Ran& ran) {
        if (ran.result.returnsRows)
            return kCommandReturnedRows + QString::number(ran.result.rows) + kExecutionTime +
                   fSecondsText(ran.seconds);
        return kCommandOk + fSecondsText(ran.seconds);
    }

    void finish() {
        sEnd(mSucceeded == mRun ? kAllOk
                                : QString::number(mSucceeded) + " / " + QString::number(mRun) + kSomeOk);
    }

    Session& mSession;
    SessionTask::Guard mGuard;
    Commands mCommands;
    std::shared_ptr<Shared> mShared;
    QPointer<SessionRunner> mRunner;
    QTimer mLister;
    std::optional<Ran> mFailed;
    std::deque<Ran> mUnlisted; // taken from the session's thread, not listed yet
    int mRun = 0;
    int mSucceeded = 0;
};

} // namespace

const QString kOnlyFirstRan = QStringLiteral("  (Only the First Statement Ran ...)");
const QString kOnlyFirstRanMessage = "Warning:  Only the First Statement Ran ..." + mCodebaseStd::EndOfLine +
                                     "A Query Runs One Statement: Nothing After the First Statement Ran ...";

QString sBegin() {
    SessionView* view = SessionView::current();
    if (!view)
        return QString();
    view->showBusy(true);
    // No status of the last connect or query stands while this statement runs or while its failure
    // is told: the flow writes none until it ends.
    view->showStatus(QString());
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

void sEndFull(int rows) {
    sEnd(kResultTooLarge.arg(rows).arg(fSizeText(BlockSink::pBound)));
}

QString fSizeText(qint64 bytes) {
    // Three digits at most, never in an exponent's form: "1.88 GB", "640 KB", "1024 MB".
    const auto in = [bytes](int shift, const char* unit) {
        const double value = double(bytes) / double(qint64(1) << shift);
        QString text = QString::number(value, 'f', value >= 100 ? 0 : value >= 10 ? 1 : 2);
        if (text.contains('.')) {
            while (text.endsWith('0'))
                text.chop(1);
            if (text.endsWith('.'))
                text.chop(1);
        }
        return text + QLatin1String(unit);
    };
    if (bytes >= qint64(1) << 30)
        return in(30, " GB");
    if (bytes >= qint64(1) << 20)
        return in(20, " MB");
    if (bytes >= qint64(1) << 10)
        return in(10, " KB");
    return QString::number(bytes) + QStringLiteral(" Bytes");
}

QString fElapsedText(double start) {
    return fSecondsText(mCodebaseStd::fElaspsedTimerValue(start));
}

QString fSecondsText(double seconds) {
    return "[" + QString::number(qint64(seconds)) + "s]";
}

void sRunScript(Session& session, const SessionTask::Guard& guard, const QString& statement,
                Commands commands) {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    view->resultsGrid()->setColumnCount(2);
    view->resultsGrid()->setHeading(-1, QStringLiteral("Command\tResult"));
    // Cut into its parts on the session's thread: a long script does not hold the window up.
    auto shared = std::make_shared<Shared>(statement);
    ScriptRun::goOn(std::make_shared<ScriptRun>(session, guard, std::move(commands), std::move(shared)), 0);
}

} // namespace ExecuteFlow
