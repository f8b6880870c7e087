#include "mainwindow/mCodeBaseStd_SQLite.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/ConnectFlow.h"
#include "mainwindow/ExecuteFlow.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/SessionView.h"
#include "platform/ListBox.h"
#include "sessions/SessionMessages.h"
#include "sessions/SqliteSession.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "sessions/mCodeBaseSQL_SQLite.h"

#include <QPointer>

#include <functional>

namespace mCodeBaseStd_SQLite {
namespace {

using mCodeBaseSQL_SQLite::Fetch;
using SessionTask::Guard;

SqliteSession& session() {
    return SqliteSession::current();
}

// Empties a list and fills it with the names a catalogue fetch gives, one row each, the fetch on
// the session's thread; then `next`. The list may go away meanwhile (the window was closed).
void refill(const Guard& guard, platform::ListBox* list, const Fetch& fetch, std::function<void()> next = {},
            std::function<QString(const QString&)> shown = {}) {
    if (!session().isOpen()) {
        if (next)
            next();
        return;
    }
    mCodeBaseSQL_SQLite::sBegin(fetch);
    auto result = std::make_shared<SessionWork::ListResult>();
    QPointer<platform::ListBox> alive(list);
    SessionTask::sRun(
        session(), guard, [result, work = fetch.work] { *result = work(session()); },
        [result, fetch, alive, next, shown] {
            const auto names = mCodeBaseSQL_SQLite::fEnd(fetch, std::move(*result));
            if (alive) {
                alive->DeleteAllRows();
                if (names) {
                    QStringList rows;
                    for (const QString& name : *names)
                        rows << (shown ? shown(name) : name);
                    for (const QString& row : rows)
                        alive->AddRow(row);
                }
            }
            if (next)
                next();
        });
}

// Runs a fill now, or not at all while other work runs.
void whenIdle(const std::function<void(const Guard&)>& fill) {
    if (const Guard guard = SessionTask::fBegin())
        fill(guard);
}

ConnectFlow::Step listStep(CatalogueList list, Fetch (*fetch)()) {
    return [list, fetch](const Guard& guard, ConnectFlow::Next next) {
        refill(guard, SessionView::currentList(list), fetch(), next);
    };
}

QString upper(const QString& name) {
    return name.toUpper();
}

} // namespace

void sConnect() {
    const SessionView* view = SessionView::current();
    if (!view)
        return;
    const QString path = view->serverLogon().host;
    ConnectFlow::sRun({path},
                      [path](const Guard& guard, ConnectFlow::Opened opened) {
                          auto result = std::make_shared<SessionWork::Result>();
                          SessionTask::sRun(
                              session(), guard, [result, path] { *result = session().open(path); },
                              [result, opened, path] {
                                  if (result->ok()) {
                                      opened(*result);
                                      return;
                                  }
                                  // The warning gives the engine's reason; the connect flow's message then
                                  // needs none.
                                  mCodeBaseRdb_SQLite::sReportOpenFailure(*result, path);
                                  opened(SessionWork::Result{SessionWork::End::Failed, 0, QString(), 0});
                              });
                      },
                      {listStep(CatalogueList::SQLiteTables, mCodeBaseSQL_SQLite::fFetchTables),
                       listStep(CatalogueList::SQLiteIndexes, mCodeBaseSQL_SQLite::fFetchAllIndexes)});
}

void sDisplayTables() {
    whenIdle([](const Guard& guard) {
        refill(guard, SessionView::currentList(CatalogueList::SQLiteTables),
               mCodeBaseSQL_SQLite::fFetchTables());
    });
}

void sDisplayAllIndexes() {
    whenIdle([](const Guard& guard) {
        refill(guard, SessionView::currentList(CatalogueList::SQLiteIndexes),
               mCodeBaseSQL_SQLite::fFetchAllIndexes());
    });
}

void sDisplayIndexes(const QString& tableName) {
    whenIdle([tableName](const Guard& guard) {
        refill(guard, SessionView::currentList(CatalogueList::SQLiteIndexes),
               mCodeBaseSQL_SQLite::fFetchIndexes(tableName));
    });
}

void sDisplayColumns(const QString& tableName) {
    whenIdle([tableName](const Guard& guard) {
        refill(guard, SessionView::currentList(CatalogueList::SQLiteColumns),
               mCodeBaseSQL_SQLite::fFetchColumns(tableName), {}, upper);
    });
}

void sDisplayColumnsAndIndexes(const QString& tableName) {
    whenIdle([tableName](const Guard& guard) {
        QPointer<platform::ListBox> indexes = SessionView::currentList(CatalogueList::SQLiteIndexes);
        refill(
            guard, SessionView::currentList(CatalogueList::SQLiteColumns),
            mCodeBaseSQL_SQLite::fFetchColumns(tableName),
            [guard, indexes, tableName] {
                if (indexes)
                    refill(guard, indexes, mCodeBaseSQL_SQLite::fFetchIndexes(tableName));
            },
            upper);
    });
}

void sExecute0Controller() {
    // The guard first: the session's state is the window's to read only while no work runs.
    const Guard guard = SessionTask::fBegin();
    if (!guard || !session().isOpen())
        return;
    const QString statement = ExecuteFlow::sBegin();
    if (StatementText::fRoute(statement, false, false) == StatementText::Route::Query) {
        sExecute2Query(guard, statement);
        return;
    }
    const StatementText::Query single = StatementText::fQuery(statement);
    if (single.more || !StatementText::fHoldsStatement(statement)) {
        sExecute1Script(guard, statement);
        return;
    }
    // One statement that is no SELECT: a query all the same when the engine says it returns rows
    // (WITH, VALUES, PRAGMA table_info, EXPLAIN ...), so that its rows are shown.
    auto returnsRows = std::make_shared<bool>(false);
    SessionTask::sRun(
        session(), guard,
        [returnsRows, sql = single.statement] { *returnsRows = session().returnsRows(sql); },
        [guard, returnsRows, statement] {
            if (*returnsRows)
                sExecute2Query(guard, statement);
            else
                sExecute1Script(guard, statement);
        });
}

void sExecute1Script(const Guard& guard, const QString& statement) {
    ExecuteFlow::sRunScript(session(), guard, statement,
                            ExecuteFlow::Commands{{},
                                                  [](const QString& sql) { return session().command(sql); },
                                                  mCodeBaseSQL_SQLite::sCommandEnd});
}

void sExecute2Query(const Guard& guard, const QString& statementText) {
    SessionView* view = SessionView::current();
    if (!view)
        return;
    const double start = mCodebaseStd::fStartTimerValue();
    auto feed = std::make_shared<SessionTask::ListFeed>(session(), view->resultsGrid(),
                                                        SessionTask::ListFeed::Shape::GridUpperCaseHeadings);
    auto result = std::make_shared<SessionWork::Result>();
    // The statement is taken out of the text on the session's thread: a text of megabytes is not
    // copied on the window's.
    auto query = std::make_shared<StatementText::Query>();
    SessionTask::sRun(
        session(), guard,
        [feed, result, query, statementText] {
            *query = StatementText::fQuery(statementText);
            *result = session().query(query->statement, feed->sink(), [&feed] { return feed->yield(); });
            feed->flush();
        },
        [result, query, start] {
            const QString& statement = query->statement;
            const bool more = query->more;
            SessionView* shown = SessionView::current();
            if (!shown || result->end == SessionWork::End::Abandoned)
                return;
            if (result->end == SessionWork::End::Failed) {
                // No history entry; the user is told the engine's reason, as for a failed command.
                ExecuteFlow::sEnd(ExecuteFlow::kNoResults);
                SessionMessages::sWarnInvalidStatement(*result, SessionMessages::Work::Query);
                return;
            }
            if (result->end == SessionWork::End::Stopped) {
                // The rows read so far stay, and the user is told why the rest is missing.
                ExecuteFlow::sEndStopped(*result);
                mCodebaseStd::sUpdateSQLHistory(statement);
                return;
            }
            mCodebaseStd::sUpdateSQLHistory(statement);
            if (result->full)
                ExecuteFlow::sEndFull(result->rows);
            else
                ExecuteFlow::sEnd(ExecuteFlow::kQueryComplete + QString::number(result->rows) +
                                  ExecuteFlow::kExecutionTime + ExecuteFlow::fElapsedText(start));
            shown->showQueryTab(QueryTab::Results);
            if (more)
                ExecuteFlow::sReportOnlyFirstRan();
        },
        // Rows only read: what ends the session may stop them.
        SessionRunner::Kind::Reads);
}

} // namespace mCodeBaseStd_SQLite
