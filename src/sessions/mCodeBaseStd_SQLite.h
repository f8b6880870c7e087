#pragma once

#include <QString>

// The SQLite flows that drive the main window: connect, the catalogue lists, and the execution of
// queries and scripts.
namespace mCodeBaseStd_SQLite {

void sConnect();
void sDisplayTables();
void sDisplayAllIndexes();
void sDisplayIndexes(const QString& tableName);
void sDisplayColumns(const QString& tableName);

void sExecute0Controller();
void sExecute1Script(const QString& statement);
void sExecute2Query(const QString& statement);

} // namespace mCodeBaseStd_SQLite
