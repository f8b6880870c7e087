#pragma once

#include "sessions/JavaUtil.h"
#include "sessions/OracleWork.h"

#include <QString>

// The SQL texts run on the Oracle session. Each routine records its text at the top of the SQL
// history before it runs; names from the catalogue lists are bound as values, and the history shows
// them as quoted literals. A routine that gets no result set warns "Invalid SQL ..." with its own
// name and returns nullptr; without an open session it runs nothing and says so in that warning,
// and after a lost connection (whose warning has been shown) it adds none of its own.
//
// An object's owner: the name an "All" list shows beside the object, or empty for the session's
// own objects (what the "User" lists show), which the texts then name as USER.
class OracleSession;

namespace mCodeBaseSQL_Oracle {

using ResultSet = JavaUtil::ResultSet;

// One of the program's SQL texts: the routine its warnings name, the text the SQL history shows
// (names as quoted literals), and the text and names the server gets.
struct Sql {
    const char* routine;
    QString shown;
    QString bound;
    QStringList binds;
};

// A routine in three steps, for work on the session's thread: sBegin on the window's thread records
// the text and is false (after its warning) without an open session; fSelect runs on the session's
// thread; sEnd, back on the window's thread, shows what went wrong.
bool sBegin(const Sql& sql);
OracleWork::Selected fSelect(OracleSession& session, const Sql& sql);
void sEnd(const Sql& sql, const SessionWork::Result& result);

Sql fFetchVersion();
Sql fFetchTables(int fetchChoice);
Sql fFetchViews(int fetchChoice);
Sql fFetchSequences(int fetchChoice);
Sql fFetchTriggers(int fetchChoice);
Sql fFetchColumns(const QString& tableName, const QString& owner);
Sql fFetchIndexes(const QString& tableName, const QString& owner);
Sql fFetchTableDetail(const QString& name, const QString& owner);
Sql fFetchTableMetaData(const QString& name, const QString& owner);
Sql fFetchSequenceDetail(const QString& name, const QString& owner);
Sql fFetchSequenceMetaData(const QString& name, const QString& owner);
Sql fFetchIndexDetail(const QString& name, const QString& owner);
Sql fFetchIndexMetaData(const QString& name, const QString& owner);
Sql fFetchViewDetail(const QString& name, const QString& owner);
Sql fFetchViewMetaData(const QString& name, const QString& owner);
Sql fFetchTriggerDetail(const QString& name, const QString& owner);
Sql fFetchTriggerMetaData(const QString& name, const QString& owner);
// A table's column, with the table's owner (empty for the session's own table).
struct ColumnOfTable {
    QString column;
    QString table;
    QString owner;
};
Sql fFetchColumnDetail(const ColumnOfTable& column);

// The routines whole, on the calling thread (while no work runs on the session):

// fetchChoice: 0 the user's own objects (user_ views), 1 all the user may see (all_ views), listed
// with their owners.
ResultSet SQL_f_Oracle_FetchVersion();
ResultSet SQL_f_Oracle_FetchTables(int fetchChoice);
ResultSet SQL_f_Oracle_FetchViews(int fetchChoice);
ResultSet SQL_f_Oracle_FetchSequences(int fetchChoice);
ResultSet SQL_f_Oracle_FetchTriggers(int fetchChoice);
ResultSet SQL_f_Oracle_FetchColumns(const QString& tableName, const QString& owner);
ResultSet SQL_f_Oracle_FetchIndexes(const QString& tableName, const QString& owner);

// An object's dictionary rows, and its DDL as one CLOB row.
ResultSet SQL_f_Oracle_FetchTableDetail(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchTableMetaData(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchSequenceDetail(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchSequenceMetaData(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchIndexDetail(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchIndexMetaData(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchViewDetail(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchViewMetaData(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchTriggerDetail(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchTriggerMetaData(const QString& name, const QString& owner);
ResultSet SQL_f_Oracle_FetchColumnDetail(const ColumnOfTable& column);

// The user's query, as typed: nullptr without a message of its own. The user's statement: 0 run, -1 failed
// (after a warning). Both run only on an open session: the execute flow checks before it starts, so a closed
// one here was lost on the way (and has said so); nothing is run then.
ResultSet SQL_f_Oracle_Query(const QString& sql);
int SQL_f_Oracle_Command(const QString& sql);
// The command in steps: on the window's thread, false (after a warning where one is due) when no
// command may run; then OracleSession::command on the session's thread; then the end, which warns
// of a refusal and gives 0 or -1 as SQL_f_Oracle_Command does.
bool fCommandMayRun();
int sCommandEnd(const SessionWork::Result& result);

} // namespace mCodeBaseSQL_Oracle
