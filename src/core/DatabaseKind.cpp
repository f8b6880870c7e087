/*
 * Kinds and captions come from the one table kKinds, whose order is fAll's order; each lookup
 * walks it from the start.
 */
#include "core/DatabaseKind.h"

namespace DatabaseKinds {
namespace {

struct Entry {
    DatabaseKind kind;
    const char* caption;
};

constexpr Entry kKinds[] = {
    {DatabaseKind::Oracle, "Oracle 9i/10g/11g"},
    {DatabaseKind::SQLite, "SQLite"},
};

} // namespace

QList<DatabaseKind> fAll() {
    QList<DatabaseKind> kinds;
    for (const Entry& entry : kKinds)
        kinds << entry.kind;
    return kinds;
}

QString fCaption(DatabaseKind kind) {
    for (const Entry& entry : kKinds)
        if (entry.kind == kind)
            return QString::fromLatin1(entry.caption);
    // A kind without an entry in the table has an empty caption.
    return QString();
}

std::optional<DatabaseKind> fFromCaption(const QString& caption) {
    for (const Entry& entry : kKinds)
        if (caption.compare(QLatin1String(entry.caption), Qt::CaseInsensitive) == 0)
            return entry.kind;
    return std::nullopt;
}

bool fIs(const QString& caption, DatabaseKind kind) {
    return fFromCaption(caption) == kind;
}

} // namespace DatabaseKinds
