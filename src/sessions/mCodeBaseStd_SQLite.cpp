#include "sessions/mCodeBaseStd_SQLite.h"

#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Shapes.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"
#include "sessions/ExecuteFlow.h"
#include "sessions/StatementText.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "sessions/mCodeBaseSQL_SQLite.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <charconv>
#include <vector>

namespace mCodeBaseStd_SQLite {
namespace {

const QColor kLampGreen(0x66FF66);
const QColor kLampRed(0xFF0000);

// Fills a one-column list from the first field of each row.
void fillList(platform::ListBox* list, mCodeBaseSQL_SQLite::RecordSetPtr rows) {
    if (!rows)
        return;
    QPointer<platform::ListBox> alive(list);
    for (rows->moveFirst(); !rows->eof() && alive; rows->moveNext()) {
        list->AddRow(rows->idxText(1));
        platform::yieldToFramework();
    }
}

} // namespace

void sConnect() {
    platform::ActivityGuard guard;
    if (!guard.acquired())
        return;
    wMain* w = wMain::instance();
    if (w->edtIPAddress->text().isEmpty()) {
        mCodebaseStd::sDisplayInformationMessage("Insufficient Information to Logon ..." +
                                                 mCodebaseStd::EndOfLine +
                                                 "Please Check Your Stored Server Settings ...");
        return;
    }
    w->sttInfo->setText(QStringLiteral("Connecting to Database ..."));
    w->proBar1->setRange(0, 0);
    w->proBar1->show();
    w->repaint();
    if (mCodeBaseRdb_SQLite::sRB_SQLite_Open_Database(w->edtIPAddress->text()) == 0) {
        w->dbStat1->SetFillColor(kLampGreen);
        w->sttInfo->setText(QStringLiteral("Successfully Connected ..."));
        mCodebaseStd::sSpeakText_IfSet(QStringLiteral("Successful Connection"));
        sDisplayTables();
        sDisplayAllIndexes();
        w->proBar1->hide();
        w->sttInfo->setText(QStringLiteral("Database Schemas Retrieved Successfully ..."));
    } else {
        QApplication::beep();
        w->dbStat1->SetFillColor(kLampRed);
        w->sttInfo->setText(QStringLiteral("You are Not Connected to the Database ..."));
        w->proBar1->hide();
        w->repaint();
        mCodebaseStd::sDisplayInformationMessage(QStringLiteral("Could Not Connect to the Database ..."));
    }
}

void sDisplayTables() {
    if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
        return;
    wMain* w = wMain::instance();
    w->lstTables2->DeleteAllRows();
    fillList(w->lstTables2, mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchTables());
}

void sDisplayAllIndexes() {
    if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
        return;
    wMain* w = wMain::instance();
    w->lstIndexes2->DeleteAllRows();
    fillList(w->lstIndexes2, mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchAllIndexes());
}

void sDisplayIndexes(const QString& tableName) {
    if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
        return;
    wMain* w = wMain::instance();
    w->lstIndexes2->DeleteAllRows();
    fillList(w->lstIndexes2, mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchIndexes(tableName));
}

void sDisplayColumns(const QString& tableName) {
    if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
        return;
    wMain* w = wMain::instance();
    w->lstColumns2->DeleteAllRows();
    QStringList names;
    if (!mCodeBaseSQL_SQLite::SQL_f_SQLite_FetchColumns(tableName, names))
        return;
    for (const QString& name : names)
        w->lstColumns2->AddRow(name.toUpper());
}

void sExecute0Controller() {
    if (!mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus())
        return;
    platform::ActivityGuard guard;
    if (!guard.acquired())
        return;
    const QString statement = ExecuteFlow::sBegin(wMain::instance());
    if (StatementText::fRoute(statement, false, false) == StatementText::Route::Query)
        sExecute2Query(statement);
    else
        sExecute1Script(statement);
}

void sExecute1Script(const QString& statement) {
    ExecuteFlow::sRunScript(statement, mCodeBaseSQL_SQLite::SQL_f_SQLite_Command);
}

void sExecute2Query(const QString& statementText) {
    const QString statement = StatementText::fWithoutTrailingSemicolon(statementText);
    QPointer<wMain> w = wMain::instance();
    const double start = mCodebaseStd::fStartTimerValue();
    auto db = mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase();
    auto rows = db && db->isConnected() ? db->prepare(statement) : nullptr;
    if (!rows) {
        ExecuteFlow::sEnd(w, ExecuteFlow::kNoResults);
        return;
    }
    const int fields = rows->columnCount();
    platform::ListBox* grid = w->lstResults;
    grid->setColumnCount(fields + 1);
    QStringList headings{QStringLiteral("Row")};
    for (int i = 0; i < fields; ++i)
        headings << rows->columnName(i).toUpper();
    grid->setHeading(-1, headings.join('\t'));

    // Rows go to the grid straight from the engine's UTF-8 texts; the window is let breathe
    // between batches, and the grid may go away meanwhile (the window was closed).
    QPointer<platform::ListBox> alive(grid);
    std::vector<QByteArrayView> cells(std::size_t(fields) + 1);
    char number[24];
    int count = 0;
    int step;
    while ((step = rows->step()) == 1) {
        const auto written = std::to_chars(number, number + sizeof number, ++count).ptr;
        cells[0] = QByteArrayView(number, written - number);
        for (int i = 0; i < fields; ++i)
            cells[std::size_t(i) + 1] = rows->utf8(i);
        grid->AddRowUtf8(cells.data(), fields + 1);
        if ((count & 1023) == 0) {
            platform::yieldToFramework();
            if (!alive)
                return;
        }
    }
    if (!w)
        return;
    if (step < 0) {
        // The engine stopped part way: the rows read so far stay, and the user is told why.
        ExecuteFlow::sEndStopped(w, count, rows->errorCode(), rows->errorMessage());
        mCodebaseStd::sUpdateSQLHistory(statement);
        return;
    }
    mCodebaseStd::sUpdateSQLHistory(statement);
    ExecuteFlow::sEnd(w, ExecuteFlow::kQueryComplete + QString::number(count) + ExecuteFlow::kExecutionTime +
                             ExecuteFlow::fElapsedText(start));
    w->tabQR->setValue(1);
}

} // namespace mCodeBaseStd_SQLite
