#pragma once

#include <QList>
#include <QString>

#include <optional>

// The database kinds the sidebar offers sessions for. Their captions are also the text the stored
// servers file keeps as a server's type: they never change.
enum class DatabaseKind { Oracle, SQLite };

namespace DatabaseKinds {

// Every kind, in the sidebar's order.
QList<DatabaseKind> fAll();
// "Oracle 9i/10g/11g", "SQLite"
QString fCaption(DatabaseKind kind);
// The kind a caption or stored type names, whatever its case; none for another type.
std::optional<DatabaseKind> fFromCaption(const QString& caption);
// The caption names that kind, whatever its case.
bool fIs(const QString& caption, DatabaseKind kind);

} // namespace DatabaseKinds
