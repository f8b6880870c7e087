#include "core/mCodeBaseSQL_Cache.h"

#include "core/DatabaseKind.h"
#include "core/ErrorReport.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mStoredPasswords.h"
#include "platform/Modals.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThreadPool>

#include <memory>

namespace mCodeBaseSQL_Cache {
namespace {

using platform::SqliteDatabase;
using DatabasePtr = std::unique_ptr<SqliteDatabase>;

enum class Shape { Fetch, Write };

// Work run off the window's thread (the scripts') keeps its warnings and a store found unreachable
// here, and the window's thread gives them once the work has ended.
struct Deferred {
    QStringList warnings;
    bool unreachable = false;
};
thread_local Deferred* tDeferred = nullptr;

void warn(const QString& text) {
    if (tDeferred)
        tDeferred->warnings << text;
    else
        mCodebaseStd::sDisplayWarningMessage(text);
}

QString codeAndMessage(const SqliteDatabase& db) {
    return mCodebaseStd::EndOfLine + ErrorReport::fCodeAndMessage(db.errorCode(), db.errorMessage());
}

constexpr int kScriptsBusyWaitMs = 10000;
constexpr int kWindowBusyWaitMs = 200;

// Opens the store for one operation with automatic commit off; warns with the operation's number
// and returns nullptr when it cannot.
DatabasePtr connectForOperation(int number, Shape shape) {
    auto db = std::make_unique<SqliteDatabase>(mCodeBaseRdb_Cache::fCacheFilePath());
    // The scripts' thread and the window's share the store: each waits for the other's lock rather
    // than fail at once, the window's thread only as long as a read of the names or of a window's
    // row takes.
    db->setBusyTimeout(tDeferred ? kScriptsBusyWaitMs : kWindowBusyWaitMs);
    if (!db->connect()) {
        const QString report = codeAndMessage(*db);
        if (shape == Shape::Write)
            db->rollback();
        if (tDeferred)
            tDeferred->unreachable = true;
        else
            mCodeBaseRdb_Cache::SETpDBCacheConnectStatus(false);
        warn("Warning:  Could Not Connect to Local Cache (" + QString::number(number) + ") ..." + report);
        return nullptr;
    }
    db->setAutoCommit(false);
    return db;
}

// Every operation's message name begins "SQL_f_Cache_", the placement routines named SQL_s_ too.
void warnInvalidSql(const char* messageName) {
    warn(mCodebaseStd::kInvalidSql + mCodebaseStd::EndOfLine + messageName);
}

// A write that failed is undone and reported, so the store keeps what it held.
void warnWriteFailed(SqliteDatabase& db, int number) {
    const QString report = codeAndMessage(db);
    db.rollback();
    warn("Warning:  Could Not Write to Local Cache (" + QString::number(number) + ") ..." + report);
}

RecordSetPtr fetch(int number, const char* messageName, const QString& sql, const QVariantList& binds = {}) {
    auto db = connectForOperation(number, Shape::Fetch);
    if (!db)
        return nullptr;
    auto rs = db->select(sql, binds);
    if (!rs) {
        warnInvalidSql(messageName);
        return nullptr;
    }
    if (rs->recordCount() == 0)
        return nullptr;
    return rs;
}

// True when the delete was committed.
bool remove(int number, const QString& sql, const QVariantList& binds) {
    auto db = connectForOperation(number, Shape::Write);
    if (!db)
        return false;
    if (!db->execute(sql, binds) || !db->commit()) {
        warnWriteFailed(*db, number);
        return false;
    }
    return true;
}

struct Table {
    const char* name;
    const char* keyColumn;
};

// Updates the first row of the key, or inserts one when the key has none. columns/values are the
// non-key columns.
bool upsert(int number, const char* messageName, const Table& table, const QString& key,
            const QStringList& columns, const QVariantList& values) {
    auto db = connectForOperation(number, Shape::Write);
    if (!db)
        return false;
    const QString tableName = QString::fromLatin1(table.name);
    const QString keyColumn = QString::fromLatin1(table.keyColumn);
    auto existing = db->select(
        "SELECT rowid FROM " + tableName + " WHERE " + keyColumn + " = ? ORDER BY rowid LIMIT 1", {key});
    if (!existing) {
        warnInvalidSql(messageName);
        return false;
    }
    bool ok;
    if (existing->recordCount() > 0) {
        QStringList assignments;
        for (const QString& c : columns)
            assignments << c + " = ?";
        QVariantList binds = values;
        binds << existing->idxField(1);
        ok =
            db->execute("UPDATE " + tableName + " SET " + assignments.join(", ") + " WHERE rowid = ?", binds);
    } else {
        ok = db->insertRecord(tableName, QStringList{keyColumn} + columns, QVariantList{key} + values);
    }
    if (!ok || !db->commit()) {
        warnWriteFailed(*db, number);
        return false;
    }
    return true;
}

const Table kWindows{"csh_win_main", "win_name"};
const Table kServers{"csh_set_main", "set_name"};
const Table kScripts{"csh_sql_main", "sql_name"};

// Position of set_password in the server fetches; its value comes from the keyring.
constexpr int kPasswordField = 7;

// A password found in the store's column (put there by other means) goes to the keyring, and the
// column is blanked once the keyring holds it. The row keeps showing the password either way.
void movePasswordToKeyring(const QString& name, const QString& password) {
    mStoredPasswords::sTakeFromStore(name, password, [name, password] {
        auto db = connectForOperation(8, Shape::Write);
        if (!db)
            return;
        if (!db->execute("UPDATE csh_set_main SET set_password = '' WHERE set_name = ? AND set_password = ?",
                         {name, password}) ||
            !db->commit())
            warnWriteFailed(*db, 8);
    });
}

// The password still kept in the store's column for the server: one the keyring has not taken yet.
// Read without a word when the store cannot be read: the write that follows says why.
QString passwordInColumn(const QString& name) {
    SqliteDatabase db(mCodeBaseRdb_Cache::fCacheFilePath());
    if (!db.connect())
        return {};
    const auto rs =
        db.select("SELECT set_password FROM csh_set_main WHERE set_name = ? ORDER BY rowid LIMIT 1", {name});
    return rs && rs->recordCount() > 0 ? rs->idxText(1) : QString();
}

// A SQLite server is a file: its connect needs no password, so none is read for it.
bool fUsesPassword(const QString& serverType) {
    return !DatabaseKinds::fIs(serverType, DatabaseKind::SQLite);
}

// Every fetch of servers moves passwords out of the column.
void takePasswords(platform::RecordSet& rs) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString inStore = rs.idxText(kPasswordField);
        if (!inStore.isEmpty())
            movePasswordToKeyring(rs.idxText(1), inStore);
    }
    rs.moveFirst();
}

void moveTo(platform::RecordSet& rs, int row) {
    rs.moveFirst();
    for (int i = 0; i < row; ++i)
        rs.moveNext();
}

// Reads the password of each row in `rows` from `next` on, one after the other, each going on from
// the keyring's answer to the one before.
void readFrom(std::shared_ptr<RecordSetPtr> servers, QList<int> rows, qsizetype next, WithRecord then) {
    if (next == rows.size()) {
        (*servers)->moveFirst();
        then(std::move(*servers));
        return;
    }
    moveTo(**servers, rows[next]);
    mStoredPasswords::sLoad((*servers)->idxText(1), [servers, rows, next, then](const QString& password) {
        moveTo(**servers, rows[next]);
        (*servers)->setIdxField(kPasswordField, password);
        readFrom(servers, rows, next + 1, then);
    });
}

} // namespace

void SQL_s_Cache_FetchWindowPosition(const QString& windowKey) {
    auto db = connectForOperation(4, Shape::Fetch);
    if (!db)
        return;
    auto rs = db->select("SELECT * FROM csh_win_main WHERE win_name = ?", {windowKey});
    if (!rs) {
        warnInvalidSql("SQL_f_Cache_FetchWindowPosition");
        return;
    }
    if (rs->recordCount() > 0) {
        mCodeBaseGlv::SETpWinHeight(rs->field("win_Height").toInt());
        mCodeBaseGlv::SETpWinWidth(rs->field("win_Width").toInt());
        mCodeBaseGlv::SETpWinLeft(rs->field("win_Left").toInt());
        mCodeBaseGlv::SETpWinTop(rs->field("win_Top").toInt());
        mCodeBaseGlv::SETpWinTransp(rs->field("win_Transp").toInt());
    } else {
        // Nothing stored: the values of a window never placed, not those an earlier fetch left for
        // another window.
        mCodeBaseGlv::SETpWinHeight(0);
        mCodeBaseGlv::SETpWinWidth(0);
        mCodeBaseGlv::SETpWinLeft(0);
        mCodeBaseGlv::SETpWinTop(0);
        mCodeBaseGlv::SETpWinTransp(100);
    }
    if (mCodeBaseGlv::GETpWinLeft() == 0)
        mCodeBaseGlv::SETpWinLeft(100);
    if (mCodeBaseGlv::GETpWinTop() == 0)
        mCodeBaseGlv::SETpWinTop(140);
}

void SQL_s_Cache_DeleteWindowRecord(const QString& windowKey) {
    if (windowKey.compare("Blank", Qt::CaseInsensitive) == 0)
        remove(5, "DELETE FROM csh_win_main WHERE win_name='' ", {});
    else
        remove(5, "DELETE FROM csh_win_main WHERE win_name = ?", {windowKey});
}

void SQL_s_Cache_UpdateWindowPosition(const QString& windowKey, const StoredPlacement& placement) {
    upsert(6, "SQL_f_Cache_UpdateWindowPosition", kWindows, windowKey,
           {"win_height", "win_width", "win_left", "win_top", "win_transp"},
           {placement.height, placement.width, placement.left, placement.top, placement.transparency});
}

RecordSetPtr SQL_f_Cache_FetchAllWindowSettings() {
    auto db = connectForOperation(7, Shape::Fetch);
    if (!db)
        return nullptr;
    SQL_s_Cache_DeleteWindowRecord("Blank");
    auto rs =
        db->select("SELECT win_name,win_height,win_width,win_left,win_top,win_transp FROM csh_win_main");
    if (!rs) {
        warnInvalidSql("SQL_f_Cache_FetchAllWindowSettings");
        return nullptr;
    }
    return rs->recordCount() > 0 ? std::move(rs) : nullptr;
}

void SQL_s_Cache_UpdateSettingsRecord(const StoredServer& server, bool keepStoredPassword) {
    const ServerLogon& logon = server.logon;
    // The password goes to the keyring; the store's column stays empty. But a password the column
    // still keeps is the only copy there is until the keyring has taken it: the column keeps the
    // password written, which goes to the keyring from there (an empty one is the user's choice).
    const bool keptInColumn = !logon.password.isEmpty() && !passwordInColumn(server.name).isEmpty();
    if (!upsert(8, "SQL_f_Cache_UpdateSettingsRecord", kServers, server.name,
                {"set_type", "set_host", "set_port", "set_dbname", "set_username", "set_password"},
                {server.type, logon.host, logon.port, logon.database, logon.user,
                 keptInColumn ? logon.password : QString("")}))
        return;
    if (keptInColumn)
        movePasswordToKeyring(server.name, logon.password);
    else if (!keepStoredPassword)
        mStoredPasswords::sStore(server.name, logon.password);
}

// The lists show no password, so none is read from the keyring here: only a record fetched by its
// name, to be loaded, is given its password, by SQL_s_Cache_ReadPasswords.
RecordSetPtr SQL_f_Cache_FetchAllSettingsRecords() {
    auto rs =
        fetch(9, "SQL_f_Cache_FetchAllSettingsRecords",
              "SELECT set_name, set_type, set_host, set_port, set_dbname, set_username, set_password FROM "
              "csh_set_main ORDER BY set_name");
    if (rs)
        takePasswords(*rs);
    return rs;
}

RecordSetPtr SQL_f_Cache_FetchSettingsRecord(const QString& name) {
    auto rs =
        fetch(10, "SQL_f_Cache_FetchSettingsRecord", "SELECT * FROM csh_set_main WHERE set_name = ?", {name});
    if (rs)
        takePasswords(*rs);
    return rs;
}

// Only the rows whose column was empty and whose server uses a password are read.
void SQL_s_Cache_ReadPasswords(RecordSetPtr servers, WithRecord then) {
    if (!servers) {
        then(nullptr);
        return;
    }
    QList<int> rows;
    int row = 0;
    for (servers->moveFirst(); !servers->eof(); servers->moveNext(), ++row)
        if (servers->idxText(kPasswordField).isEmpty() && fUsesPassword(servers->idxText(2)))
            rows << row;
    readFrom(std::make_shared<RecordSetPtr>(std::move(servers)), rows, 0, std::move(then));
}

void SQL_s_Cache_FetchSettingsRecord(const QString& name, WithRecord then) {
    SQL_s_Cache_ReadPasswords(SQL_f_Cache_FetchSettingsRecord(name), std::move(then));
}

void SQL_s_Cache_DeleteSettingsRecord(const QString& name) {
    // A refused delete keeps the server, so it keeps its password too.
    if (remove(11, "DELETE FROM csh_set_main WHERE set_name = ?", {name}))
        mStoredPasswords::sForget(name);
}

// The lists show names only: every script's text read to show its name held the window for seconds
// once a script of megabytes was stored.
RecordSetPtr SQL_f_Cache_FetchAllScriptRecords() {
    return fetch(12, "SQL_f_Cache_FetchAllScriptRecords",
                 "SELECT sql_name FROM csh_sql_main ORDER BY sql_name");
}

void SQL_s_Cache_DeleteScriptsRecord(const QString& name) {
    remove(14, "DELETE FROM csh_sql_main WHERE sql_name = ?", {name});
}

void SQL_s_Cache_UpdateScriptsRecord(const QString& name, const QString& script) {
    upsert(15, "SQL_f_Cache_UpdateScriptsRecord", kScripts, name, {"sql_script"}, {script});
}

RecordSetPtr SQL_f_Cache_FetchScriptsRecord(const QString& name) {
    return fetch(16, "SQL_f_Cache_FetchScriptsRecord", "SELECT * FROM csh_sql_main WHERE sql_name = ?",
                 {name});
}

// One thread, so that the scripts' work keeps its order; a child of the application, whose end waits
// for a write under way rather than cutting it.
void SQL_s_Cache_ScriptsWork(std::function<void()> work, std::function<void()> then) {
    static QPointer<QThreadPool> thread;
    if (!thread) {
        thread = new QThreadPool(QCoreApplication::instance());
        thread->setMaxThreadCount(1);
    }
    thread->start([work = std::move(work), then = std::move(then)] {
        auto deferred = std::make_shared<Deferred>();
        tDeferred = deferred.get();
        work();
        tDeferred = nullptr;
        // Its warnings, and what follows, never show over a dialog on screen: they wait for its end.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [deferred, then] {
                if (deferred->unreachable)
                    mCodeBaseRdb_Cache::SETpDBCacheConnectStatus(false);
                platform::sWhenNoModal([deferred, then] {
                    for (const QString& warning : deferred->warnings)
                        mCodebaseStd::sDisplayWarningMessage(warning);
                    if (then)
                        then();
                });
            },
            Qt::QueuedConnection);
    });
}

void SQL_s_Cache_FetchScriptNames(std::function<void(RecordSetPtr)> then) {
    auto names = std::make_shared<RecordSetPtr>();
    SQL_s_Cache_ScriptsWork([names] { *names = SQL_f_Cache_FetchAllScriptRecords(); },
                            [names, then = std::move(then)] { then(std::move(*names)); });
}

} // namespace mCodeBaseSQL_Cache
