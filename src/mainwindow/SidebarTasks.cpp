/*
 * Answers the sidebar's questions from one table of tasks, each giving its caption and the page it
 * shows under Oracle and under SQLite. The table's order is the order fAll returns, and each
 * lookup walks the table.
 */
#include "mainwindow/SidebarTasks.h"

namespace SidebarTasks {
namespace {

struct Entry {
    SidebarTask task;
    const char* caption;
    MainPage oraclePage;
    MainPage sqlitePage;
};

constexpr Entry kTasks[] = {
    {SidebarTask::Overview, "Database Overview", MainPage::OracleOverview, MainPage::SQLiteOverview},
    {SidebarTask::Query, "Query the Database", MainPage::Query, MainPage::Query},
};

const Entry& entryOf(SidebarTask task) {
    for (const Entry& entry : kTasks)
        if (entry.task == task)
            return entry;
    // A task missing from the table falls back to the first entry, the overview.
    return kTasks[0];
}

} // namespace

QList<SidebarTask> fAll() {
    QList<SidebarTask> tasks;
    for (const Entry& entry : kTasks)
        tasks << entry.task;
    return tasks;
}

QString fCaption(SidebarTask task) {
    return QString::fromLatin1(entryOf(task).caption);
}

// Captions match whatever their case, so "query the database" gives SidebarTask::Query; any other
// text gives none.
std::optional<SidebarTask> fFromCaption(const QString& caption) {
    for (const Entry& entry : kTasks)
        if (caption.compare(QLatin1String(entry.caption), Qt::CaseInsensitive) == 0)
            return entry.task;
    return std::nullopt;
}

MainPage fPage(DatabaseKind kind, SidebarTask task) {
    const Entry& entry = entryOf(task);
    // Query maps to MainPage::Query under both kinds; only the overview page differs by kind.
    return kind == DatabaseKind::Oracle ? entry.oraclePage : entry.sqlitePage;
}

} // namespace SidebarTasks
