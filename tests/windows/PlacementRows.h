#pragma once

#include "core/mCodeBaseSQL_Cache.h"

#include <QDebug>
#include <QString>
#include <QtGlobal>

#include <optional>

// How a failed comparison shows a placement.
inline QDebug operator<<(QDebug debug, const StoredPlacement& row) {
    QDebugStateSaver saver(debug);
    debug.nospace() << "Row(h " << row.height << ", w " << row.width << ", left " << row.left << ", top "
                    << row.top << ", transp " << row.transparency << ")";
    return debug;
}

// Reads and writes window placement rows of the local store as the windows' tests need them.
namespace placementrows {

using Row = StoredPlacement;

// The row stored under the key, if any.
inline std::optional<Row> stored(const QString& key) {
    auto rows = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllWindowSettings();
    for (; rows && !rows->eof(); rows->moveNext())
        if (rows->idxText(1) == key)
            return Row{rows->idxField(2).toInt(), rows->idxField(3).toInt(), rows->idxField(4).toInt(),
                       rows->idxField(5).toInt(), rows->idxField(6).toInt()};
    return std::nullopt;
}

inline int rowCount() {
    auto rows = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllWindowSettings();
    return rows ? rows->recordCount() : 0;
}

inline void store(const QString& key, const Row& row) {
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition(key, row);
}

} // namespace placementrows
