#pragma once

#include "mainwindow/SessionTask.h"
#include "sessions/mCodeBaseSQL_Oracle.h"

#include <QString>

namespace platform {
class ListBox;
}

// The Oracle flows that drive the main window: connect, the catalogue lists, object details and the
// execution of queries, scripts, LOB reads and explain plans.
namespace mCodeBaseStd_Oracle {

void sConnect();
// How long a connect waits for the server's answer before it gives up (20 s; tests set less).
void SETpConnectTimeoutMs(int milliseconds);

// The version banner and the object lists; fetchChoice 0 the user's own objects, 1 all the user
// may see, each name with its owner beside it. Each does nothing while no session is open.
void sDisplayVersion();
void sDisplayTables(int fetchChoice);
void sDisplayViews(int fetchChoice);
void sDisplaySequences(int fetchChoice);
void sDisplayTriggers(int fetchChoice);
// A table's columns and indexes. Without an open session the list is emptied and the user told.
void sDisplayColumns(const QString& tableName, const QString& owner);
void sDisplayIndexes(const QString& tableName, const QString& owner);
// A table chosen in the list: its columns, then its indexes (not after the columns found the
// connection lost).
void sDisplayColumnsAndIndexes(const QString& tableName, const QString& owner);
// The version banner and every object list, one after the other (the "User" and "All" choice).
void sDisplayCatalogue(int fetchChoice);

// The fetch choice the main window shows: 1 when "All" is set, else 0.
int fFetchChoice();
// The owner an object list shows for its selected row; empty when the list shows the user's own
// objects (names only).
QString fListedOwner(const platform::ListBox* list);

// An object's dictionary rows and its DDL, shown in the detail window. The owner as the lists give
// it: empty for the session's own objects.
void sFetchTableDataAndMetaData(const QString& name, const QString& owner);
void sFetchSequenceDataAndMetaData(const QString& name, const QString& owner);
void sFetchIndexDataAndMetaData(const QString& name, const QString& owner);
void sFetchViewDataAndMetaData(const QString& name, const QString& owner);
void sFetchTriggerDataAndMetaData(const QString& name, const QString& owner);
void sFetchColumnData(const mCodeBaseSQL_Oracle::ColumnOfTable& column);

void sExecute0Controller(bool explain);
void sExecute1Script(const SessionTask::Guard& guard, const QString& statement);
void sExecute2Query(const SessionTask::Guard& guard, const QString& statement);
void sExecute3Lob(const SessionTask::Guard& guard, const QString& statement);
void sExecute4Explain(const SessionTask::Guard& guard, const QString& statement);

extern const QString kLobNull; // the grid's row for a LOB that is NULL

} // namespace mCodeBaseStd_Oracle
