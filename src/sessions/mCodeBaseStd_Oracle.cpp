#include "sessions/mCodeBaseStd_Oracle.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/wDetail.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/Controls.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcResultSet.h"
#include "platform/ListBox.h"
#include "platform/Shapes.h"
#include "platform/TabPanel.h"
#include "sessions/ExecuteFlow.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_Oracle.h"
#include "sessions/mCodeBaseSQL_Oracle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>

#include <functional>

namespace mCodeBaseStd_Oracle {

const QString kPlanQuery = QStringLiteral(
    "select substr (lpad(' ', level-1) || operation || ' (' || options || ')',1,30 ) \"Operation\", "
    "object_name  \"Object\" from plan_table start with id = 0 connect by prior id=parent_id");
const QString kColumnMetaData = QStringLiteral("N/A - Column Created via Table DDL");
const QString kLobNull = QStringLiteral("The LOB is NULL: No Text to Display ...");

namespace {

using mCodeBaseSQL_Oracle::ResultSet;

const QColor kLampGreen(0x66FF66);
const QColor kLampRed(0xFF0000);
const QString kInsufficientLogon = "Insufficient Information to Logon ..." + mCodebaseStd::EndOfLine +
                                   "Please Check Your Stored Server Settings ...";
const QString kConnecting = QStringLiteral("Connecting to Database ...");
const QString kConnected = QStringLiteral("Successfully Connected ...");
const QString kSpokenSuccess = QStringLiteral("Successful Connection");
const QString kSchemasRetrieved = QStringLiteral("Database Schemas Retrieved Successfully ...");
const QString kNotConnected = QStringLiteral("You are Not Connected to the Database ...");
const QString kCouldNotConnect = QStringLiteral("Could Not Connect to the Database ...");
const QString kSeeTextTab = QStringLiteral("See Text Tab for Results ...");
const QString kLobComplete = QStringLiteral("Query Complete ...    Execution Time:  ");
const QString kExplainComplete = QStringLiteral("Explain Plan Complete ...  Execution Time:  ");
const QString kDeleteFailed = QStringLiteral("Failed to Delete plan_table ...");
const QString kExceptionPrefix =
    "EXCEPTION: X9Q2T7Z" + mCodebaseStd::EndOfLine + "Method: mCodeBaseStd_Oracle.";

bool sessionOpen() {
    return mCodeBaseRdb_Oracle::GETpDBOracleConnectStatus_1();
}

// ---- Catalogue lists ----------------------------------------------------------------------------

// Refills a list from a catalogue query: one row per result row, its cells the result's columns
// of the given labels. A query that failed (warned already) leaves the list empty; a Java error
// while reading ends the list where it stopped.
void refill(platform::ListBox* list, const std::function<ResultSet()>& fetch, const QStringList& labels) {
    QPointer<platform::ListBox> alive(list);
    list->DeleteAllRows();
    ResultSet rows = fetch();
    if (!rows || !alive)
        return;
    QList<int> columns;
    for (const QString& label : labels)
        columns << rows->findColumn(label);
    // Rows reach the list in batches, and the window breathes between them.
    ExecuteFlow::GridFiller filler(list);
    rows->beforeFirst();
    while (filler.alive() && rows->next()) {
        QStringList cells;
        for (int column : columns)
            cells << rows->getString(column);
        filler.add(std::move(cells));
    }
}

// ---- Object details -----------------------------------------------------------------------------

using Fetch = ResultSet (*)(const QString&);

// What the detail routines report for any failure; the same text goes to the support mail.
void reportException(const char* routine) {
    const QString text = kExceptionPrefix + routine;
    mCodebaseStd::sDisplayWarningMessage(text);
    mCodebaseStd::sEmailBugReport(text);
}

// Lists every row of the detail result as name and value pairs. False when the result is missing
// or a row could not be read; true also when the user closed the window meanwhile.
bool fillDetail(ResultSet rows) {
    QPointer<wDetail> window = wDetail::instance();
    window->lstDetail->DeleteAllRows();
    window->lstDetail->setColumnCount(2);
    if (!rows)
        return false;
    const int columns = rows->columnCount();
    rows->beforeFirst();
    while (window && rows->next()) {
        for (int i = 1; i <= columns && window; ++i) {
            const QString value = rows->getString(i);
            if (rows->error())
                return false;
            window->lstDetail->AddRow(QStringList{rows->columnName(i), value});
            platform::yieldToFramework();
        }
        platform::yieldToFramework();
    }
    return !rows->error();
}

// Shows the object's DDL, trimmed. False when the result is missing or its text unreadable.
bool fillMetaData(ResultSet rows) {
    if (!rows)
        return false;
    rows->beforeFirst();
    while (rows->next()) {
        const QString text = rows->clobText(1);
        if (rows->error())
            return false;
        if (wDetail* window = wDetail::existing())
            window->edtMetaData->setPlainText(text.trimmed());
        platform::yieldToFramework();
    }
    return !rows->error();
}

void fetchDetail(const char* routine, Fetch detail, Fetch metaData, const QString& name) {
    if (!fillDetail(detail(name)) || !fillMetaData(metaData(name)))
        reportException(routine);
}

// ---- Execution ----------------------------------------------------------------------------------

// Fills the results grid with "Row" and the result's columns, streamed in batches. Returns whether
// every row was read; `count` is the number of rows shown.
bool fillGrid(wMain* w, platform::JdbcResultSet& rows, int& count) {
    platform::ListBox* grid = w->lstResults;
    const int columns = rows.columnCount();
    grid->setColumnCount(columns + 1);
    grid->setHeading(0, QStringLiteral("Row"));
    for (int i = 1; i <= columns; ++i)
        grid->setHeading(i, rows.columnName(i));
    ExecuteFlow::GridFiller filler(grid);
    bool ok = rows.beforeFirst();
    while (ok && filler.alive() && rows.next()) {
        QStringList row;
        row.reserve(columns + 1);
        row << QString::number(filler.rows() + 1);
        for (int i = 1; i <= columns; ++i)
            row << rows.getString(i);
        if (rows.error())
            break;
        filler.add(std::move(row));
    }
    filler.flush();
    count = filler.rows();
    return !rows.error();
}

} // namespace

// ---- Connect flow ---------------------------------------------------------------------------------

int fFetchChoice() {
    QRadioButton* all = wMain::instance()->radio(QStringLiteral("rbFetch"), 1);
    return all && all->isChecked() ? 1 : 0;
}

void sConnect() {
    platform::ActivityGuard guard;
    if (!guard.acquired())
        return;
    QPointer<wMain> w = wMain::instance();
    for (QLineEdit* field : {w->edtIPAddress, w->edtPort, w->edtDBName, w->edtUserName, w->edtPassword}) {
        if (field->text().isEmpty()) {
            mCodebaseStd::sDisplayInformationMessage(kInsufficientLogon);
            return;
        }
    }
    w->sttInfo->setText(kConnecting);
    w->proBar1->setRange(0, 0);
    w->proBar1->show();
    w->repaint();
    const int opened = mCodeBaseRdb_Oracle::sJAVA_Oracle_Open_Database_1(
        w->edtIPAddress->text(), w->edtPort->text(), w->edtDBName->text(), w->edtUserName->text(),
        w->edtPassword->text());
    if (opened == 0) {
        w->dbStat1->SetFillColor(kLampGreen);
        w->sttInfo->setText(kConnected);
        mCodebaseStd::sSpeakText_IfSet(kSpokenSuccess);
        const int choice = fFetchChoice();
        sDisplayVersion();
        sDisplayTables(choice);
        sDisplayViews(choice);
        sDisplaySequences(choice);
        sDisplayTriggers(choice);
        if (!w)
            return;
        w->proBar1->hide();
        w->sttInfo->setText(kSchemasRetrieved);
    } else {
        QApplication::beep();
        w->dbStat1->SetFillColor(kLampRed);
        w->sttInfo->setText(kNotConnected);
        w->proBar1->hide();
        w->repaint();
        mCodebaseStd::sDisplayInformationMessage(kCouldNotConnect);
    }
}

void sDisplayVersion() {
    if (sessionOpen())
        refill(wMain::instance()->lstVersion, mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchVersion, {"banner"});
}

void sDisplayTables(int fetchChoice) {
    if (sessionOpen())
        refill(wMain::instance()->lstTables,
               [=] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTables(fetchChoice); }, {"table_name"});
}

void sDisplayViews(int fetchChoice) {
    if (sessionOpen())
        refill(wMain::instance()->lstViews,
               [=] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchViews(fetchChoice); }, {"view_name"});
}

void sDisplaySequences(int fetchChoice) {
    if (sessionOpen())
        refill(wMain::instance()->lstSequences,
               [=] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchSequences(fetchChoice); },
               {"sequence_name"});
}

void sDisplayTriggers(int fetchChoice) {
    if (sessionOpen())
        refill(wMain::instance()->lstTriggers,
               [=] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTriggers(fetchChoice); },
               {"trigger_name"});
}

// After a disconnect the table list still shows the closed session's names; a click on one then
// leaves the columns and indexes as they are rather than asking a closed connection.
void sDisplayColumns(const QString& tableName) {
    if (sessionOpen())
        refill(wMain::instance()->lstColumns,
               [&] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchColumns(tableName); },
               {"Name", "DType", "Prec", "Scale", "Nulls"});
}

void sDisplayIndexes(const QString& tableName) {
    if (sessionOpen())
        refill(wMain::instance()->lstIndexes,
               [&] { return mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchIndexes(tableName); },
               {"Name", "IType", "UNI"});
}

// ---- Object details -------------------------------------------------------------------------------

void sFetchTableDataAndMetaData(const QString& name) {
    fetchDetail("sFetchTableDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTableDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTableMetaData, name);
}

void sFetchSequenceDataAndMetaData(const QString& name) {
    fetchDetail("sFetchSequenceDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchSequenceDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchSequenceMetaData, name);
}

void sFetchIndexDataAndMetaData(const QString& name) {
    fetchDetail("sFetchIndexDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchIndexDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchIndexMetaData, name);
}

void sFetchViewDataAndMetaData(const QString& name) {
    fetchDetail("sFetchViewDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchViewDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchViewMetaData, name);
}

void sFetchTriggerDataAndMetaData(const QString& name) {
    fetchDetail("sFetchTriggerDataAndMetaData", mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTriggerDetail,
                mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchTriggerMetaData, name);
}

void sFetchColumnData(const QString& columnName, const QString& tableName) {
    if (!fillDetail(mCodeBaseSQL_Oracle::SQL_f_Oracle_FetchColumnDetail(columnName, tableName))) {
        reportException("sFetchColumnData");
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

// Fills the grid from a query's rows and ends with the status that done() gives for their count;
// no rows, or a read that stopped part way, end with their own report.
static void showRows(const QPointer<wMain>& w, const ResultSet& rows,
                     const std::function<QString(int)>& done) {
    if (!w)
        return;
    if (!rows) {
        ExecuteFlow::sEnd(w, ExecuteFlow::kNoResults);
        return;
    }
    int count = 0;
    const bool complete = fillGrid(w, *rows, count);
    if (!w)
        return;
    if (!complete) {
        ExecuteFlow::sEndStopped(w, count, rows->error().code, rows->error().message);
        return;
    }
    ExecuteFlow::sEnd(w, done(count));
    w->tabQR->setValue(1);
}

void sExecute1Script(const QString& statement) {
    ExecuteFlow::sRunScript(statement, mCodeBaseSQL_Oracle::SQL_f_Oracle_Command);
}

void sExecute2Query(const QString& statementText) {
    const QString statement = StatementText::fWithoutTrailingSemicolon(statementText);
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    ResultSet rows = mCodeBaseSQL_Oracle::SQL_f_Oracle_Query(statement);
    showRows(w, rows, [start](int count) {
        return ExecuteFlow::kQueryComplete + QString::number(count) + ExecuteFlow::kExecutionTime +
               ExecuteFlow::fElapsedText(start);
    });
}

void sExecute3Lob(const QString& statementText) {
    const QString statement = StatementText::fWithoutTrailingSemicolon(statementText);
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    w->lstResults->setColumnCount(1);
    w->lstResults->setHeading(0, QStringLiteral("Result"));
    ResultSet rows = mCodeBaseSQL_Oracle::SQL_f_Oracle_Query(statement);
    if (!w)
        return;
    if (!rows) {
        ExecuteFlow::sEnd(w, ExecuteFlow::kNoResults);
        return;
    }
    int count = 0;
    rows->beforeFirst();
    while (w && rows->next()) {
        const QString text = rows->clobText(1);
        if (rows->error()) // not a CLOB, or the value could not be read
            break;
        // A NULL has no text: the box is emptied and the grid says why.
        w->edtResultsText->setPlainText(text.trimmed());
        w->lstResults->AddRow(rows->wasNull() ? kLobNull : kSeeTextTab);
        ++count;
        platform::yieldToFramework();
    }
    if (!w)
        return;
    if (rows->error()) {
        ExecuteFlow::sEndStopped(w, count, rows->error().code, rows->error().message);
        return;
    }
    ExecuteFlow::sEnd(w, kLobComplete + ExecuteFlow::fElapsedText(start));
    w->tabQR->setValue(1);
}

void sExecute4Explain(const QString& statementText) {
    const QString statement = StatementText::fWithoutTrailingSemicolon(statementText);
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    if (mCodeBaseSQL_Oracle::SQL_f_Oracle_Command(QStringLiteral("DELETE plan_table")) == -1) {
        if (w)
            ExecuteFlow::sEnd(w, kDeleteFailed);
        return;
    }
    // Its rows are none; a failure has shown its warning, and the plan then reads empty.
    mCodeBaseSQL_Oracle::SQL_f_Oracle_Query("EXPLAIN PLAN FOR " + statement);
    ResultSet plan = mCodeBaseSQL_Oracle::SQL_f_Oracle_Query(kPlanQuery);
    showRows(w, plan, [start](int) { return kExplainComplete + ExecuteFlow::fElapsedText(start); });
}

} // namespace mCodeBaseStd_Oracle
