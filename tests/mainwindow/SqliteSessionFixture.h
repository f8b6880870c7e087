#pragma once

// What the tests of the SQLite session share: a temporary database file with a small schema, the
// main window on the SQLite overview, and readers of the grid, the lists and the SQL history.
#include "MainControls.h"
#include "TestSupport.h"

#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "windows/wSQLHistory.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace sqlitetest {

inline const char* const kSchema[] = {
    "CREATE TABLE t (id INTEGER, name TEXT, note TEXT)",
    "CREATE INDEX t_name ON t (name)",
    "CREATE TABLE \"O'Brien's\" (\"select\" INTEGER, x TEXT)",
    "CREATE INDEX obi ON \"O'Brien's\" (x)",
    "INSERT INTO t VALUES (1, 'one', NULL), (2, 'two', 'a;b'), (3, 'Größe', '<b>x</b>')",
};

struct SqliteFixture {
    testsupport::Sandbox box;
    QPointer<wMain> w;
    QString file;
    explicit SqliteFixture(bool withSchema = true) {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        file = box.dataFile("user.db");
        platform::SqliteDatabase db(file);
        db.createDatabaseFile();
        if (withSchema)
            for (const char* statement : kSchema)
                db.execute(QString::fromUtf8(statement));
        w = wMain::instance();
        w->sListSelected("SQLite", "Database Overview", 1);
        box.dialogs.clear();
    }
    ~SqliteFixture() {
        mCodeBaseRdb_SQLite::sReset();
        delete w.data();
        delete wSQLHistory::existing();
    }
    void connectTo(const QString& path) {
        ui(w).edtIPAddress()->setText(path);
        mCodeBaseStd_SQLite::sConnect();
        testsupport::waitForWork();
    }
    void runQuery(const QString& text) {
        w->sListSelected("SQLite", "Query the Database", 1);
        ui(w).edtQuery()->setPlainText(text);
        testsupport::press(ui(w).pilExecute());
        testsupport::waitForWork();
    }
    QStringList history() const {
        wSQLHistory* drawer = wSQLHistory::existing();
        return drawer ? drawer->texts() : QStringList();
    }
};

// Every row of a list, its cells joined by "|".
inline QStringList rowsOf(const platform::ListBox* list) {
    QStringList rows;
    for (int r = 0; r < list->ListCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < list->ColumnCount(); ++c)
            cells << list->Cell(r, c);
        rows << cells.join('|');
    }
    return rows;
}

// The engine's code and message for a statement it refuses, asked of the engine itself.
inline QString refusalOf(const QString& file, const QString& sql) {
    platform::SqliteDatabase db(file);
    db.connect();
    db.execute(sql);
    return "Code: " + QString::number(db.errorCode()) + "\nMessage: " + db.errorMessage();
}

} // namespace sqlitetest
