#pragma once

// What the tests of the SQLite session share: a temporary database file with a small schema, the
// main window on the SQLite overview, and readers of the grid, the lists and the SQL history.
#include "MainControls.h"
#include "StopAndWait.h"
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

// The first column of every row of a query, as another connection reads the file.
inline QStringList firstColumnIn(const QString& file, const QString& sql, const QVariantList& binds = {}) {
    platform::SqliteDatabase db(file);
    if (!db.connect())
        return {"<no connection: " + db.errorMessage() + ">"};
    auto rows = db.select(sql, binds);
    if (!rows)
        return {"<failed: " + db.errorMessage() + ">"};
    QStringList names;
    for (; !rows->eof(); rows->moveNext())
        names << rows->idxText(1);
    return names;
}

inline QStringList sorted(QStringList texts) {
    texts.sort();
    return texts;
}

// Each step of the fixture checks that it did what it stands for, so that a case cannot pass on a
// step that silently did nothing.
struct SqliteFixture {
    // Work stopped here ends when asked, however loaded the machine.
    testsupport::AnsweredStopWait stops;
    testsupport::Sandbox box;
    QPointer<wMain> w;
    QString file;
    explicit SqliteFixture(bool withSchema = true) {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        file = box.dataFile("user.db");
        platform::SqliteDatabase db(file);
        QVERIFY2(db.createDatabaseFile(), qPrintable(db.errorMessage()));
        if (withSchema)
            for (const char* statement : kSchema)
                QVERIFY2(db.execute(QString::fromUtf8(statement)), qPrintable(db.errorMessage()));
        w = wMain::instance();
        QVERIFY(w->sListSelected("SQLite", "Database Overview", 1));
        box.dialogs.clear();
    }
    ~SqliteFixture() {
        mCodeBaseRdb_SQLite::sReset();
        delete w.data();
        delete wSQLHistory::existing();
    }
    // Connect to a path, whatever comes of it.
    void connectTo(const QString& path) {
        ui(w).edtIPAddress()->setText(path);
        mCodeBaseStd_SQLite::sConnect();
        QVERIFY(testsupport::waitForWork());
    }
    // Connect to the fixture's file: the session is open, the lamp shows it, and the overview lists
    // the file's tables and indexes.
    void connect() {
        connectTo(file);
        QVERIFY2(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus(),
                 qPrintable(box.dialogs.messages().join('\n')));
        QVERIFY(!w->lampIsRed());
        QCOMPARE(sorted(rowsOf(ui(w).lstTables2())),
                 sorted(firstColumnIn(file, "SELECT name FROM sqlite_master WHERE type = 'table'")));
        QCOMPARE(sorted(rowsOf(ui(w).lstIndexes2())),
                 sorted(firstColumnIn(file, "SELECT name FROM sqlite_master WHERE type = 'index'")));
    }
    // Runs the text from the query page: whatever its outcome, the execute ran and said so (the
    // page's prompt gave way to the outcome).
    void runQuery(const QString& text) {
        QVERIFY(w->sListSelected("SQLite", "Query the Database", 1));
        const QString prompt = ui(w).sttInfo()->text();
        ui(w).edtQuery()->setPlainText(text);
        testsupport::press(ui(w).pilExecute());
        QVERIFY(testsupport::waitForWork());
        QVERIFY2(ui(w).sttInfo()->text() != prompt, qPrintable(prompt));
    }
    // Chooses a table of the overview: its columns show, as the file has them.
    void chooseTable(int row) {
        const QString table = ui(w).lstTables2()->Cell(row, 0);
        QVERIFY2(!table.isEmpty(), qPrintable(QString::number(row)));
        ui(w).lstTables2()->setListIndex(row);
        QVERIFY(testsupport::waitForWork());
        QCOMPARE(rowsOf(ui(w).lstColumns2()),
                 firstColumnIn(file, "SELECT upper(name) FROM pragma_table_info(?)", {table}));
    }
    QStringList history() const {
        wSQLHistory* drawer = wSQLHistory::existing();
        return drawer ? drawer->texts() : QStringList();
    }
};

// The engine's code and message for a statement it refuses, asked of the engine itself.
inline QString refusalOf(const QString& file, const QString& sql) {
    platform::SqliteDatabase db(file);
    if (!db.connect())
        return "<no connection: " + db.errorMessage() + ">";
    db.execute(sql);
    return "Code: " + QString::number(db.errorCode()) + "\nMessage: " + db.errorMessage();
}

} // namespace sqlitetest
