#pragma once

#include "sessions/JavaUtil.h"

#include <QString>

// The SQL texts run on the Oracle session. Each routine records its text at the top of the SQL
// history before it runs; names from the catalogue lists are bound as values, and the history shows
// them as quoted literals. A routine that gets no result set warns "Invalid SQL ..." with its own
// name and returns nullptr.
namespace mCodeBaseSQL_Oracle {

using ResultSet = JavaUtil::ResultSet;

// fetchChoice: 0 the user's own objects (user_ views), 1 all the user may see (all_ views).
ResultSet SQL_f_Oracle_FetchVersion();
ResultSet SQL_f_Oracle_FetchTables(int fetchChoice);
ResultSet SQL_f_Oracle_FetchViews(int fetchChoice);
ResultSet SQL_f_Oracle_FetchSequences(int fetchChoice);
ResultSet SQL_f_Oracle_FetchTriggers(int fetchChoice);
ResultSet SQL_f_Oracle_FetchColumns(const QString& tableName);
ResultSet SQL_f_Oracle_FetchIndexes(const QString& tableName);

// An object's dictionary rows, and its DDL as one CLOB row.
ResultSet SQL_f_Oracle_FetchTableDetail(const QString& name);
ResultSet SQL_f_Oracle_FetchTableMetaData(const QString& name);
ResultSet SQL_f_Oracle_FetchSequenceDetail(const QString& name);
ResultSet SQL_f_Oracle_FetchSequenceMetaData(const QString& name);
ResultSet SQL_f_Oracle_FetchIndexDetail(const QString& name);
ResultSet SQL_f_Oracle_FetchIndexMetaData(const QString& name);
ResultSet SQL_f_Oracle_FetchViewDetail(const QString& name);
ResultSet SQL_f_Oracle_FetchViewMetaData(const QString& name);
ResultSet SQL_f_Oracle_FetchTriggerDetail(const QString& name);
ResultSet SQL_f_Oracle_FetchTriggerMetaData(const QString& name);
ResultSet SQL_f_Oracle_FetchColumnDetail(const QString& columnName, const QString& tableName);

// The user's query, as typed: nullptr without a message of its own. A yield keeps the window
// responsive while the server works on the query.
ResultSet SQL_f_Oracle_Query(const QString& sql, const SessionWork::Yield& yield = {});
// The user's statement: 0 run, -1 failed (after a warning).
int SQL_f_Oracle_Command(const QString& sql);

} // namespace mCodeBaseSQL_Oracle
