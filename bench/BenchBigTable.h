#pragma once

// The large SQLite table the benchmarks fill the results grid from: five columns whose texts hold
// commas, quotes, non-ASCII letters and NULLs, so that nothing is measured on easy data alone.

#include "platform/SqliteDatabase.h"

#include <QString>
#include <QVariant>

namespace bench {

inline const QString kBigQuery = QStringLiteral("SELECT id, name, amount, code, note FROM big");

// Every other name is non-ASCII; codes hold a comma, which CSV must quote; notes hold a comma, or
// quotes, which CSV must double, or nothing at all (NULL).
inline void makeBigDatabase(const QString& path, int rows) {
    platform::SqliteDatabase db(path);
    db.createDatabaseFile();
    db.execute("CREATE TABLE big (id INTEGER, name TEXT, amount REAL, code TEXT, note TEXT)");
    db.setAutoCommit(false);
    for (int i = 0; i < rows; ++i) {
        const QString name =
            (i % 2) ? QString::fromUtf8("Zoë Ångström %1").arg(i) : QString("name %1").arg(i);
        const QVariant note = (i % 7 == 0)   ? QVariant()
                              : (i % 2 == 0) ? QVariant(QString("note, number %1").arg(i))
                                             : QVariant(QString("say \"%1\" twice").arg(i));
        db.execute("INSERT INTO big VALUES (?, ?, ?, ?, ?)",
                   {i, name, i * 1.25, QString("C%1,%2").arg(i % 9973).arg(i % 7), note});
    }
    db.commit();
}

} // namespace bench
