// One copy of the program's start-up step that makes the local store, for the test of copies started
// together (tst_localstore): it says "ready", waits for a line on its input so that every copy goes
// at once, then makes or finds the store in the folder given, connects to it and reads it, and
// prints each message the program showed.
#include "TestSupport.h"

#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "platform/AppFolders.h"

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Vemo app(argc, argv);
    if (argc != 2)
        return 2;
    testsupport::Sandbox box;
    platform::setDataFolder(QString::fromLocal8Bit(argv[1]));
    std::puts("ready");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 2;
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    if (mCodeBaseRdb_Cache::fRBDB_ConnectToLocalCache())
        mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllSettingsRecords();
    for (const QString& message : box.dialogs.messages())
        std::puts(qPrintable(message));
    return 0;
}
