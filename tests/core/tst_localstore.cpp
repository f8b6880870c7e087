// The local store: its creation, connection test and the operations on servers, scripts and
// window placements, against temporary store files.
#include "FailingDisk.h"
#include "FakeKeyrings.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "core/mStoredPasswords.h"
#include "platform/AppFolders.h"
#include "platform/Modals.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace mCodeBaseSQL_Cache;

namespace {
// Rows of a query on the store, each row's fields joined by "|".
QStringList storeRows(const testsupport::Sandbox& box, const QString& sql) {
    // Opens a connection of its own on the store file, apart from the program's routines, so the
    // checks see what is really on disk. A failed connection or query comes back as one marker
    // row, so the comparison fails while showing the cause.
    platform::SqliteDatabase db(box.dataFile("Vemo_LocalCache.r10"));
    if (!db.connect())
        return {"<no connection>"};
    auto rs = db.select(sql);
    if (!rs)
        return {"<failed: " + db.errorMessage() + ">"};
    QStringList rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (int i = 1; i <= rs->fieldCount(); ++i)
            fields << (rs->idxField(i).isNull() ? "NULL" : rs->idxText(i));
        rows << fields.join("|");
    }
    return rows;
}

// Flattens a record set from the program's fetch routines. Those routines return a null set when
// nothing matches, and that gives an empty list here.
QStringList readAll(RecordSetPtr rs) {
    QStringList rows;
    if (!rs)
        return rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList fields;
        for (int i = 1; i <= rs->fieldCount(); ++i)
            fields << rs->idxText(i);
        rows << fields.join("|");
    }
    return rows;
}

// A sandbox whose store is already made. Its dialogs are cleared, so a test's message checks count
// only what its own steps produced.
struct Store : testsupport::Sandbox {
    Store() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        dialogs.clear();
    }
};
} // namespace

class TestLocalStore : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void creationMakesExactSchema();
    void existingStoreCompleted_data();
    void existingStoreCompleted();
    void damagedStoreLeftAlone();
    void failedRepairWarnsAndKeepsStore();
    void creationInUnusableFolderWarns();
    void failedCreateStatementWarnsAndLeavesNoStore();
    void copiesStartedTogetherShareOneStore_data();
    void copiesStartedTogetherShareOneStore();
    void connectionTest_data();
    void connectionTest();
    void windowPositionHandOver_data();
    void windowPositionHandOver();
    void windowUpdateKeepsOneRow();
    void blankKeyRows();
    void fetchAllWindowSettingsRemovesEmptyKeys();
    void serverRoundTripKeepsPasswordInKeyring();
    void serverUpdateKeepsNameAndNotes();
    void namesDifferingInCaseAreTwoRows();
    void namesWithQuotesAndOtherLetters_data();
    void namesWithQuotesAndOtherLetters();
    void scriptsRoundTripAndOrder();
    void fetchWithoutMatchIsNilAndSilent();
    void missingTable_data();
    void missingTable();
    void unreachableStoreWarnsWithNumber_data();
    void unreachableStoreWarnsWithNumber();
    void scriptsWorkWaitsForADialogOnScreen();
    void failedWriteIsReportedAndLosesNothing();
    void noKeyringKeepsPasswordForRunAndSaysSoOnce();
    void deleteServerForgetsPassword();
    void onlyAServerFetchedByNameReadsItsPassword();
    void refusedDeleteKeepsPassword();
    void passwordInStoreMovesToKeyring();
    void passwordInStoreStaysWithoutKeyring();
    void passwordInStoreStaysThroughAWrite_data();
    void passwordInStoreStaysThroughAWrite();
    void serverWithoutPasswordNeedsNoKeyring();
    void emptyPasswordRemovesTheEntry();
    void slowKeyringSaysOnlyWhatIsNotKept_data();
    void slowKeyringSaysOnlyWhatIsNotKept();
    void unansweredLoadIsSaid();
    void answerDuringAnotherMessageIsTaken();
    void unansweredLoadIsSaidOnce();
    void passwordsNotStoredAtQuitAreSaid();
};

void TestLocalStore::creationMakesExactSchema() {
    Store box;
    QVERIFY(box.dialogs.entries.isEmpty());
    // The creation text stored in sqlite_master is compared character for character, spacing
    // included, so any edit to a CREATE statement shows up here.
    const QStringList schema = storeRows(box, "SELECT sql FROM sqlite_master ORDER BY rowid");
    const QStringList expected{
        "CREATE TABLE csh_set_main (set_name VARCHAR(40) NOT NULL, set_type VARCHAR(40) NOT NULL, set_host "
        "VARCHAR(300) NOT NULL, set_port VARCHAR(10), set_dbname VARCHAR(40),set_username VARCHAR(40), "
        "set_password VARCHAR(40), set_notes VARCHAR(500))",
        "CREATE INDEX set_name ON csh_set_main (set_name)",
        "CREATE TABLE csh_sql_main (sql_name VARCHAR(40) NOT NULL, sql_script VARCHAR(4000))",
        "CREATE INDEX sql_name ON csh_sql_main (sql_name)",
        "CREATE TABLE csh_win_main (win_name VARCHAR(20) NOT NULL, win_height INTEGER NOT NULL, win_width "
        "INTEGER NOT NULL,win_left INTEGER NOT NULL, win_top INTEGER NOT NULL, win_transp INTEGER Not Null)",
        "CREATE INDEX win_name ON csh_win_main (win_name)"};
    QCOMPARE(schema, expected);
    QCOMPARE(storeRows(box, "SELECT name FROM pragma_table_info('csh_set_main')"),
             QStringList({"set_name", "set_type", "set_host", "set_port", "set_dbname", "set_username",
                          "set_password", "set_notes"}));
    // All six csh_win_main columns have to report NOT NULL, hence six "1" values.
    QCOMPARE(storeRows(box, "SELECT \"notnull\" FROM pragma_table_info('csh_win_main')"),
             QStringList({"1", "1", "1", "1", "1", "1"}));
    QVERIFY(mCodeBaseRdb_Cache::fRBDB_ConnectToLocalCache());
    QVERIFY(mCodeBaseRdb_Cache::GETpDBCacheConnectStatus());
    // In QFileDevice's flags, 0x0077 covers the group and other bits, so the store file has to be
    // open to its owner alone.
    QCOMPARE(QFile::permissions(box.dataFile("Vemo_LocalCache.r10")) & 0x0077, QFileDevice::Permissions());
}

namespace {
// Makes the store file by running the statements on a new database.
void writeStore(const testsupport::Sandbox& box, const QStringList& statements) {
    // QVERIFY inside this void helper returns only from the helper. A failure is recorded, but the
    // calling test goes on running.
    platform::SqliteDatabase db(box.dataFile("Vemo_LocalCache.r10"));
    QVERIFY(db.createDatabaseFile());
    for (const QString& sql : statements)
        QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
}

// The three tables and three indexes a complete store holds. The concurrent-copies test compares
// sqlite_master's count with this list's size, so a new table or index has to be added here too.
const QStringList kStoreObjects{"csh_set_main", "csh_sql_main", "csh_win_main",
                                "set_name",     "sql_name",     "win_name"};
} // namespace

// A store that exists but lacks tables (an empty file, tables dropped) gets what it lacks at start,
// keeping what it holds.
void TestLocalStore::existingStoreCompleted_data() {
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("kept"); // "table|rows" checked afterwards
    // A zero-length file is opened as an empty database and receives every table.
    QTest::newRow("empty file") << QStringList() << QStringList();
    QTest::newRow("no tables of ours")
        << QStringList{"CREATE TABLE notes (n TEXT)", "INSERT INTO notes VALUES ('x')"}
        << QStringList{"notes|1"};
    QTest::newRow("one table dropped")
        << QStringList{"CREATE TABLE csh_sql_main (sql_name VARCHAR(40) NOT NULL, sql_script VARCHAR(4000))",
                       "INSERT INTO csh_sql_main VALUES ('daily', 'SELECT 1')"}
        << QStringList{"csh_sql_main|1"};
}

void TestLocalStore::existingStoreCompleted() {
    QFETCH(QStringList, statements);
    QFETCH(QStringList, kept);
    testsupport::Sandbox box;
    // An empty statement list stands for a zero-length file, written directly because writeStore
    // would create a real database.
    if (statements.isEmpty())
        box.writeDataFile("Vemo_LocalCache.r10", QByteArray());
    else
        writeStore(box, statements);
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    QVERIFY(box.dialogs.entries.isEmpty());
    const QStringList names = storeRows(box, "SELECT name FROM sqlite_master");
    for (const QString& name : kStoreObjects)
        QVERIFY2(names.contains(name), qPrintable(name));
    // Each check is "table|rows". For example, "notes|1" runs SELECT count(*) FROM notes and
    // expects "1", which shows that rows already present were kept.
    for (const QString& check : kept) {
        const QString table = check.section('|', 0, 0);
        QCOMPARE(storeRows(box, "SELECT count(*) FROM " + table), QStringList{check.section('|', 1, 1)});
    }
    QVERIFY(mCodeBaseRdb_Cache::fRBDB_ConnectToLocalCache());
    // A write and a read through the program's own routines, after the completion, prove that the
    // added tables work and stay silent.
    SQL_s_Cache_UpdateScriptsRecord("morning", "SELECT 2");
    QVERIFY(box.dialogs.entries.isEmpty());
    QCOMPARE(readAll(SQL_f_Cache_FetchScriptsRecord("morning")).size(), 1);
}

void TestLocalStore::damagedStoreLeftAlone() {
    testsupport::Sandbox box;
    // 2200 bytes of text that is not a database. Creation has to leave the file byte for byte as
    // it was, not replace it.
    const QByteArray garbage = QByteArray("not a database at all ").repeated(100);
    box.writeDataFile("Vemo_LocalCache.r10", garbage);
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    QFile file(box.dataFile("Vemo_LocalCache.r10"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), garbage);
}

void TestLocalStore::failedRepairWarnsAndKeepsStore() {
    testsupport::Sandbox box;
    // A view holds the first table's name, so creating that table is refused.
    writeStore(box, {"CREATE VIEW csh_set_main AS SELECT 1 AS one"});
    // Exactly one warning, numbered (2), followed by the database's code and message.
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    QCOMPARE(box.dialogs.messages().size(), 1);
    QVERIFY2(
        box.dialogs.messages().first().startsWith("Warning:  Could Not Create Local Cache (2) ...\nCode: "),
        qPrintable(box.dialogs.messages().first()));
    // The store file survives the failed repair.
    QVERIFY(QFile::exists(box.dataFile("Vemo_LocalCache.r10")));
}

void TestLocalStore::creationInUnusableFolderWarns() {
    testsupport::Sandbox box;
    box.writeDataFile("blocker", "x");
    // The data folder is set to a regular file, so no store can be opened inside it. The warning
    // carries code 14 and the heading "WARNING:".
    platform::setDataFolder(box.dataFile("blocker"));
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    QCOMPARE(box.dialogs.messages().size(), 1);
    const QString text = box.dialogs.messages().first();
    QVERIFY2(text.startsWith("Warning:  Could Not Create Local Cache (2) ...\nCode: 14\nMessage: "),
             qPrintable(text));
    QCOMPARE(box.dialogs.entries.first().heading, QString("WARNING:"));
}

void TestLocalStore::failedCreateStatementWarnsAndLeavesNoStore() {
    testsupport::Sandbox box;
    // The disk refuses every write, so the first table is refused.
    testsupport::FailingDisk disk;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    QCOMPARE(box.dialogs.messages().size(), 1);
    const QString text = box.dialogs.messages().first();
    QVERIFY2(QRegularExpression(
                 "^Warning:  Could Not Create Local Cache \\(2\\) \\.\\.\\.\nCode: [1-9][0-9]*\nMessage: .+$")
                 .match(text)
                 .hasMatch(),
             qPrintable(text));
    // The listing includes hidden files, so neither the store nor a leftover file of any name may
    // remain.
    QVERIFY(!QFile::exists(box.dataFile("Vemo_LocalCache.r10")));
    // Nor is the half-made store left under another name.
    QCOMPARE(QDir(box.dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Copies of the program started at the same moment on an empty data folder: each makes the store
// or finds the one another copy made, none shows a message or removes another's store, and one
// whole store of its owner's alone is left. Each round of copies runs on a folder of its own.
void TestLocalStore::copiesStartedTogetherShareOneStore_data() {
    QTest::addColumn<int>("copies");
    QTest::newRow("two copies") << 2;
    QTest::newRow("five copies") << 5;
}

// Eight rounds give a race more chances to show. Each round uses a new temporary folder, which is
// removed when the round's QTemporaryDir goes out of scope.
void TestLocalStore::copiesStartedTogetherShareOneStore() {
    QFETCH(int, copies);
    for (int round = 0; round < 8; ++round) {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        std::vector<std::unique_ptr<QProcess>> started;
        for (int i = 0; i < copies; ++i) {
            started.push_back(std::make_unique<QProcess>());
            // Each copy runs the store maker program named by VEMO_STORE_MAKER, with the round's
            // folder as its one argument.
            started.back()->start(VEMO_STORE_MAKER, {folder.path()});
        }
        // Waits until every copy has printed "ready" and blocks on its input. Only then are they
        // all released, so that they reach the store's creation together.
        for (auto& copy : started)
            while (!copy->canReadLine())
                QVERIFY(copy->waitForReadyRead(60000));
        for (auto& copy : started)
            QCOMPARE(copy->readLine(), QByteArray("ready\n"));
        // Written at once, not as each copy's turn to be waited for comes.
        for (auto& copy : started)
            copy->write("go\n");
        // Confirms that each "go" line reached its copy's pipe before the waits for the copies to
        // finish.
        for (auto& copy : started)
            QVERIFY(copy->waitForBytesWritten(60000));
        for (auto& copy : started) {
            QVERIFY(copy->waitForFinished(60000));
            QCOMPARE(copy->exitCode(), 0);
            // The maker prints each message the program showed, so empty output means no copy
            // showed any.
            QCOMPARE(QString::fromLocal8Bit(copy->readAllStandardOutput()), QString());
        }
        // Exactly one file is left, the store, with no journal or temporary file beside it.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Vemo_LocalCache.r10"});
        const QString store = folder.filePath("Vemo_LocalCache.r10");
        QCOMPARE(QFile::permissions(store) & 0x0077, QFileDevice::Permissions());
        platform::SqliteDatabase db(store);
        QVERIFY(db.connect());
        auto rows = db.select("SELECT count(*) FROM sqlite_master");
        QVERIFY(rows);
        // The object count has to equal kStoreObjects' size, six: every table and index exactly
        // once.
        QCOMPARE(rows->idxText(1), QString::number(kStoreObjects.size()));
    }
}

void TestLocalStore::connectionTest_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expectedStart");
    // 2048 bytes of 'x' are a file that is no database and give code 26. No content means no file
    // is written at all, which gives code 14.
    QTest::newRow("not a database")
        << QByteArray(2048, 'x') << "Warning:  Could Not Connect to Local Cache (3) ...\nCode: 26\nMessage: ";
    QTest::newRow("missing") << QByteArray()
                             << "Warning:  Could Not Connect to Local Cache (3) ...\nCode: 14\nMessage: ";
}

void TestLocalStore::connectionTest() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expectedStart);
    testsupport::Sandbox box;
    if (!content.isEmpty())
        box.writeDataFile("Vemo_LocalCache.r10", content);
    // The connection test fails, clears the connect status and shows one warning numbered (3).
    QVERIFY(!mCodeBaseRdb_Cache::fRBDB_ConnectToLocalCache());
    QVERIFY(!mCodeBaseRdb_Cache::GETpDBCacheConnectStatus());
    QCOMPARE(box.dialogs.messages().size(), 1);
    QVERIFY2(box.dialogs.messages().first().startsWith(expectedStart),
             qPrintable(box.dialogs.messages().first()));
    // Nothing was created in place of a missing store.
    QCOMPARE(QFile::exists(box.dataFile("Vemo_LocalCache.r10")), !content.isEmpty());
}

void TestLocalStore::windowPositionHandOver_data() {
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QList<int>>("row");    // height, width, left, top, transparency
    QTest::addColumn<QList<int>>("before"); // hand-over values before the fetch
    QTest::addColumn<QList<int>>("after");
    // With a stored row, the fetch hands over all five values as stored, overwriting whatever was
    // there before.
    QTest::newRow("row as stored") << true << QList<int>{300, 400, 10, 20, 80} << QList<int>{0, 0, 0, 0, 0}
                                   << QList<int>{300, 400, 10, 20, 80};
    // A stored left and top of zero are handed over as 100 and 140, while the zero transparency
    // stays 0: {300,400,0,0,0} becomes {300,400,100,140,0}.
    QTest::newRow("zero left and top") << true << QList<int>{300, 400, 0, 0, 0} << QList<int>{1, 1, 1, 1, 1}
                                       << QList<int>{300, 400, 100, 140, 0};
    // Without a row, the hand-over is height 0, width 0, left 100, top 140 and transparency 100,
    // whatever values were set before.
    QTest::newRow("no row, zeros") << false << QList<int>{} << QList<int>{0, 0, 0, 0, 0}
                                   << QList<int>{0, 0, 100, 140, 100};
    // What an earlier fetch left for another window is not handed over.
    QTest::newRow("no row after another window's")
        << false << QList<int>{} << QList<int>{700, 900, 300, 200, 40} << QList<int>{0, 0, 100, 140, 100};
}

void TestLocalStore::windowPositionHandOver() {
    QFETCH(bool, stored);
    QFETCH(QList<int>, row);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    Store box;
    if (stored)
        SQL_s_Cache_UpdateWindowPosition("wHelp", {row[0], row[1], row[2], row[3], row[4]});
    mCodeBaseGlv::SETpWinHeight(before[0]);
    mCodeBaseGlv::SETpWinWidth(before[1]);
    mCodeBaseGlv::SETpWinLeft(before[2]);
    mCodeBaseGlv::SETpWinTop(before[3]);
    mCodeBaseGlv::SETpWinTransp(before[4]);
    // The fetch writes its result into the mCodeBaseGlv values, which are read back below in the
    // same order as the row.
    SQL_s_Cache_FetchWindowPosition("wHelp");
    const QList<int> got{mCodeBaseGlv::GETpWinHeight(), mCodeBaseGlv::GETpWinWidth(),
                         mCodeBaseGlv::GETpWinLeft(), mCodeBaseGlv::GETpWinTop(),
                         mCodeBaseGlv::GETpWinTransp()};
    QCOMPARE(got, after);
    QVERIFY(box.dialogs.entries.isEmpty());
}

void TestLocalStore::windowUpdateKeepsOneRow() {
    Store box;
    // A second placement under the same name replaces the row instead of adding one, so only
    // {6,7,8,9,10} remains.
    SQL_s_Cache_UpdateWindowPosition("wHelp", {1, 2, 3, 4, 5});
    SQL_s_Cache_UpdateWindowPosition("wHelp", {6, 7, 8, 9, 10});
    QCOMPARE(storeRows(box, "SELECT * FROM csh_win_main"), QStringList{"wHelp|6|7|8|9|10"});
}

void TestLocalStore::blankKeyRows() {
    Store box;
    SQL_s_Cache_UpdateWindowPosition("", {1, 1, 1, 1, 1});
    SQL_s_Cache_UpdateWindowPosition("Blank", {2, 2, 2, 2, 2});
    SQL_s_Cache_UpdateWindowPosition("wHelp", {3, 3, 3, 3, 3});
    // Deleting "bLaNk" removes the row with the empty name but not "Blank", because names match
    // case for case and rows with an empty name go with any delete.
    SQL_s_Cache_DeleteWindowRecord("bLaNk");
    QCOMPARE(storeRows(box, "SELECT win_name FROM csh_win_main ORDER BY win_name"),
             QStringList({"Blank", "wHelp"}));
    // Deleting "wHelp" leaves "Blank", the only name that never matched exactly.
    SQL_s_Cache_DeleteWindowRecord("wHelp");
    QCOMPARE(storeRows(box, "SELECT win_name FROM csh_win_main"), QStringList{"Blank"});
}

void TestLocalStore::fetchAllWindowSettingsRemovesEmptyKeys() {
    Store box;
    SQL_s_Cache_UpdateWindowPosition("", {1, 1, 1, 1, 1});
    // The fetch-all removes rows with an empty name. When that is the only row, nothing is left
    // and the result is null.
    QVERIFY(!SQL_f_Cache_FetchAllWindowSettings());
    SQL_s_Cache_UpdateWindowPosition("", {1, 1, 1, 1, 1});
    SQL_s_Cache_UpdateWindowPosition("wHelp", {2, 3, 4, 5, 6});
    QCOMPARE(readAll(SQL_f_Cache_FetchAllWindowSettings()), QStringList{"wHelp|2|3|4|5|6"});
    QVERIFY(box.dialogs.entries.isEmpty());
}

void TestLocalStore::serverRoundTripKeepsPasswordInKeyring() {
    Store box;
    SQL_s_Cache_UpdateSettingsRecord(
        {"prod", "Oracle 9i/10g/11g", {"db.example", "1521", "ORCL", "scott", "tiger"}});
    SQL_s_Cache_UpdateSettingsRecord({"local", "SQLite", {"/tmp/a.db", "", "", "", ""}});
    // The store's password column stays empty for both servers, and the keyring alone has "tiger".
    QCOMPARE(storeRows(box, "SELECT set_password FROM csh_set_main"), QStringList({"", ""}));
    QCOMPARE(box.keyring.readPassword("prod").value(), QString("tiger"));
    // The fetch-all gives seven fields, name to password, sorted by name. The password is the
    // store's blank column, not the keyring's value.
    QCOMPARE(
        readAll(SQL_f_Cache_FetchAllSettingsRecords()),
        QStringList({"local|SQLite|/tmp/a.db||||", "prod|Oracle 9i/10g/11g|db.example|1521|ORCL|scott|"}));
    // A fetch by name gives eight fields. The seventh is the password read from the keyring, and
    // the eighth is the notes.
    QCOMPARE(readAll(testsupport::fFetchServer("prod")),
             QStringList{"prod|Oracle 9i/10g/11g|db.example|1521|ORCL|scott|tiger|"});
}

void TestLocalStore::serverUpdateKeepsNameAndNotes() {
    Store box;
    SQL_s_Cache_UpdateSettingsRecord({"prod", "Oracle 9i/10g/11g", {"h1", "1", "d1", "u1", "p1"}});
    {
        platform::SqliteDatabase db(box.dataFile("Vemo_LocalCache.r10"));
        QVERIFY(db.connect());
        // The notes are set through a separate connection, which closes at the end of the block
        // before the program's next write.
        QVERIFY(db.execute("UPDATE csh_set_main SET set_notes = 'kept'"));
    }
    SQL_s_Cache_UpdateSettingsRecord({"prod", "SQLite", {"h2", "2", "d2", "u2", "p2"}});
    // The update replaces type, host, port, database and user but keeps the name and the notes.
    // The password goes to the keyring, and the column stays empty.
    QCOMPARE(storeRows(box, "SELECT * FROM csh_set_main"), QStringList{"prod|SQLite|h2|2|d2|u2||kept"});
    QCOMPARE(box.keyring.readPassword("prod").value(), QString("p2"));
}

void TestLocalStore::namesDifferingInCaseAreTwoRows() {
    Store box;
    SQL_s_Cache_UpdateScriptsRecord("Daily", "SELECT 1");
    SQL_s_Cache_UpdateScriptsRecord("daily", "SELECT 2");
    // "Daily" and "daily" are separate rows, and the fetch returns only the exact name.
    QCOMPARE(readAll(SQL_f_Cache_FetchScriptsRecord("daily")), QStringList{"daily|SELECT 2"});
    SQL_s_Cache_DeleteScriptsRecord("DAILY");
    // "DAILY" matches neither name, so both rows remain.
    QCOMPARE(storeRows(box, "SELECT count(*) FROM csh_sql_main"), QStringList{"2"});
}

void TestLocalStore::namesWithQuotesAndOtherLetters_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("single quote") << "O'Brien's db";
    // If this name were pasted into the SQL text, a delete would match every row. The checks below
    // need only the named row to go.
    QTest::newRow("quote that would widen a delete") << "x' OR '1'='1";
    QTest::newRow("double quote and semicolon") << "a\"b; DROP TABLE csh_sql_main";
    QTest::newRow("other letters") << QString::fromUtf8("Größe Ørsted 東京");
    QTest::newRow("40 characters") << QString(40, 'n');
    // SQLite does not enforce a declared VARCHAR length, so a 300-character name is stored whole
    // and has to round-trip unchanged.
    QTest::newRow("past the declared length") << QString(300, 'n');
}

void TestLocalStore::namesWithQuotesAndOtherLetters() {
    QFETCH(QString, name);
    Store box;
    SQL_s_Cache_UpdateScriptsRecord("other", "SELECT 0");
    SQL_s_Cache_UpdateScriptsRecord(name, "SELECT 'it''s'");
    QCOMPARE(readAll(SQL_f_Cache_FetchScriptsRecord(name)), QStringList{name + "|SELECT 'it''s'"});
    SQL_s_Cache_UpdateSettingsRecord({name, "SQLite", {"/x", "", "", "", "pw"}});
    QCOMPARE(readAll(testsupport::fFetchServer(name)).size(), 1);
    SQL_s_Cache_DeleteScriptsRecord(name);
    // Only "other" remains, which shows that the delete matched just the one name.
    QCOMPARE(readAll(SQL_f_Cache_FetchAllScriptRecords()), QStringList{"other"});
    QVERIFY(box.dialogs.entries.isEmpty());
}

void TestLocalStore::scriptsRoundTripAndOrder() {
    Store box;
    // "SELECT 1;\n" is 10 characters, so 400 repeats make 4000, the declared length of sql_script,
    // and have to come back whole.
    const QString longScript = QString("SELECT 1;\n").repeated(400);
    SQL_s_Cache_UpdateScriptsRecord("b", "two");
    SQL_s_Cache_UpdateScriptsRecord("a", longScript);
    SQL_s_Cache_UpdateScriptsRecord("b", "two again");
    // The list reads the names alone.
    QCOMPARE(readAll(SQL_f_Cache_FetchAllScriptRecords()), QStringList({"a", "b"}));
    QCOMPARE(readAll(SQL_f_Cache_FetchScriptsRecord("a")), QStringList{"a|" + longScript});
    QCOMPARE(readAll(SQL_f_Cache_FetchScriptsRecord("b")), QStringList{"b|two again"});
}

// On a store that is empty but reachable, every fetch returns null and shows no message.
void TestLocalStore::fetchWithoutMatchIsNilAndSilent() {
    Store box;
    QVERIFY(!SQL_f_Cache_FetchAllScriptRecords());
    QVERIFY(!SQL_f_Cache_FetchAllSettingsRecords());
    QVERIFY(!SQL_f_Cache_FetchSettingsRecord("none"));
    QVERIFY(!SQL_f_Cache_FetchScriptsRecord("none"));
    QVERIFY(!SQL_f_Cache_FetchAllWindowSettings());
    QVERIFY(box.dialogs.entries.isEmpty());
}

void TestLocalStore::missingTable_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("expected");
    // The operation numbers belong to this test's switch alone. Here 3, the server fetch, is the
    // switch's default.
    QTest::newRow("fetch scripts") << "csh_sql_main" << 0
                                   << "Invalid SQL ...\nSQL_f_Cache_FetchAllScriptRecords";
    QTest::newRow("update script") << "csh_sql_main" << 1
                                   << "Invalid SQL ...\nSQL_f_Cache_UpdateScriptsRecord";
    // The placement routines' message names begin SQL_f_ like every other, though the routines
    // are named SQL_s_.
    QTest::newRow("fetch window") << "csh_win_main" << 2
                                  << "Invalid SQL ...\nSQL_f_Cache_FetchWindowPosition";
    QTest::newRow("update window") << "csh_win_main" << 4
                                   << "Invalid SQL ...\nSQL_f_Cache_UpdateWindowPosition";
    QTest::newRow("fetch server") << "csh_set_main" << 3
                                  << "Invalid SQL ...\nSQL_f_Cache_FetchSettingsRecord";
}

// The table is dropped through a separate connection, closed at the end of the block, before the
// program's routine runs on the store.
void TestLocalStore::missingTable() {
    QFETCH(QString, table);
    QFETCH(int, operation);
    QFETCH(QString, expected);
    Store box;
    {
        platform::SqliteDatabase db(box.dataFile("Vemo_LocalCache.r10"));
        QVERIFY(db.connect());
        QVERIFY(db.execute("DROP TABLE " + table));
    }
    switch (operation) {
    case 0:
        QVERIFY(!SQL_f_Cache_FetchAllScriptRecords());
        break;
    case 1:
        SQL_s_Cache_UpdateScriptsRecord("a", "b");
        break;
    case 2:
        SQL_s_Cache_FetchWindowPosition("wHelp");
        break;
    case 4:
        SQL_s_Cache_UpdateWindowPosition("wHelp", {1, 1, 1, 1, 1});
        break;
    default:
        QVERIFY(!SQL_f_Cache_FetchSettingsRecord("x"));
    }
    // Exactly one message: "Invalid SQL ..." followed by the routine's name.
    QCOMPARE(box.dialogs.messages(), QStringList{expected});
}

void TestLocalStore::unreachableStoreWarnsWithNumber_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("number");
    // Each operation number is also the number the warning has to show, so every routine carries a
    // number of its own in its message.
    for (int op : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16})
        QTest::addRow("operation %d", op) << op << op;
}

void TestLocalStore::unreachableStoreWarnsWithNumber() {
    QFETCH(int, operation);
    QFETCH(int, number);
    testsupport::Sandbox box;
    // The store is 4096 bytes of 'x', and the connect status is set as if an earlier connection
    // had worked. The routine therefore tries the store, fails, and has to clear the status.
    box.writeDataFile("Vemo_LocalCache.r10", QByteArray(4096, 'x'));
    mCodeBaseRdb_Cache::SETpDBCacheConnectStatus(true);
    switch (operation) {
    case 4:
        SQL_s_Cache_FetchWindowPosition("w");
        break;
    case 5:
        SQL_s_Cache_DeleteWindowRecord("w");
        break;
    case 6:
        SQL_s_Cache_UpdateWindowPosition("w", {1, 1, 1, 1, 1});
        break;
    case 7:
        QVERIFY(!SQL_f_Cache_FetchAllWindowSettings());
        break;
    case 8:
        SQL_s_Cache_UpdateSettingsRecord({"n", "t", {"h", "p", "d", "u", "pw"}});
        break;
    case 9:
        QVERIFY(!SQL_f_Cache_FetchAllSettingsRecords());
        break;
    case 10:
        QVERIFY(!SQL_f_Cache_FetchSettingsRecord("n"));
        break;
    case 11:
        SQL_s_Cache_DeleteSettingsRecord("n");
        break;
    case 12:
        QVERIFY(!SQL_f_Cache_FetchAllScriptRecords());
        break;
    case 14:
        SQL_s_Cache_DeleteScriptsRecord("n");
        break;
    case 15:
        SQL_s_Cache_UpdateScriptsRecord("n", "s");
        break;
    case 16:
        QVERIFY(!SQL_f_Cache_FetchScriptsRecord("n"));
        break;
    }
    QCOMPARE(box.dialogs.messages().size(), 1);
    // The expected warning has the operation's own number in parentheses, code 26 and the text
    // "file is not a database".
    QCOMPARE(box.dialogs.messages().first(), "Warning:  Could Not Connect to Local Cache (" +
                                                 QString::number(number) +
                                                 ") ...\nCode: 26\nMessage: file is not a database");
    QVERIFY(!mCodeBaseRdb_Cache::GETpDBCacheConnectStatus());
    // The failed attempt leaves the unreadable file untouched.
    QCOMPARE(box.readDataFile("Vemo_LocalCache.r10"), QByteArray(4096, 'x'));
}

// The scripts' store work ends off the window's thread, maybe while a dialog shows: its warning and
// what follows it wait for that dialog's end rather than showing over it.
void TestLocalStore::scriptsWorkWaitsForADialogOnScreen() {
    testsupport::Sandbox box;
    box.writeDataFile("Vemo_LocalCache.r10", QByteArray(4096, 'x'));
    mCodeBaseRdb_Cache::SETpDBCacheConnectStatus(true);
    bool followed = false;
    // The dialog is kept in an optional, so reset() can end it midway through the test.
    auto dialog = std::make_optional<platform::ModalShown>();
    SQL_s_Cache_ScriptsWork([] { SQL_s_Cache_UpdateScriptsRecord("n", "s"); },
                            [&followed] { followed = true; });
    // The connect status going false shows that the background work ran and failed, while the
    // dialog is still on screen.
    QVERIFY(QTest::qWaitFor([] { return !mCodeBaseRdb_Cache::GETpDBCacheConnectStatus(); }, 120000));
    // 50 ms more of the event loop, during which neither the warning nor the follow-up may appear.
    QTest::qWait(50);
    QVERIFY(box.dialogs.messages().isEmpty());
    QVERIFY(!followed);
    dialog.reset();
    // Once the dialog ends, the follow-up runs, and the warning appears numbered (15), the script
    // update's number.
    QVERIFY(QTest::qWaitFor([&followed] { return followed; }, 120000));
    QCOMPARE(box.dialogs.messages(), QStringList{"Warning:  Could Not Connect to Local Cache (15) ...\nCode: "
                                                 "26\nMessage: file is not a database"});
}

void TestLocalStore::failedWriteIsReportedAndLosesNothing() {
    Store box;
    SQL_s_Cache_UpdateScriptsRecord("keep", "SELECT 1");
    {
        platform::SqliteDatabase db(box.dataFile("Vemo_LocalCache.r10"));
        QVERIFY(db.connect());
        // The trigger aborts every update of csh_sql_main with the message "refused". The warning
        // has to carry code 19 and that message.
        QVERIFY(db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON csh_sql_main BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END"));
    }
    SQL_s_Cache_UpdateScriptsRecord("keep", "SELECT 2");
    QCOMPARE(box.dialogs.messages(),
             QStringList{"Warning:  Could Not Write to Local Cache (15) ...\nCode: 19\nMessage: refused"});
    // The row keeps "SELECT 1", so the refused update lost nothing.
    QCOMPARE(readAll(SQL_f_Cache_FetchScriptsRecord("keep")), QStringList{"keep|SELECT 1"});
}

void TestLocalStore::noKeyringKeepsPasswordForRunAndSaysSoOnce() {
    Store box;
    // The dead keyring lasts for the whole test. Two servers with passwords still give a single
    // message.
    testsupport::DeadKeyring dead;
    SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"/x", "", "", "", "secret-a"}});
    SQL_s_Cache_UpdateSettingsRecord({"b", "Oracle", {"/y", "", "", "", "secret-b"}});
    QCOMPARE(
        box.dialogs.messages(),
        QStringList{"Warning:  Could Not Reach the Desktop Keyring ...\nPasswords of stored servers will be "
                    "remembered until Vemo closes, not after."});
    // The notice uses the "INFORMATION:" heading, not "WARNING:".
    QCOMPARE(box.dialogs.entries.first().heading, QString("INFORMATION:"));
    // The fetched row still has "secret-a" for this run, while both store columns stay empty.
    QCOMPARE(readAll(testsupport::fFetchServer("a")), QStringList{"a|Oracle|/x||||secret-a|"});
    QCOMPARE(storeRows(box, "SELECT set_password FROM csh_set_main"), QStringList({"", ""}));
}

void TestLocalStore::deleteServerForgetsPassword() {
    Store box;
    SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"/x", "", "", "", "pw"}});
    SQL_s_Cache_DeleteSettingsRecord("a");
    QVERIFY(!SQL_f_Cache_FetchSettingsRecord("a"));
    // Deleting the server empties its keyring entry.
    QCOMPARE(box.keyring.readPassword("a").value(), QString());
}

void TestLocalStore::onlyAServerFetchedByNameReadsItsPassword() {
    Store box;
    // The counting keyring counts password reads. The fetch-all reads none, and a fetch by name
    // reads exactly one.
    testsupport::CountingKeyring keyring;
    SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"/x", "", "", "", "pw-a"}});
    SQL_s_Cache_UpdateSettingsRecord({"b", "Oracle", {"/y", "", "", "", "pw-b"}});
    QCOMPARE(readAll(SQL_f_Cache_FetchAllSettingsRecords()),
             QStringList({"a|Oracle|/x||||", "b|Oracle|/y||||"}));
    QCOMPARE(keyring.reads, 0);
    QCOMPARE(readAll(testsupport::fFetchServer("b")), QStringList{"b|Oracle|/y||||pw-b|"});
    QCOMPARE(keyring.reads, 1);
}

void TestLocalStore::refusedDeleteKeepsPassword() {
    Store box;
    SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"/x", "", "", "", "pw"}});
    {
        platform::SqliteDatabase db(box.dataFile("Vemo_LocalCache.r10"));
        QVERIFY(db.connect());
        // The trigger aborts deletes from csh_set_main, so the row stays. The warning is numbered
        // (11), the server delete.
        QVERIFY(db.execute("CREATE TRIGGER refuse BEFORE DELETE ON csh_set_main BEGIN SELECT RAISE(ABORT, "
                           "'refused'); END"));
    }
    SQL_s_Cache_DeleteSettingsRecord("a");
    QCOMPARE(box.dialogs.messages(),
             QStringList{"Warning:  Could Not Write to Local Cache (11) ...\nCode: 19\nMessage: refused"});
    QCOMPARE(readAll(testsupport::fFetchServer("a")), QStringList{"a|Oracle|/x||||pw|"});
    // The keyring entry stays with the row, so the server can still connect.
    QCOMPARE(box.keyring.readPassword("a").value(), QString("pw"));
}

namespace {
// Two servers whose passwords were written into the store's column by other means.
void writePasswordsInColumn(const testsupport::Sandbox& box) {
    // Inserts two servers directly, passwords in the store's column, without going through the
    // program.
    platform::SqliteDatabase db(box.dataFile("Vemo_LocalCache.r10"));
    QVERIFY(db.connect());
    QVERIFY(db.execute("INSERT INTO csh_set_main (set_name, set_type, set_host, set_password) VALUES "
                       "('a', 'Oracle', '/x', 'clear-a'), ('b', 'Oracle', '/y', 'clear-b')"));
}
} // namespace

void TestLocalStore::passwordInStoreMovesToKeyring() {
    Store box;
    writePasswordsInColumn(box);
    // The fetch-all returns the column's passwords as they were found. It then moves them to the
    // keyring and blanks the column, silently.
    QCOMPARE(readAll(SQL_f_Cache_FetchAllSettingsRecords()),
             QStringList({"a|Oracle|/x||||clear-a", "b|Oracle|/y||||clear-b"}));
    QCOMPARE(storeRows(box, "SELECT set_password FROM csh_set_main"), QStringList({"", ""}));
    QCOMPARE(box.keyring.readPassword("a").value(), QString("clear-a"));
    QCOMPARE(box.keyring.readPassword("b").value(), QString("clear-b"));
    QCOMPARE(readAll(testsupport::fFetchServer("a")), QStringList{"a|Oracle|/x||||clear-a|"});
    QVERIFY(box.dialogs.entries.isEmpty());
}

void TestLocalStore::passwordInStoreStaysWithoutKeyring() {
    Store box;
    writePasswordsInColumn(box);
    {
        // The dead keyring is scoped to this block. The fetches inside it cannot move the
        // passwords, so the column has to keep them.
        testsupport::DeadKeyring dead;
        QCOMPARE(readAll(SQL_f_Cache_FetchAllSettingsRecords()),
                 QStringList({"a|Oracle|/x||||clear-a", "b|Oracle|/y||||clear-b"}));
        readAll(testsupport::fFetchServer("a"));
    }
    QCOMPARE(storeRows(box, "SELECT set_password FROM csh_set_main ORDER BY set_name"),
             QStringList({"clear-a", "clear-b"}));
    // A single notice covers both servers, even though the fetch-all and the fetch by name both
    // met the dead keyring.
    QCOMPARE(
        box.dialogs.messages(),
        QStringList{"Warning:  Could Not Reach the Desktop Keyring ...\nA password kept in the local store "
                    "stays there until the keyring answers."});
}

// A password kept in the store's column is the only copy there is until the keyring has taken it: a
// Write of its server keeps the password written there (an empty one is the user's choice of none),
// and once the keyring answers it takes the password and the column is blanked.
void TestLocalStore::passwordInStoreStaysThroughAWrite_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("column"); // after the Write
    QTest::addColumn<QStringList>("messages");
    const QStringList leftInStore{mStoredPasswords::kLeftInStoreMessage};
    // With no keyring, the column keeps whatever the write gave, and one notice says the password
    // stays there.
    QTest::newRow("no keyring, the same password") << false << "clear-a"
                                                   << "clear-a" << leftInStore;
    QTest::newRow("no keyring, another password") << false << "new-a"
                                                  << "new-a" << leftInStore;
    // An empty password is the user's choice of none, so the column is blanked and nothing is
    // said.
    QTest::newRow("no keyring, no password") << false << ""
                                             << "" << QStringList();
    // A reachable keyring takes the new password at once, so the column is blanked.
    QTest::newRow("a keyring, another password") << true << "new-a"
                                                 << "" << QStringList();
}

void TestLocalStore::passwordInStoreStaysThroughAWrite() {
    QFETCH(bool, reachable);
    QFETCH(QString, written);
    QFETCH(QString, column);
    QFETCH(QStringList, messages);
    Store box;
    writePasswordsInColumn(box);
    const QString columns = "SELECT set_password FROM csh_set_main ORDER BY set_name";
    {
        std::optional<testsupport::DeadKeyring> dead;
        if (!reachable)
            dead.emplace();
        // Only "a" is written. "b" keeps "clear-b" in its column throughout, and the row fetched
        // by name carries whatever was written.
        SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"/z", "", "", "", written}});
        QCOMPARE(storeRows(box, columns), QStringList({column, "clear-b"}));
        QCOMPARE(readAll(testsupport::fFetchServer("a")), QStringList{"a|Oracle|/z||||" + written + "|"});
        QCOMPARE(box.dialogs.messages(), messages);
    }
    // The dead keyring has left its scope. This fetch-all moves every remaining column password
    // into the keyring: "a" gets what was written, "b" gets "clear-b", and both columns end up
    // empty.
    readAll(SQL_f_Cache_FetchAllSettingsRecords());
    QCOMPARE(storeRows(box, columns), QStringList({"", ""}));
    QCOMPARE(box.keyring.readPassword("a").value(), written);
    QCOMPARE(box.keyring.readPassword("b").value(), QString("clear-b"));
}

// Only a password to keep needs the keyring: writing, loading and deleting servers without one say
// nothing when there is none, and a SQLite server (a file) never asks it for one.
void TestLocalStore::serverWithoutPasswordNeedsNoKeyring() {
    Store box;
    // While no keyring can be reached, a SQLite server and an Oracle server without a password are
    // written, fetched and deleted with no message.
    testsupport::DeadKeyring dead;
    SQL_s_Cache_UpdateSettingsRecord({"file", "SQLite", {"/x", "", "", "", ""}});
    SQL_s_Cache_UpdateSettingsRecord({"prod", "Oracle", {"db", "1521", "orcl", "scott", ""}});
    QCOMPARE(readAll(testsupport::fFetchServer("file")), QStringList{"file|SQLite|/x|||||"});
    SQL_s_Cache_DeleteSettingsRecord("file");
    QVERIFY(box.dialogs.entries.isEmpty());
    // A password to keep is another matter.
    SQL_s_Cache_UpdateSettingsRecord({"prod", "Oracle", {"db", "1521", "orcl", "scott", "tiger"}});
    // The first write with a real password brings the no-keyring notice.
    QCOMPARE(box.dialogs.messages(), QStringList{mStoredPasswords::kNoKeyringMessage});
}

void TestLocalStore::emptyPasswordRemovesTheEntry() {
    Store box;
    SQL_s_Cache_UpdateSettingsRecord({"prod", "Oracle", {"db", "1521", "orcl", "scott", "tiger"}});
    // Writing an empty password empties the keyring entry, and the row fetched by name then has an
    // empty password field.
    SQL_s_Cache_UpdateSettingsRecord({"prod", "Oracle", {"db", "1521", "orcl", "scott", ""}});
    QCOMPARE(box.keyring.readPassword("prod").value(), QString());
    QCOMPARE(readAll(testsupport::fFetchServer("prod")), QStringList{"prod|Oracle|db|1521|orcl|scott||"});
    QVERIFY(box.dialogs.entries.isEmpty());
}

// A keyring that has not answered in time: nothing is said of the passwords written meanwhile until
// it answers. When it does, the write it was given and the ones made meanwhile are kept; when it
// refuses, the user is told once that the passwords last until Vemo closes, and they do.
void TestLocalStore::slowKeyringSaysOnlyWhatIsNotKept_data() {
    QTest::addColumn<bool>("carriedOut");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("answers late") << true << QStringList() << QStringList{"pw-a", "pw-b"};
    // Said when it fails rather than at quit.
    QTest::newRow("refuses late") << false << QStringList{mStoredPasswords::kRefusedMessage}
                                  << QStringList{"", ""};
}

void TestLocalStore::slowKeyringSaysOnlyWhatIsNotKept() {
    QFETCH(bool, carriedOut);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, kept);
    Store box;
    // Both passwords go to the slow keyring and wait. The fetch of "b" still returns "pw-b" for
    // this run, and nothing is said yet.
    testsupport::SlowKeyring slow;
    SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"h", "", "", "", "pw-a"}});
    SQL_s_Cache_UpdateSettingsRecord({"b", "Oracle", {"h", "", "", "", "pw-b"}});
    QCOMPARE(readAll(testsupport::fFetchServer("b")), QStringList{"b|Oracle|h||||pw-b|"});
    QVERIFY(box.dialogs.entries.isEmpty());
    slow.answer(carriedOut);
    // Calling MemoryCredentialStore's readPassword by its qualified name skips the slow keyring's
    // override, so the check sees what was actually kept.
    auto inKeyring = [&slow] {
        return QStringList{slow.MemoryCredentialStore::readPassword("a").value(),
                           slow.MemoryCredentialStore::readPassword("b").value()};
    };
    // Each case waits for what only the late answer brings, and then looks at the rest.
    QTRY_COMPARE(inKeyring(), kept);
    QTRY_COMPARE(box.dialogs.messages(), messages);
    QCOMPARE(inKeyring(), kept);
    // Kept or not, this run has them, and at quit nothing is left unsaid.
    QCOMPARE(readAll(testsupport::fFetchServer("a")), QStringList{"a|Oracle|h||||pw-a|"});
    QCOMPARE(readAll(testsupport::fFetchServer("b")), QStringList{"b|Oracle|h||||pw-b|"});
    // The quit report adds nothing, because the late answer already settled every write.
    mStoredPasswords::sReportNotStored();
    QCOMPARE(box.dialogs.messages(), messages);
}

namespace {
// Message boxes that stay open a moment, the event loop turning meanwhile as under a modal dialog;
// while the first one is open, the slow keyring answers.
class AnsweredDuringAMessage : public testsupport::DialogRecorder {
  public:
    // Records each message, answers the slow keyring during the first one, then turns the event
    // loop for 50 ms as a modal dialog would.
    explicit AnsweredDuringAMessage(testsupport::SlowKeyring& keyring) : mKeyring(keyring) {}
    void message(platform::MessageIcon icon, const QString& heading, const QString& text) override {
        DialogRecorder::message(icon, heading, text);
        if (entries.size() == 1)
            mKeyring.answer(true);
        QTest::qWait(50);
    }

  private:
    testsupport::SlowKeyring& mKeyring;
};
} // namespace

// The keyring takes the password while the user reads another message (that a password could not be
// read): it is stored, and at quit nothing is said to be lost.
void TestLocalStore::answerDuringAnotherMessageIsTaken() {
    Store box;
    // "c" is written before the slow keyring is made, so its password is in the sandbox's keyring.
    // The write of "a" that follows waits on the slow keyring.
    SQL_s_Cache_UpdateSettingsRecord({"c", "Oracle", {"h", "", "", "", "pw-c"}});
    testsupport::SlowKeyring slow;
    AnsweredDuringAMessage dialogs(slow);
    SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"h", "", "", "", "pw-a"}});
    QVERIFY(dialogs.entries.isEmpty());
    // Reading "c" through the slow keyring gets no answer, so the not-read message shows. The
    // keyring answers while that message is open.
    readAll(testsupport::fFetchServer("c"));
    const QStringList told{mStoredPasswords::fNotReadMessage("c")};
    QCOMPARE(dialogs.messages(), told);
    // The answer given during the message stores "a", and the quit report then has nothing to add.
    QTRY_COMPARE(slow.MemoryCredentialStore::readPassword("a").value(), QString("pw-a"));
    mStoredPasswords::sReportNotStored();
    QCOMPARE(dialogs.messages(), told);
}

// Loads of a password that the keyring has not answered for (the server chosen again) say so once,
// until the keyring answers; a Connect says it again itself.
void TestLocalStore::unansweredLoadIsSaidOnce() {
    Store box;
    SQL_s_Cache_UpdateSettingsRecord({"prod", "Oracle", {"h", "1521", "orcl", "scott", "tiger"}});
    testsupport::SlowKeyring slow;
    // Three loads of the same server each return an empty password, but only the first says so.
    for (int load = 0; load < 3; ++load)
        QCOMPARE(readAll(testsupport::fFetchServer("prod")), QStringList{"prod|Oracle|h|1521|orcl|scott||"});
    QCOMPARE(box.dialogs.messages(), QStringList{mStoredPasswords::fNotReadMessage("prod")});
}

// A password the keyring has not answered for is not read: the user is told, and the load is known
// to have failed for that reason, not for the server's settings. A keyring that answers clears it.
void TestLocalStore::unansweredLoadIsSaid() {
    Store box;
    // The sandbox keyring holds "tiger" before the slow keyring exists, so once the slow one is
    // gone, reads reach this entry.
    box.keyring.writePassword("prod", "tiger");
    SQL_s_Cache_UpdateSettingsRecord({"prod", "Oracle", {"h", "1521", "orcl", "scott", "tiger"}});
    {
        testsupport::SlowKeyring slow;
        QCOMPARE(readAll(testsupport::fFetchServer("prod")), QStringList{"prod|Oracle|h|1521|orcl|scott||"});
        // The flag records that the load failed because the keyring gave no answer, not because of
        // the server's settings.
        QVERIFY(mStoredPasswords::fLastLoadUnanswered());
        QCOMPARE(
            box.dialogs.messages(),
            QStringList{"Warning:  The Desktop Keyring Did Not Answer ...\nThe password of the stored server "
                        "\"prod\" could not be read within 10 seconds. Connect again once the keyring "
                        "answers."});
        QCOMPARE(box.dialogs.entries.first().heading, QString("INFORMATION:"));
    }
    // Once the slow keyring's block has ended, the load reads "tiger", the flag clears, and no
    // further message is added.
    QCOMPARE(readAll(testsupport::fFetchServer("prod")), QStringList{"prod|Oracle|h|1521|orcl|scott|tiger|"});
    QVERIFY(!mStoredPasswords::fLastLoadUnanswered());
    QCOMPARE(box.dialogs.messages().size(), 1);
}

// Quitting while the keyring has not answered: the passwords it was to keep are said to be lost, by
// name; removals waiting for it are not passwords, and are not listed.
void TestLocalStore::passwordsNotStoredAtQuitAreSaid() {
    Store box;
    testsupport::SlowKeyring slow;
    SQL_s_Cache_UpdateSettingsRecord({"b", "Oracle", {"h", "", "", "", "pw-b"}});
    SQL_s_Cache_UpdateSettingsRecord({"a", "Oracle", {"h", "", "", "", "pw-a"}});
    // "gone" has an empty password, so its waiting keyring work is a removal and is not listed.
    SQL_s_Cache_UpdateSettingsRecord({"gone", "Oracle", {"h", "", "", "", ""}});
    // The dialogs are cleared after the writes, so only the quit report is checked.
    box.dialogs.clear();
    mStoredPasswords::sReportNotStored();
    // The servers are listed by name in sorted order, "a" before "b", although "b" was written
    // first.
    QCOMPARE(box.dialogs.messages(),
             QStringList{"Warning:  The Desktop Keyring Did Not Answer ...\n"
                         "The password of the stored server \"a\" was not stored.\n"
                         "The password of the stored server \"b\" was not stored.\n"
                         "Enter the password again in the Servers window once the keyring answers."});
    // Lost passwords are reported under "WARNING:", unlike the "INFORMATION:" notices.
    QCOMPARE(box.dialogs.entries.first().heading, QString("WARNING:"));
}

VEMO_TEST_MAIN(TestLocalStore)
#include "tst_localstore.moc"
