#include "mainwindow/mCodeBaseStd_Oracle.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/ConnectFlow.h"
#include "mainwindow/ExecuteFlow.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/SessionView.h"
#include "mainwindow/wDetail.h"
#include "mainwindow/wMain.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcResultSet.h"
#include "platform/ListBox.h"
#include "sessions/OracleSession.h"
#include "sessions/OracleWork.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseSQL_Oracle.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace mCodeBaseStd_Oracle {

const QString kLobNull = QStringLiteral("The LOB is NULL: No Text to Display ...");

namespace {

// The plan of the statement just explained, read from plan_table as a tree.
const QString kPlanQuery = QStringLiteral(
    "select substr (lpad(' ', level-1) || operation || ' (' || options || ')',1,30 ) \"Operation\", "
    "object_name  \"Object\" from plan_table start with id = 0 connect by prior id=parent_id");
const QString kColumnMetaData = QStringLiteral("N/A - Column Created via Table DDL");

using mCodeBaseSQL_Oracle::Sql;
using SessionTask::Guard;
using SessionWork::End;
using SessionWork::Result;

const QString kSeeTextTab = QStringLiteral("See Text Tab for Results ...");
const QString kLobComplete = QStringLiteral("Query Complete ...    Execution Time:  ");
const QString kExplainComplete = QStringLiteral("Explain Plan Complete ...  Execution Time:  ");
const QString kDeleteFailed = QStringLiteral("Failed to Delete plan_table ...");
const QString kExceptionPrefix =
    "EXCEPTION: X9Q2T7Z" + mCodebaseStd::EndOfLine + "Method: mCodeBaseStd_Oracle.";

const QString kOwnerHeading = QStringLiteral("Owner");
// An object list with owners: the names take what the owners' column leaves.
const QString kOwnerColumnWidths = QStringLiteral("*,64");
constexpr int kOwnerColumn = 1;

OracleSession& session() {
    return OracleSession::current();
}

bool sessionOpen() {
    return session().isOpen();
}

// How a query and the reading of its rows went, on the session's thread.
struct Read {
    bool selected = false; // the query gave a result set (else `result` is the query's failure)
    Result result;
};

using Reader = std::function<Result(platform::JdbcResultSet& rows)>;

// Runs the query on the session's thread and reads its rows there; a connection lost while reading
// closes the session.
Read selectAndRead(const Sql& sql, const Reader& reader) {
    OracleWork::Selected selected = mCodeBaseSQL_Oracle::fSelect(session(), sql);
    if (!selected.rows)
        return Read{false, selected.result};
    return Read{true, session().checked(reader(*selected.rows))};
}

// Runs a routine's query and reader as one piece of work, then `then` with how it went: the
// routine's own warnings have been shown by then (a query that failed, a connection lost while
// reading). Without an open session the routine warns and `then` gets a read that never selected.
void runRoutine(const Guard& guard, const Sql& sql, Reader reader, std::function<void(const Read&)> then) {
    if (!mCodeBaseSQL_Oracle::sBegin(sql)) {
        then(Read{false, Result{End::Failed, 0, QString(), 0}});
        return;
    }
    auto read = std::make_shared<Read>();
    SessionTask::sRun(
        session(), guard, [read, sql, reader = std::move(reader)] { *read = selectAndRead(sql, reader); },
        [read, sql, then = std::move(then)] {
            if (!read->selected)
                mCodeBaseSQL_Oracle::sEnd(sql, read->result);
            else if (read->result.connectionLost)
                mCodeBaseRdb_Oracle::sReportConnectionLost(read->result);
            then(*read);
        });
}

// ---- Catalogue lists ----------------------------------------------------------------------------

// A catalogue list's rows, gathered on the session's thread and shown at once.
struct Gathered {
    std::shared_ptr<platform::RowStore> rows = std::make_shared<platform::RowStore>();
    Reader reader(const QStringList& labels) const {
        return [rows = rows, labels](platform::JdbcResultSet& result) {
            BlockSink sink(false, {},
                           [rows](platform::RowStore&& block) { rows->appendRows(std::move(block)); });
            const Result read = OracleWork::readRows(result, sink, {}, labels);
            sink.flush();
            return read;
        };
    }
};

// Refills a list from a catalogue query: one row per result row, its cells the result's columns of
// the given labels; then `next`. A query that failed (warned already) leaves the list empty; a
// connection lost on the way leaves it as it was, as it leaves the other lists.
void refill(const Guard& guard, platform::ListBox* list, const Sql& sql, const QStringList& labels,
            std::function<void()> prepare, ConnectFlow::Next next) {
    Gathered gathered;
    QPointer<platform::ListBox> alive(list);
    runRoutine(guard, sql, gathered.reader(labels), [alive, gathered, prepare, next](const Read& read) {
        if (alive && !read.result.connectionLost) {
            alive->DeleteAllRows();
            if (prepare)
                prepare();
            if (read.selected)
                alive->AddRows(std::move(*gathered.rows));
        }
        if (next)
            next();
    });
}

// An object list: names only for the user's own objects; for all the user may see, each name with
// its owner in a second column, so that same-named objects of two schemas can be told apart.
void refillObjects(const Guard& guard, platform::ListBox* list, int fetchChoice, Sql (*fetch)(int),
                   const QString& nameLabel, const QString& ownerLabel, ConnectFlow::Next next) {
    const bool owners = fetchChoice == 1;
    QPointer<platform::ListBox> alive(list);
    const auto prepare = [alive, owners] {
        alive->setColumnCount(owners ? 2 : 1);
        if (owners) {
            alive->setColumnWidths(kOwnerColumnWidths);
            alive->setHeading(kOwnerColumn, kOwnerHeading);
        }
    };
    refill(guard, list, fetch(fetchChoice),
           owners ? QStringList{nameLabel, ownerLabel} : QStringList{nameLabel}, prepare, std::move(next));
}

// Each list's fill as a step of a chain; a step does nothing once the session is closed.
using Step = ConnectFlow::Step;

Step versionStep() {
    return [](const Guard& guard, ConnectFlow::Next next) {
        if (!sessionOpen())
            return next();
        refill(guard, SessionView::currentList(CatalogueList::Version), mCodeBaseSQL_Oracle::fFetchVersion(),
               {"banner"}, {}, std::move(next));
    };
}

Step objectsStep(CatalogueList list, int choice, Sql (*fetch)(int), const char* name, const char* owner) {
    return [list, choice, fetch, name, owner](const Guard& guard, ConnectFlow::Next next) {
        if (!sessionOpen())
            return next();
        refillObjects(guard, SessionView::currentList(list), choice, fetch, name, owner, std::move(next));
    };
}

std::vector<Step> catalogueSteps(int choice) {
    return {
        versionStep(),
        objectsStep(CatalogueList::Tables, choice, mCodeBaseSQL_Oracle::fFetchTables, "table_name", "owner"),
        objectsStep(CatalogueList::Views, choice, mCodeBaseSQL_Oracle::fFetchViews, "view_name", "owner"),
        objectsStep(CatalogueList::Sequences, choice, mCodeBaseSQL_Oracle::fFetchSequences, "sequence_name",
                    "sequence_owner"),
        objectsStep(CatalogueList::Triggers, choice, mCodeBaseSQL_Oracle::fFetchTriggers, "trigger_name",
                    "owner")};
}

// Runs the steps one after the other, each when the one before has shown its rows.
void runSteps(const Guard& guard, std::shared_ptr<std::vector<Step>> steps, std::size_t index) {
    if (index < steps->size())
        (*steps)[index](guard, [guard, steps, index] { runSteps(guard, steps, index + 1); });
}

// Runs steps now, or not at all while other work runs.
void whenIdle(std::vector<Step> steps) {
    if (const Guard guard = SessionTask::fBegin())
        runSteps(guard, std::make_shared<std::vector<Step>>(std::move(steps)), 0);
}

Step columnsStep(const QString& tableName, const QString& owner) {
    return [tableName, owner](const Guard& guard, ConnectFlow::Next next) {
        refill(guard, SessionView::currentList(CatalogueList::Columns),
               mCodeBaseSQL_Oracle::fFetchColumns(tableName, owner),
               {"Name", "DType", "Prec", "Scale", "Nulls"}, {}, std::move(next));
    };
}

Step indexesStep(const QString& tableName, const QString& owner) {
    return [tableName, owner](const Guard& guard, ConnectFlow::Next next) {
        refill(guard, SessionView::currentList(CatalogueList::Indexes),
               mCodeBaseSQL_Oracle::fFetchIndexes(tableName, owner), {"Name", "IType", "UNI"}, {},
               std::move(next));
    };
}

// ---- Object details -----------------------------------------------------------------------------

using Fetch = Sql (*)(const QString&, const QString&);

// What the detail routines report for any failure; the same text goes to the support mail. A
// connection lost during the fetch has been reported already.
void reportException(const char* routine, bool lost) {
    if (lost)
        return;
    const QString text = kExceptionPrefix + routine;
    mCodebaseStd::sDisplayWarningMessage(text);
    mCodebaseStd::sEmailBugReport(text);
}

Reader nameValuePairs(std::shared_ptr<platform::RowStore> rows) {
    return [rows](platform::JdbcResultSet& result) {
        SessionWork::RowStoreSink sink(*rows);
        return OracleWork::readNameValuePairs(result, sink);
    };
}

// The DDL's text: the last row's, trimmed.
Reader clobText(std::shared_ptr<QString> text) {
    return [text](platform::JdbcResultSet& result) {
        return OracleWork::readClobs(result, [text](const QString& clob, bool) { *text = clob.trimmed(); });
    };
}

// Lists every row of the detail result as name and value pairs in the detail window, then shows
// the DDL (or, for a column, `fixedMetaData`). The window opens and empties first.
void fetchDetail(const char* routine, const Sql& detail, std::function<Sql()> metaData,
                 const QString& fixedMetaData = {}) {
    const Guard guard = SessionTask::fBegin();
    if (!guard)
        return;
    wDetail* window = wDetail::instance();
    window->lstDetail->DeleteAllRows();
    window->lstDetail->setColumnCount(2);
    auto rows = std::make_shared<platform::RowStore>();
    runRoutine(guard, detail, nameValuePairs(rows),
               [guard, routine, rows, metaData, fixedMetaData](const Read& read) {
                   if (wDetail* shown = wDetail::existing())
                       shown->lstDetail->AddRows(std::move(*rows));
                   if (!read.selected || !read.result.ok()) {
                       reportException(routine, read.result.connectionLost);
                       return;
                   }
                   if (!metaData) {
                       if (wDetail* shown = wDetail::existing())
                           shown->edtMetaData->setPlainText(fixedMetaData);
                       return;
                   }
                   auto text = std::make_shared<QString>();
                   runRoutine(guard, metaData(), clobText(text), [routine, text](const Read& ddl) {
                       if (!ddl.selected || !ddl.result.ok()) {
                           reportException(routine, ddl.result.connectionLost);
                           return;
                       }
                       if (wDetail* shown = wDetail::existing())
                           shown->edtMetaData->setPlainText(*text);
                   });
               });
}

void fetchObject(const char* routine, Fetch detail, Fetch metaData, const QString& name,
                 const QString& owner) {
    fetchDetail(routine, detail(name, owner), [metaData, name, owner] { return metaData(name, owner); });
}

// ---- Execution ------------------------------------------------------------------------------------

// Hides the busy bar, if the window is still there.
void hideBusy() {
    if (SessionView* view = SessionView::current())
        view->showBusy(false);
}

// The execute flow runs only on an open session: closed now, it was lost on the way, and the loss
// has been reported and shown on the status line; only the busy bar is left to hide.
bool lostOnTheWay() {
    if (sessionOpen())
        return false;
    hideBusy();
    return true;
}

// A query's text held more statements than the one that ran: the user is told.
void reportMore(const StatementText::Query& query) {
    if (query.more)
        ExecuteFlow::sReportOnlyFirstRan();
}

// The user's query (recorded in the SQL history) on the session's thread, its rows read there with
// `reader`; `then` gets how it went, unless the window went away or the work was stopped. A query
// that gave no result set ends as "No Results to Display ..."; a connection lost on the way hides
// the busy bar. `then` is called only for a query that gave rows.
void runUserQuery(const Guard& guard, const QString& sql, Reader reader,
                  std::function<void(const Result&)> then) {
    mCodebaseStd::sUpdateSQLHistory(sql);
    if (lostOnTheWay())
        return;
    auto read = std::make_shared<Read>();
    SessionTask::sRun(
        session(), guard,
        [read, sql, reader = std::move(reader)] {
            *read = selectAndRead(Sql{"", sql, sql, {}}, reader);
        },
        [read, then = std::move(then)] {
            if (!read->selected) {
                JavaUtil::sReportFailure(JavaUtil::kSelectErrorPrefix, read->result);
                if (SessionView::current() && !lostOnTheWay())
                    ExecuteFlow::sEnd(ExecuteFlow::kNoResults);
                return;
            }
            if (!SessionView::current() || read->result.end == End::Abandoned)
                return;
            if (read->result.connectionLost) {
                mCodeBaseRdb_Oracle::sReportConnectionLost(read->result);
                hideBusy();
                return;
            }
            if (!read->result.ok()) {
                ExecuteFlow::sEndStopped(read->result);
                return;
            }
            then(read->result);
        },
        // Rows only read: what ends the session may stop them.
        SessionRunner::Kind::Reads);
}

// Fills the grid from a query's rows, "Row" and the result's columns, as they come.
Reader gridRows(const std::shared_ptr<SessionTask::ListFeed>& feed) {
    return [feed](platform::JdbcResultSet& rows) {
        const Result read = OracleWork::readRows(rows, feed->sink(), [&feed] { return feed->yield(); });
        feed->flush();
        return read;
    };
}

std::shared_ptr<SessionTask::ListFeed> gridFeed() {
    SessionView* view = SessionView::current();
    return std::make_shared<SessionTask::ListFeed>(session(), view ? view->resultsGrid() : nullptr,
                                                   SessionTask::ListFeed::Shape::Grid);
}

void showGrid(const Guard& guard, const QString& sql, const std::function<QString(int)>& done,
              const StatementText::Query& query) {
    runUserQuery(guard, sql, gridRows(gridFeed()), [done, query](const Result& read) {
        if (read.full)
            ExecuteFlow::sEndFull(read.rows);
        else
            ExecuteFlow::sEnd(done(read.rows));
        SessionView::current()->showQueryTab(QueryTab::Results);
        reportMore(query);
    });
}

// ---- Connect ------------------------------------------------------------------------------------

int pConnectTimeoutMs = 20000;
const QString kNoAnswer = QStringLiteral("The Server Did Not Answer in %1 Seconds ...");

// What the session's thread makes of a connect: how it went, for the window to report. The driver
// and the connection stay on the session's thread (the session adopts them there), so that the window
// never holds the last reference of a connection, whose close talks to the server.
struct Making {
    OracleSession::Opened opened;
    // Settled once, by whichever comes first: the connection made (the session keeps it) or the time
    // limit (the window stopped waiting, and a connection made after is closed).
    enum Outcome { Open, Made, GivenUp };
    std::atomic<int> outcome{Open};
    bool settle(Outcome how) {
        int open = Open;
        return outcome.compare_exchange_strong(open, how);
    }
    bool givenUp() const { return outcome.load() == GivenUp; }
};

// A connect under way: the session's thread makes the connection while the window waits for it,
// at most pConnectTimeoutMs; whichever ends first settles the connect. Only the window holds it, so
// that work left behind on the session's thread holds nothing of the window's (its guard).
struct Attempt {
    std::shared_ptr<Making> making = std::make_shared<Making>();
    ConnectFlow::Opened report;
    QPointer<QTimer> timer;

    // The attempt has ended: the time limit has nothing more to watch.
    void stopTimer() {
        if (timer)
            timer->deleteLater();
        timer = nullptr;
    }
    void settle(const SessionWork::Result& outcome) {
        stopTimer();
        const ConnectFlow::Opened done = std::move(report);
        report = nullptr;
        if (done)
            done(outcome);
    }
};

// Ends the attempt when the work's end goes, whether it has run or was dropped (a close stopped
// the work): its time limit has nothing more to watch, and nothing is reported.
class AttemptEnd {
  public:
    explicit AttemptEnd(const std::shared_ptr<Attempt>& attempt) : mAttempt(attempt) {}
    ~AttemptEnd() {
        if (const auto held = mAttempt.lock()) {
            held->stopTimer();
            held->report = nullptr;
        }
    }
    AttemptEnd(const AttemptEnd&) = delete;
    AttemptEnd& operator=(const AttemptEnd&) = delete;

  private:
    std::weak_ptr<Attempt> mAttempt;
};

SessionWork::Result noAnswer() {
    return SessionWork::Result{End::Failed, 0, kNoAnswer.arg(pConnectTimeoutMs / 1000), 0};
}

void open(const Guard& guard, ConnectFlow::Opened opened, const ServerLogon& logon) {
    auto attempt = std::make_shared<Attempt>();
    attempt->report = std::move(opened);
    attempt->timer = new QTimer(wMain::instance());
    attempt->timer->setSingleShot(true);
    QObject::connect(attempt->timer, &QTimer::timeout, [attempt] {
        // Decided when the limit comes: a connection already made is kept, and reported by the
        // work's end.
        if (!attempt->report || !attempt->making->settle(Making::GivenUp))
            return;
        // A stop under way (the window closes) ends the connect itself, and its report with it.
        if (session().stopping())
            return;
        // A server that accepts the connection and never answers: the connect stops waiting, and
        // the session goes on with a thread of its own anew. The stop drops the work's end, which
        // would end the attempt unreported: the report is kept aside meanwhile. It comes from the
        // stop's end, which the session keeps behind a dialog on screen.
        ConnectFlow::Opened report = std::exchange(attempt->report, nullptr);
        session().sStopWork({.waitMs = 0, .writeWaitMs = 0, .waitingForWrite = {}},
                            [attempt, report = std::move(report)](Session::Stopped) mutable {
                                attempt->report = std::move(report);
                                attempt->settle(noAnswer());
                            });
    });
    attempt->timer->start(pConnectTimeoutMs);
    const auto attemptEnd = std::make_shared<AttemptEnd>(attempt);
    SessionTask::sRun(
        session(), guard,
        [making = attempt->making, logon] {
            making->opened = OracleSession::connect(logon);
            // Made after the window stopped waiting: nobody will use it.
            if (making->settle(Making::Made) || !making->opened.connection)
                session().adopt(making->opened);
            else
                making->opened.connection->close();
            making->opened.connection.reset();
            making->opened.driver.reset();
        },
        [attempt, attemptEnd] {
            // The attempt has ended: the failure dialog below may stay open as long as the user likes.
            attempt->stopTimer();
            if (!attempt->report)
                return;
            // The limit came first: the connection was not kept, whatever the server answered after.
            if (attempt->making->givenUp()) {
                attempt->settle(noAnswer());
                return;
            }
            attempt->settle(mCodeBaseRdb_Oracle::sReportOpenFailure(attempt->making->opened));
        });
}

} // namespace

// ---- Connect flow ---------------------------------------------------------------------------------

int fFetchChoice() {
    const SessionView* view = SessionView::current();
    return view && view->fetchChoice() == FetchChoice::All ? 1 : 0;
}

QString fListedOwner(const platform::ListBox* list) {
    return list->ColumnCount() > kOwnerColumn ? list->Cell(list->ListIndex(), kOwnerColumn) : QString();
}

void SETpConnectTimeoutMs(int milliseconds) {
    pConnectTimeoutMs = milliseconds;
}

void sConnect() {
    const SessionView* view = SessionView::current();
    if (!view)
        return;
    // Nothing between here and the lists lets the user change the choice.
    const int choice = fFetchChoice();
    mCodeBaseRdb_Oracle::sOnConnectionLost(ConnectFlow::sShowSessionLost);
    const ServerLogon logon = view->serverLogon();
    ConnectFlow::sRun(
        {logon.host, logon.port, logon.database, logon.user, logon.password},
        [logon](const Guard& guard, ConnectFlow::Opened opened) { open(guard, std::move(opened), logon); },
        catalogueSteps(choice), true);
}

void sDisplayVersion() {
    whenIdle({versionStep()});
}

void sDisplayTables(int fetchChoice) {
    whenIdle({catalogueSteps(fetchChoice)[1]});
}

void sDisplayViews(int fetchChoice) {
    whenIdle({catalogueSteps(fetchChoice)[2]});
}

void sDisplaySequences(int fetchChoice) {
    whenIdle({catalogueSteps(fetchChoice)[3]});
}

void sDisplayTriggers(int fetchChoice) {
    whenIdle({catalogueSteps(fetchChoice)[4]});
}

void sDisplayCatalogue(int fetchChoice) {
    whenIdle(catalogueSteps(fetchChoice));
}

// After a disconnect the table list still shows the closed session's names; a click on one empties
// the columns and indexes, and the SQL routines tell the user, without asking the closed connection.
void sDisplayColumns(const QString& tableName, const QString& owner) {
    whenIdle({columnsStep(tableName, owner)});
}

void sDisplayIndexes(const QString& tableName, const QString& owner) {
    whenIdle({indexesStep(tableName, owner)});
}

void sDisplayColumnsAndIndexes(const QString& tableName, const QString& owner) {
    const bool openBefore = sessionOpen();
    whenIdle({columnsStep(tableName, owner),
              [openBefore, tableName, owner](const Guard& guard, ConnectFlow::Next next) {
                  // A connection found lost by the columns has said so once: the indexes stay as they are.
                  if (openBefore && !sessionOpen())
                      return next();
                  indexesStep(tableName, owner)(guard, std::move(next));
              }});
}

// ---- Object details -------------------------------------------------------------------------------

void sFetchTableDataAndMetaData(const QString& name, const QString& owner) {
    fetchObject("sFetchTableDataAndMetaData", mCodeBaseSQL_Oracle::fFetchTableDetail,
                mCodeBaseSQL_Oracle::fFetchTableMetaData, name, owner);
}

void sFetchSequenceDataAndMetaData(const QString& name, const QString& owner) {
    fetchObject("sFetchSequenceDataAndMetaData", mCodeBaseSQL_Oracle::fFetchSequenceDetail,
                mCodeBaseSQL_Oracle::fFetchSequenceMetaData, name, owner);
}

void sFetchIndexDataAndMetaData(const QString& name, const QString& owner) {
    fetchObject("sFetchIndexDataAndMetaData", mCodeBaseSQL_Oracle::fFetchIndexDetail,
                mCodeBaseSQL_Oracle::fFetchIndexMetaData, name, owner);
}

void sFetchViewDataAndMetaData(const QString& name, const QString& owner) {
    fetchObject("sFetchViewDataAndMetaData", mCodeBaseSQL_Oracle::fFetchViewDetail,
                mCodeBaseSQL_Oracle::fFetchViewMetaData, name, owner);
}

void sFetchTriggerDataAndMetaData(const QString& name, const QString& owner) {
    fetchObject("sFetchTriggerDataAndMetaData", mCodeBaseSQL_Oracle::fFetchTriggerDetail,
                mCodeBaseSQL_Oracle::fFetchTriggerMetaData, name, owner);
}

void sFetchColumnData(const mCodeBaseSQL_Oracle::ColumnOfTable& column) {
    fetchDetail("sFetchColumnData", mCodeBaseSQL_Oracle::fFetchColumnDetail(column), {}, kColumnMetaData);
}

// ---- Execution ------------------------------------------------------------------------------------

void sExecute0Controller(bool explain) {
    // The guard first: the session's state is the window's to read only while no work runs.
    const Guard guard = SessionTask::fBegin();
    if (!guard || !sessionOpen())
        return;
    const QString statement = ExecuteFlow::sBegin();
    switch (StatementText::fRoute(statement, true, explain)) {
    case StatementText::Route::Lob:
        sExecute3Lob(guard, statement);
        break;
    case StatementText::Route::Query:
        sExecute2Query(guard, statement);
        break;
    case StatementText::Route::Explain:
        sExecute4Explain(guard, statement);
        break;
    case StatementText::Route::Script:
        sExecute1Script(guard, statement);
        break;
    }
}

void sExecute1Script(const Guard& guard, const QString& statement) {
    ExecuteFlow::sRunScript(session(), guard, statement,
                            ExecuteFlow::Commands{mCodeBaseSQL_Oracle::fCommandMayRun,
                                                  [](const QString& sql) { return session().command(sql); },
                                                  mCodeBaseSQL_Oracle::sCommandEnd});
}

void sExecute2Query(const Guard& guard, const QString& statementText) {
    const StatementText::Query query = StatementText::fQuery(statementText);
    const double start = mCodebaseStd::fStartTimerValue();
    showGrid(
        guard, query.statement,
        [start](int count) {
            return ExecuteFlow::kQueryComplete + QString::number(count) + ExecuteFlow::kExecutionTime +
                   ExecuteFlow::fElapsedText(start);
        },
        query);
}

void sExecute3Lob(const Guard& guard, const QString& statementText) {
    const StatementText::Query query = StatementText::fQuery(statementText);
    SessionView* view = SessionView::current();
    if (!view)
        return;
    const double start = mCodebaseStd::fStartTimerValue();
    view->resultsGrid()->setColumnCount(1);
    view->resultsGrid()->setHeading(0, QStringLiteral("Result"));
    // Each row's text, and whether it was NULL, read on the session's thread.
    auto texts = std::make_shared<std::vector<std::pair<QString, bool>>>();
    const Reader reader = [texts](platform::JdbcResultSet& rows) {
        return OracleWork::readClobs(
            rows, [texts](const QString& text, bool isNull) { texts->emplace_back(text, isNull); });
    };
    runUserQuery(guard, query.statement, reader, [texts, start, query](const Result&) {
        SessionView* shown = SessionView::current();
        for (const auto& [text, isNull] : *texts) {
            // A NULL has no text: the box is emptied and the grid says why. The row keeps the text it
            // sends the user to, for an export to write.
            const QString shownText = text.trimmed();
            shown->showResultText(shownText);
            shown->resultsGrid()->AddRow(QStringList{isNull ? kLobNull : kSeeTextTab},
                                         QStringList{shownText});
        }
        ExecuteFlow::sEnd(kLobComplete + ExecuteFlow::fElapsedText(start));
        shown->showQueryTab(QueryTab::Results);
        reportMore(query);
    });
}

void sExecute4Explain(const Guard& guard, const QString& statementText) {
    const StatementText::Query query = StatementText::fQuery(statementText);
    const double start = mCodebaseStd::fStartTimerValue();
    const QString clear = QStringLiteral("DELETE plan_table");
    mCodebaseStd::sUpdateSQLHistory(clear);
    if (!mCodeBaseSQL_Oracle::fCommandMayRun()) {
        ExecuteFlow::sEnd(kDeleteFailed);
        return;
    }
    auto cleared = std::make_shared<Result>();
    SessionTask::sRun(
        session(), guard, [cleared, clear] { *cleared = session().command(clear); },
        [guard, cleared, query, start] {
            if (mCodeBaseSQL_Oracle::sCommandEnd(*cleared) == -1) {
                ExecuteFlow::sEnd(kDeleteFailed);
                return;
            }
            // Its rows are none; a failure shows its warning, and the plan then reads empty.
            const QString explain = "EXPLAIN PLAN FOR " + query.statement;
            mCodebaseStd::sUpdateSQLHistory(explain);
            auto explained = std::make_shared<Result>();
            SessionTask::sRun(
                session(), guard,
                [explained, explain] {
                    if (session().isOpen())
                        *explained = session().select(explain).result;
                },
                [guard, explained, query, start] {
                    JavaUtil::sReportFailure(JavaUtil::kSelectErrorPrefix, *explained);
                    showGrid(
                        guard, kPlanQuery,
                        [start](int) { return kExplainComplete + ExecuteFlow::fElapsedText(start); }, query);
                });
        });
}

} // namespace mCodeBaseStd_Oracle
