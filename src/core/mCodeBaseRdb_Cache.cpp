#include "core/mCodeBaseRdb_Cache.h"

#include "core/ErrorReport.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "platform/AppFolders.h"
#include "platform/SqliteDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <optional>

namespace mCodeBaseRdb_Cache {
namespace {
bool pDBCacheConnectStatus = false;

QString codeAndMessage(const platform::SqliteDatabase& db) {
    return mCodebaseStd::EndOfLine + ErrorReport::fCodeAndMessage(db.errorCode(), db.errorMessage());
}

// The statements that make a new store, in the order they run.
const char* const kCreateStatements[] = {
    "CREATE TABLE csh_set_main (set_name VARCHAR(40) NOT NULL, set_type VARCHAR(40) NOT NULL, set_host "
    "VARCHAR(300) NOT NULL, set_port VARCHAR(10), set_dbname VARCHAR(40),set_username VARCHAR(40), "
    "set_password VARCHAR(40), set_notes VARCHAR(500))",
    "CREATE INDEX set_name ON csh_set_main (set_name)",
    "CREATE TABLE csh_sql_main (sql_name VARCHAR(40) NOT NULL, sql_script VARCHAR(4000))",
    "CREATE INDEX sql_name ON csh_sql_main (sql_name)",
    "CREATE TABLE csh_win_main (win_name VARCHAR(20) NOT NULL, win_height INTEGER NOT NULL, win_width "
    "INTEGER NOT NULL,win_left INTEGER NOT NULL, win_top INTEGER NOT NULL, win_transp INTEGER Not Null)",
    "CREATE INDEX win_name ON csh_win_main (win_name)",
};
} // namespace

QString fCacheFilePath() {
    return platform::dataFile(mCodeBaseGlv::GETpLocalCacheFileName());
}

namespace {
const QString kCouldNotCreate = QStringLiteral("Warning:  Could Not Create Local Cache (2) ...");

// The table or index a CREATE statement makes: the word after TABLE or INDEX.
QString createdName(const QString& statement) {
    return statement.section(u' ', 2, 2);
}

// The names of the tables and indexes the store holds, or nothing when its catalogue cannot be
// read (a damaged file, left as it is).
std::optional<QStringList> existingNames(platform::SqliteDatabase& db) {
    auto rows = db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'index')"));
    if (!rows)
        return std::nullopt;
    QStringList names;
    for (; !rows->eof(); rows->moveNext())
        names << rows->idxText(1);
    return names;
}

// A name beside the store's, of this process alone, for a store still being made.
QString draftName(const QString& path) {
    return QStringLiteral("%1.new-%2-%3")
        .arg(path)
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// A new store is made whole under a name of its own and only then given the store's name, which it
// takes only while that name is free. A copy of the program started at the same moment thus never
// sees, locks or removes a half-made store, and neither copy removes the other's: the first whole
// store to be placed is the one both use.
void createNewStore(const QString& path) {
    const QString draft = draftName(path);
    {
        platform::SqliteDatabase db(draft);
        if (!db.createDatabaseFile()) {
            mCodebaseStd::sDisplayWarningMessage(kCouldNotCreate + codeAndMessage(db));
            return;
        }
        // Before anything is written, so that the engine's journal beside it is the owner's too.
        platform::restrictToOwner(draft);
        for (const char* statement : kCreateStatements) {
            if (!db.execute(QString::fromLatin1(statement))) {
                mCodebaseStd::sDisplayWarningMessage(kCouldNotCreate + codeAndMessage(db));
                db.close();
                QFile::remove(draft);
                return;
            }
        }
    }
    QString reason;
    const platform::Placed placed = platform::placeUnlessTaken(draft, path, &reason);
    if (placed == platform::Placed::Moved)
        return;
    QFile::remove(draft);
    if (placed == platform::Placed::Failed)
        mCodebaseStd::sDisplayWarningMessage(kCouldNotCreate + mCodebaseStd::EndOfLine +
                                             ErrorReport::kMessageLine + reason);
}

// An existing store gets the tables and indexes it lacks (an empty file, one whose tables were
// dropped); what it holds is left as it is.
void completeExistingStore(const QString& path) {
    platform::SqliteDatabase db(path);
    if (!db.connect())
        return; // the connection test reports it
    const auto names = existingNames(db);
    if (!names)
        return;
    for (const char* statement : kCreateStatements) {
        const QString sql = QString::fromLatin1(statement);
        if (names->contains(createdName(sql), Qt::CaseInsensitive))
            continue;
        if (!db.execute(sql)) {
            mCodebaseStd::sDisplayWarningMessage(kCouldNotCreate + codeAndMessage(db));
            return;
        }
    }
}
} // namespace

void sRBDB_CreateCacheDatabaseIfNotExist() {
    const QString path = fCacheFilePath();
    if (QFileInfo::exists(path))
        completeExistingStore(path);
    else
        createNewStore(path);
}

bool fRBDB_ConnectToLocalCache() {
    platform::SqliteDatabase db(fCacheFilePath());
    if (db.connect()) {
        pDBCacheConnectStatus = true;
        return true;
    }
    pDBCacheConnectStatus = false;
    mCodebaseStd::sDisplayWarningMessage("Warning:  Could Not Connect to Local Cache (3) ..." +
                                         codeAndMessage(db));
    return false;
}

bool GETpDBCacheConnectStatus() {
    return pDBCacheConnectStatus;
}

void SETpDBCacheConnectStatus(bool value) {
    pDBCacheConnectStatus = value;
}

} // namespace mCodeBaseRdb_Cache
