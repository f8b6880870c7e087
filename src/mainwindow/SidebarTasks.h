#pragma once

#include "core/DatabaseKind.h"

#include <QList>
#include <QString>

#include <optional>

// The main window's pages, by their index in its page panel; the panel's page 2 is never shown.
enum class MainPage { OracleOverview = 0, Query = 1, SQLiteOverview = 3 };
// The page panel's number of pages.
inline constexpr int kMainPageCount = 4;

// The tasks the sidebar offers under each database kind.
enum class SidebarTask { Overview, Query };

namespace SidebarTasks {

// Every task, in the sidebar's order.
QList<SidebarTask> fAll();
// "Database Overview", "Query the Database"
QString fCaption(SidebarTask task);
// The task a sidebar caption names, whatever its case; none for another caption.
std::optional<SidebarTask> fFromCaption(const QString& caption);
// The page that shows the task for that kind.
MainPage fPage(DatabaseKind kind, SidebarTask task);

} // namespace SidebarTasks
