#pragma once

#include <QString>

// The Oracle flows that drive the main window: connect, the catalogue lists, object details and the
// execution of queries, scripts, LOB reads and explain plans.
namespace mCodeBaseStd_Oracle {

void sConnect();

// The version banner and the object lists; fetchChoice 0 the user's own objects, 1 all the user
// may see. Each does nothing while no session is open.
void sDisplayVersion();
void sDisplayTables(int fetchChoice);
void sDisplayViews(int fetchChoice);
void sDisplaySequences(int fetchChoice);
void sDisplayTriggers(int fetchChoice);
// A table's columns and indexes; nothing while no session is open.
void sDisplayColumns(const QString& tableName);
void sDisplayIndexes(const QString& tableName);

// The fetch choice the main window shows: 1 when "All" is set, else 0.
int fFetchChoice();

// An object's dictionary rows and its DDL, shown in the detail window.
void sFetchTableDataAndMetaData(const QString& name);
void sFetchSequenceDataAndMetaData(const QString& name);
void sFetchIndexDataAndMetaData(const QString& name);
void sFetchViewDataAndMetaData(const QString& name);
void sFetchTriggerDataAndMetaData(const QString& name);
void sFetchColumnData(const QString& columnName, const QString& tableName);

void sExecute0Controller(bool explain);
void sExecute1Script(const QString& statement);
void sExecute2Query(const QString& statement);
void sExecute3Lob(const QString& statement);
void sExecute4Explain(const QString& statement);

extern const QString kLobNull; // the grid's row for a LOB that is NULL

} // namespace mCodeBaseStd_Oracle
