#pragma once

#include "platform/SqliteDatabase.h"

#include <QString>
#include <QStringList>
#include <memory>

// The SQL texts run on the SQLite session: catalogue queries and the command runner. Each records
// its text in the SQL history before it runs.
namespace mCodeBaseSQL_SQLite {

using RecordSetPtr = std::unique_ptr<platform::RecordSet>;

RecordSetPtr SQL_f_SQLite_FetchTables();
RecordSetPtr SQL_f_SQLite_FetchAllIndexes();
RecordSetPtr SQL_f_SQLite_FetchIndexes(const QString& tableName);
// The table's column names, in order, without reading its rows; false after its warning.
bool SQL_f_SQLite_FetchColumns(const QString& tableName, QStringList& columnNames);
// Runs one command: 0 run, -1 failed (after its warning).
int SQL_f_SQLite_Command(const QString& sql);

extern const QString kInvalidStatementMessage;

} // namespace mCodeBaseSQL_SQLite
