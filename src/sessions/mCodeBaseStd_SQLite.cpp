/*
 * Drives an SQLite session from the main window: connecting opens the database named in the
 * address field and then fills the table and all-indexes lists. The execute controller sends a
 * statement either to the query path or to the script path. Every list is refilled through one
 * helper. It does nothing while no session is open, empties the list, and adds one row per fetched
 * name, yielding to the event loop between rows. Query rows stream into the results grid, and the
 * run ends with a status line. History is updated only for queries that ran fully or stopped part
 * way.
 */
#include "sessions/mCodeBaseStd_SQLite.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"
#include "sessions/ConnectFlow.h"
#include "sessions/ExecuteFlow.h"
#include "sessions/ListBoxSink.h"
#include "sessions/SQLiteWork.h"
#include "sessions/SessionMessages.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "sessions/mCodeBaseSQL_SQLite.h"

#include <QLineEdit>

#include <functional>
#include <optional>

namespace mCodeBaseStd_SQLite {
namespace {

using Names = std::optional<QStringList>;

// Empties a list, then fills it with the names a fetch gives, one row each, the window kept
// responsive; the list may go away meanwhile (the window was closed).
void refill(platform::ListBox* list, const std::function<Names()>& fetch,
            const std::function<QString(const QString&)>& shown = {}) {
    // Without an open session the list keeps its old rows; it is not emptied.
    if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
        return;
    // The list may be destroyed while the loop yields to the event loop, which turns this pointer
    // null; it is checked before each row.
    QPointer<platform::ListBox> alive(list);
    list->DeleteAllRows();
    const Names names = fetch();
    // A failed fetch gives no value and leaves the list empty, as does an empty list of names.
    if (!names)
        return;
    for (const QString& name : *names) {
        if (!alive)
            return;
        // The optional mapping changes each name before it is shown; the column list upper-cases,
        // so "id" is shown as "ID".
        list->AddRow(shown ? shown(name) : name);
        platform::yieldToFramework();
    }
}

} // namespace

void sConnect() {
    wMain* w = wMain::instance();
    ConnectFlow::sRun({w->edtIPAddress},
                      [w] {
                          // The open call's own return value is ignored; the connect flow is
                          // handed whatever fLastOpenFailure reports instead.
                          mCodeBaseRdb_SQLite::sRB_SQLite_Open_Database(w->edtIPAddress->text());
                          return mCodeBaseRdb_SQLite::fLastOpenFailure();
                      },
                      {sDisplayTables, sDisplayAllIndexes});
}

void sDisplayTables() {
    refill(wMain::instance()->lstTables2, mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchTables);
}

void sDisplayAllIndexes() {
    // The all-indexes list and a single table's indexes share lstIndexes2, so each replaces the
    // other.
    refill(wMain::instance()->lstIndexes2, mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchAllIndexes);
}

void sDisplayIndexes(const QString& tableName) {
    refill(wMain::instance()->lstIndexes2,
           [&] { return mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchIndexes(tableName); });
}

void sDisplayColumns(const QString& tableName) {
    refill(
        wMain::instance()->lstColumns2,
        [&] { return mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchColumns(tableName); },
        [](const QString& name) { return name.toUpper(); });
}

void sExecute0Controller() {
    if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
        return;
    platform::ActivityGuard guard;
    // When another activity holds the guard, nothing runs.
    if (!guard.acquired())
        return;
    const QString statement = ExecuteFlow::sBegin(wMain::instance());
    // Only the Query route takes the query path; every other route runs as a script.
    if (StatementText::fRoute(statement, false, false) == StatementText::Route::Query)
        sExecute2Query(statement);
    else
        sExecute1Script(statement);
}

void sExecute1Script(const QString& statement) {
    ExecuteFlow::sRunScript(statement, mCodeBaseSQL_SQLite::SQL_f_SQLite_Command);
}

void sExecute2Query(const QString& statementText) {
    const StatementText::Query query = StatementText::fQuery(statementText);
    const QString& statement = query.statement;
    // Checked after the run, because the window may close while the rows come in.
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    auto db = mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
    // Without a connected database the run ends with no results and no history entry.
    if (!db || !db->isConnected()) {
        ExecuteFlow::sEnd(w, ExecuteFlow::kNoResults);
        return;
    }
    ListBoxSink grid(w->lstResults, ListBoxSink::Shape::GridUpperCaseHeadings);
    const SessionWork::Result result =
        SQLiteWork::runQuery(*db, statement, grid, [&] { return grid.yield(); });
    // An abandoned read reports nothing further.
    if (!w || result.end == SessionWork::End::Abandoned)
        return;
    if (result.end == SessionWork::End::Failed) {
        // No history entry; the user is told the engine's reason, as for a failed command.
        ExecuteFlow::sEnd(w, ExecuteFlow::kNoResults);
        SessionMessages::sWarnInvalidStatement(result);
        return;
    }
    if (result.end == SessionWork::End::Stopped) {
        // The rows read so far stay, and the user is told why the rest is missing.
        ExecuteFlow::sEndStopped(w, result);
        mCodebaseStd::sUpdateSQLHistory(statement);
        return;
    }
    mCodebaseStd::sUpdateSQLHistory(statement);
    // For 12 rows the status reads kQueryComplete, then "12", then kExecutionTime, then the
    // elapsed time.
    ExecuteFlow::sEnd(w, ExecuteFlow::kQueryComplete + QString::number(result.rows) +
                             ExecuteFlow::kExecutionTime + ExecuteFlow::fElapsedText(start));
    w->tabQR->setValue(1);
    // Only the first statement of the text ran.
    if (query.more)
        ExecuteFlow::sReportOnlyFirstRan(w);
}

} // namespace mCodeBaseStd_SQLite
