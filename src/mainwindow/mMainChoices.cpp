/*
 * Prepares the main window for the task chosen by a sidebar caption. For the Overview task it
 * shows the database's page, sets the status line and puts headings on that database's catalogue
 * lists; for the Query task it shows the Query tab and page, refills the scripts popup, repaints
 * and sets the status line. Both entry points return at once when `how` is 2.
 */
#include "mainwindow/mMainChoices.h"

#include "mainwindow/SidebarTasks.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"

namespace mMainChoices {
namespace {

const QString kTablesHeading = QStringLiteral("Tables");

void showPage(wMain* w, DatabaseKind kind, SidebarTask task) {
    w->showPage(SidebarTasks::fPage(kind, task));
}

// Shared by both databases' Query task, so the two differ only in page and status text.
void prepareQuery(wMain* w, DatabaseKind kind, const QString& status) {
    w->showQueryTab(QueryTab::Query);
    showPage(w, kind, SidebarTask::Query);
    w->sPopulateScriptsPopup();
    w->update();
    w->showStatus(status);
}

void setHeading(wMain* w, CatalogueList list, int column, const QString& heading) {
    w->catalogueList(list)->setHeading(column, heading);
}

} // namespace

void sOracleNew(const QString& caption, int how) {
    // Returns before the window is fetched, so this call leaves the window untouched.
    if (how == 2)
        return;
    wMain* w = wMain::instance();
    const std::optional<SidebarTask> task = SidebarTasks::fFromCaption(caption);
    // A caption that names no task gives an empty optional, which equals neither task, so nothing
    // changes.
    if (task == SidebarTask::Overview) {
        showPage(w, DatabaseKind::Oracle, SidebarTask::Overview);
        w->showStatus(QStringLiteral("View Tables / Columns / Indexes /Views Triggers and Sequences ..."));
        setHeading(w, CatalogueList::Tables, 0, kTablesHeading);
        setHeading(w, CatalogueList::Columns, -1, QStringLiteral("Column Name\tDType\tPrec\tScale\tNulls"));
        setHeading(w, CatalogueList::Views, 0, QStringLiteral("Views"));
        setHeading(w, CatalogueList::Sequences, 0, QStringLiteral("Sequences"));
        setHeading(w, CatalogueList::Triggers, 0, QStringLiteral("Triggers"));
        setHeading(w, CatalogueList::Indexes, -1, QStringLiteral("Index Name\tIType\tUnique"));
    } else if (task == SidebarTask::Query) {
        prepareQuery(w, DatabaseKind::Oracle, QStringLiteral("Interact with Oracle via SQL ..."));
    }
}

void sSQLite(const QString& caption, int how) {
    if (how == 2)
        return;
    wMain* w = wMain::instance();
    const std::optional<SidebarTask> task = SidebarTasks::fFromCaption(caption);
    // Only the three SQLite lists get headings here, against six for Oracle.
    if (task == SidebarTask::Overview) {
        showPage(w, DatabaseKind::SQLite, SidebarTask::Overview);
        w->showStatus(QStringLiteral("View Tables / Columns / Indexes for SQLite Database ..."));
        setHeading(w, CatalogueList::SQLiteTables, 0, kTablesHeading);
        setHeading(w, CatalogueList::SQLiteColumns, 0, QStringLiteral("Columns"));
        setHeading(w, CatalogueList::SQLiteIndexes, 0, QStringLiteral("Indexes"));
    } else if (task == SidebarTask::Query) {
        prepareQuery(w, DatabaseKind::SQLite, QStringLiteral("Interact with SQLite via SQL ..."));
    }
}

} // namespace mMainChoices
