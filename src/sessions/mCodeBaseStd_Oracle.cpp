#include "sessions/mCodeBaseStd_Oracle.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/wDetail.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/Controls.h"
#include "platform/JdbcResultSet.h"
#include "platform/ListBox.h"
#include "platform/TabPanel.h"
#include "sessions/ConnectFlow.h"
#include "sessions/ExecuteFlow.h"
#include "sessions/ListBoxSink.h"
#include "sessions/OracleWork.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseSQL_Oracle.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <functional>

namespace mCodeBaseStd_Oracle {

const QString kLobNull = QStringLiteral("The LOB is NULL: No Text to Display ...");

namespace {

// The plan of the statement just explained, read from plan_table as a tree.
const QString kPlanQuery = QStringLiteral(
    "select substr (lpad(' ', level-1) || operation || ' (' || options || ')',1,30 ) \"Operation\", "
    "object_name  \"Object\" from plan_table start with id = 0 connect by prior id=parent_id");
const QString kColumnMetaData = QStringLiteral("N/A - Column Created via Table DDL");

using mCodeBaseSQL_Oracle::ResultSet;
using SessionWork::End;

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

bool sessionOpen() {
    return mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1();
}

// A read that stopped because the connection went away closes the session, with one warning.
bool lostWhileReading(const SessionWork::Result& result) {
    return !result.ok() && result.end != End::Abandoned &&
           mCodeBaseRdb_Oracle::sConnectionLostIf(mCodeBaseRdb_Oracle::GETpDBOracleConnection_1(),
                                                  result.code, result.message);
}

// ---- Catalogue lists ----------------------------------------------------------------------------

// Refills a list from a catalogue query: one row per result row, its cells the result's columns
// of the given labels. A query that failed (warned already) leaves the list empty; a Java error
// while reading ends the list where it stopped.
void refill(platform::ListBox* list, const std::function<ResultSet()>& fetch, const QStringList& labels) {
    ListBoxSink rows(list, ListBoxSink::Shape::List);
    list->DeleteAllRows();
    ResultSet result = fetch();
    if (result && rows.alive())
        lostWhileReading(OracleWork::readRows(
            *result, rows, [&] { return rows.yield(); }, labels));
}

// An object list: names only for the user's own objects; for all the user may see, each name with
// its owner in a second column, so that same-named objects of two schemas can be told apart.
void refillObjects(platform::ListBox* list, int fetchChoice, ResultSet (*fetch)(int),
                   const QString& nameLabel, const QString& ownerLabel) {
    const bool owners = fetchChoice == 1;
    list->setColumnCount(owners ? 2 : 1);
    if (owners) {
        list->setColumnWidths(kOwnerColumnWidths);
        list->setHeading(kOwnerColumn, kOwnerHeading);
    }
    refill(
        list, [&] { return fetch(fetchChoice); },
        owners ? QStringList{nameLabel, ownerLabel} : QStringList{nameLabel});
}

// ---- Object details -----------------------------------------------------------------------------

using Fetch = ResultSet (*)(const QString&, const QString&);

// What the detail routines report for any failure; the same text goes to the support mail. A
// connection lost during the fetch (the session was open before it) has been reported already.
void reportException(const char* routine, bool openBefore) {
    if (openBefore && !sessionOpen())
        return;
    const QString text = kExceptionPrefix + routine;
    mCodebaseStd::sDisplayWarningMessage(text);
    mCodebaseStd::sEmailBugReport(text);
}

// Lists every row of the detail result as name and value pairs. False when the result is missing
// or a row could not be read; true also when the user closed the window meanwhile.
bool fillDetail(ResultSet rows) {
    wDetail* window = wDetail::instance();
    window->lstDetail->DeleteAllRows();
    window->lstDetail->setColumnCount(2);
    if (!rows)
        return false;
    ListBoxSink pairs(window->lstDetail, ListBoxSink::Shape::List);
    const SessionWork::Result read =
        OracleWork::readNameValuePairs(*rows, pairs, [&] { return pairs.yield(); });
    return read.end != End::Stopped && !lostWhileReading(read);
}

// Shows the object's DDL, trimmed. False when the result is missing or its text unreadable.
bool fillMetaData(ResultSet rows) {
    if (!rows)
        return false;
    const auto show = [](const QString& text, bool) {
        if (wDetail* window = wDetail::existing())
            window->edtMetaData->setPlainText(text.trimmed());
    };
    const auto yield = [] {
        platform::yieldToFramework();
        return true;
    };
    const SessionWork::Result read = OracleWork::readClobs(*rows, show, yield);
    if (read.ok())
        return true;
    lostWhileReading(read);
    return false;
}

void fetchDetail(const char* routine, Fetch detail, Fetch metaData, const QString& name,
                 const QString& owner) {
    const bool openBefore = sessionOpen();
    if (!fillDetail(detail(name, owner)) || !fillMetaData(metaData(name, owner)))
        reportException(routine, openBefore);
}

} // namespace

// ---- Connect flow ---------------------------------------------------------------------------------

int fFetchChoice() {
    QRadioButton* all = wMain::instance()->radio(QStringLiteral("rbFetch"), 1);
    return all && all->isChecked() ? 1 : 0;
}

QString fListedOwner(const platform::ListBox* list) {
    return list->ColumnCount() > kOwnerColumn ? list->Cell(list->ListIndex(), kOwnerColumn) : QString();
}

void sConnect() {
    wMain* w = wMain::instance();
    // Nothing between here and the lists lets the user change the choice.
    const int choice = fFetchChoice();
    mCodeBaseRdb_Oracle::sOnConnectionLost(ConnectFlow::sShowSessionLost);
    ConnectFlow::sRun({w->edtIPAddress, w->edtPort, w->edtDBName, w->edtUserName, w->edtPassword},
                      [w] {
                          if (mCodeBaseRdb_Oracle::sJAVA_Oracle_Open_Database_1(
                                  w->edtIPAddress->text(), w->edtPort->text(), w->edtDBName->text(),
                                  w->edtUserName->text(), w->edtPassword->text()) == 0)
                              return SessionWork::Result{};
                          return mCodeBaseRdb_Oracle::fLastOpenFailure();
                      },
                      {sDisplayVersion, [choice] { sDisplayTables(choice); },
                       [choice] { sDisplayViews(choice); }, [choice] { sDisplaySequences(choice); },
                       [choice] { sDisplayTriggers(choice); }});
}

void sDisplayVersion() {
    if (sessionOpen())
        refill(wMain::instance()->lstVersion, mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchVersion, {"banner"});
}

void sDisplayTables(int fetchChoice) {
    if (sessionOpen())
        refillObjects(wMain::instance()->lstTables, fetchChoice,
                      mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTables, "table_name", "owner");
}

void sDisplayViews(int fetchChoice) {
    if (sessionOpen())
        refillObjects(wMain::instance()->lstViews, fetchChoice, mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchViews,
                      "view_name", "owner");
}

void sDisplaySequences(int fetchChoice) {
    if (sessionOpen())
        refillObjects(wMain::instance()->lstSequences, fetchChoice,
                      mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchSequences, "sequence_name", "sequence_owner");
}

void sDisplayTriggers(int fetchChoice) {
    if (sessionOpen())
        refillObjects(wMain::instance()->lstTriggers, fetchChoice,
                      mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTriggers, "trigger_name", "owner");
}

// After a disconnect the table list still shows the closed session's names; a click on one empties
// the columns and indexes, and the SQL routines tell the user, without asking the closed connection.
void sDisplayColumns(const QString& tableName, const QString& owner) {
    refill(wMain::instance()->lstColumns,
           [&] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchColumns(tableName, owner); },
           {"Name", "DType", "Prec", "Scale", "Nulls"});
}

void sDisplayIndexes(const QString& tableName, const QString& owner) {
    refill(wMain::instance()->lstIndexes,
           [&] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchIndexes(tableName, owner); },
           {"Name", "IType", "UNI"});
}

// ---- Object details -------------------------------------------------------------------------------

void sFetchTableDataAndMetaData(const QString& name, const QString& owner) {
    fetchDetail("sFetchTableDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTableDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTableMetaData, name, owner);
}

void sFetchSequenceDataAndMetaData(const QString& name, const QString& owner) {
    fetchDetail("sFetchSequenceDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchSequenceDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchSequenceMetaData, name, owner);
}

void sFetchIndexDataAndMetaData(const QString& name, const QString& owner) {
    fetchDetail("sFetchIndexDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchIndexDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchIndexMetaData, name, owner);
}

void sFetchViewDataAndMetaData(const QString& name, const QString& owner) {
    fetchDetail("sFetchViewDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchViewDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchViewMetaData, name, owner);
}

void sFetchTriggerDataAndMetaData(const QString& name, const QString& owner) {
    fetchDetail("sFetchTriggerDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTriggerDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTriggerMetaData, name, owner);
}

void sFetchColumnData(const QString& columnName, const QString& tableName, const QString& owner) {
    const bool openBefore = sessionOpen();
    if (!fillDetail(mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchColumnDetail(columnName, tableName, owner))) {
        reportException("sFetchColumnData", openBefore);
        return;
    }
    if (wDetail* window = wDetail::existing())
        window->edtMetaData->setPlainText(kColumnMetaData);
}

// ---- Execution ------------------------------------------------------------------------------------

void sExecute0Controller(bool explain) {
    if (!sessionOpen())
        return;
    platform::ActivityGuard guard;
    if (!guard.acquired())
        return;
    const QString statement = ExecuteFlow::sBegin(wMain::instance());
    switch (StatementText::fRoute(statement, true, explain)) {
    case StatementText::Route::Lob:
        sExecute3Lob(statement);
        break;
    case StatementText::Route::Query:
        sExecute2Query(statement);
        break;
    case StatementText::Route::Explain:
        sExecute4Explain(statement);
        break;
    case StatementText::Route::Script:
        sExecute1Script(statement);
        break;
    }
}

// The execute flow runs only on an open session: closed now, it was lost on the way, and the loss
// has been reported and shown on the status line; only the busy bar is left to hide.
static bool lostOnTheWay(wMain* w) {
    if (sessionOpen())
        return false;
    w->proBar1->hide();
    return true;
}

// Fills the grid from a query's rows, "Row" and the result's columns, and ends with the status that
// done() gives for their count; no rows, or a read that stopped part way, end with their own report.
// True when every row was shown.
static bool showRows(const QPointer<wMain>& w, const ResultSet& rows,
                     const std::function<QString(int)>& done) {
    if (!w || lostOnTheWay(w))
        return false;
    if (!rows) {
        ExecuteFlow::sEnd(w, ExecuteFlow::kNoResults);
        return false;
    }
    ListBoxSink grid(w->lstResults, ListBoxSink::Shape::Grid);
    const SessionWork::Result result = OracleWork::readRows(*rows, grid, [&] { return grid.yield(); });
    if (!w || result.end == End::Abandoned)
        return false;
    if (lostWhileReading(result)) {
        w->proBar1->hide();
        return false;
    }
    if (!result.ok()) {
        ExecuteFlow::sEndStopped(w, result);
        return false;
    }
    ExecuteFlow::sEnd(w, done(result.rows));
    w->tabQR->setValue(1);
    return true;
}

// A query's text held more statements than the one that ran: the user is told.
static void reportMore(const QPointer<wMain>& w, const StatementText::Query& query, bool ran) {
    if (w && ran && query.more)
        ExecuteFlow::sReportOnlyFirstRan(w);
}

void sExecute1Script(const QString& statement) {
    ExecuteFlow::sRunScript(statement, mCodeBaseSQL_Oracle::SQL_f_Oracle_Command);
}

void sExecute2Query(const QString& statementText) {
    const StatementText::Query query = StatementText::fQuery(statementText);
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    // The window stays responsive while the server works on the query, as while its rows come in.
    ResultSet rows = mCodeBaseSQL_Oracle::SQL_f_Oracle_Query(query.statement, [] {
        platform::yieldToFramework();
        return true;
    });
    const bool shown = showRows(w, rows, [start](int count) {
        return ExecuteFlow::kQueryComplete + QString::number(count) + ExecuteFlow::kExecutionTime +
               ExecuteFlow::fElapsedText(start);
    });
    reportMore(w, query, shown);
}

void sExecute3Lob(const QString& statementText) {
    const StatementText::Query query = StatementText::fQuery(statementText);
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    w->lstResults->setColumnCount(1);
    w->lstResults->setHeading(0, QStringLiteral("Result"));
    ResultSet rows = mCodeBaseSQL_Oracle::SQL_f_Oracle_Query(query.statement);
    if (!w || lostOnTheWay(w))
        return;
    if (!rows) {
        ExecuteFlow::sEnd(w, ExecuteFlow::kNoResults);
        return;
    }
    const auto show = [&](const QString& text, bool isNull) {
        // A NULL has no text: the box is emptied and the grid says why.
        w->edtResultsText->setPlainText(text.trimmed());
        w->lstResults->AddRow(isNull ? kLobNull : kSeeTextTab);
    };
    const auto yield = [&] {
        platform::yieldToFramework();
        return !w.isNull();
    };
    const SessionWork::Result result = OracleWork::readClobs(*rows, show, yield);
    if (!w || result.end == End::Abandoned)
        return;
    if (lostWhileReading(result)) {
        w->proBar1->hide();
        return;
    }
    if (!result.ok()) {
        ExecuteFlow::sEndStopped(w, result);
        return;
    }
    ExecuteFlow::sEnd(w, kLobComplete + ExecuteFlow::fElapsedText(start));
    w->tabQR->setValue(1);
    reportMore(w, query, true);
}

void sExecute4Explain(const QString& statementText) {
    const StatementText::Query query = StatementText::fQuery(statementText);
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    if (mCodeBaseSQL_Oracle::SQL_f_Oracle_Command(QStringLiteral("DELETE plan_table")) == -1) {
        if (w)
            ExecuteFlow::sEnd(w, kDeleteFailed);
        return;
    }
    // Its rows are none; a failure has shown its warning, and the plan then reads empty.
    mCodeBaseSQL_Oracle::SQL_f_Oracle_Query("EXPLAIN PLAN FOR " + query.statement);
    ResultSet plan = mCodeBaseSQL_Oracle::SQL_f_Oracle_Query(kPlanQuery);
    const bool shown =
        showRows(w, plan, [start](int) { return kExplainComplete + ExecuteFlow::fElapsedText(start); });
    reportMore(w, query, shown);
}

} // namespace mCodeBaseStd_Oracle
