#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The SQL texts run on the SQLite session: catalogue queries and the command runner. Each records
// its text in the SQL history before it runs; the work itself is SQLiteWork's.
namespace mCodeBaseSQL_SQLite {

// The names a catalogue query lists, in the engine's order; nothing after its "Invalid SQL ..."
// warning.
std::optional<QStringList> SQL_f_SQLite_FetchTables();
std::optional<QStringList> SQL_f_SQLite_FetchAllIndexes();
std::optional<QStringList> SQL_f_SQLite_FetchIndexes(const QString& tableName);
// The table's column names, in order, without reading its rows.
std::optional<QStringList> SQL_f_SQLite_FetchColumns(const QString& tableName);
// Runs one command: 0 run, -1 failed (after its warning with the engine's code and message).
int SQL_f_SQLite_Command(const QString& sql);

} // namespace mCodeBaseSQL_SQLite
