#pragma once

#include "mainwindow/SessionTask.h"

#include <QString>

// The SQLite flows that drive the main window: connect, the catalogue lists, and the execution of
// queries and scripts. The database work of each runs on the session's thread; none starts while
// other work runs.
namespace mCodeBaseStd_SQLite {

void sConnect();
void sDisplayTables();
void sDisplayAllIndexes();
void sDisplayIndexes(const QString& tableName);
void sDisplayColumns(const QString& tableName);
// A table chosen in the overview: its columns, then its indexes.
void sDisplayColumnsAndIndexes(const QString& tableName);
void sExecute0Controller();
void sExecute1Script(const SessionTask::Guard& guard, const QString& statement);
void sExecute2Query(const SessionTask::Guard& guard, const QString& statement);

} // namespace mCodeBaseStd_SQLite
