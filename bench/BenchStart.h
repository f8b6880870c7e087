#pragma once

// Start-up as the benchmarks that drive the main window need it: no screen, the start-up update
// check kept on this machine, and the program's files in a temporary folder with its local store.

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/mSyntaxControl.h"
#include "platform/AppFolders.h"

#include <QByteArray>
#include <QString>

namespace bench {

// Before the application object is made. A platform given (a virtual screen, to watch the window)
// is kept.
inline void setEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VEMO_UPDATE_BASE", "http://127.0.0.1:9");
}

// The data folder (and, when given, the program folder) set, the file names that follow from them,
// and the local store made.
inline void useFolders(const QString& dataFolder, const QString& programFolder = {}) {
    platform::setDataFolder(dataFolder);
    if (!programFolder.isEmpty())
        platform::setProgramFolder(programFolder);
    mCodebaseStd::sSetFileNameConstants();
    mCodebaseStd::sSetPlatformVariable();
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
}

// Started as the program starts: its keywords read from the file beside it, its local store in the
// data folder, the main window shown with the SQL history drawer attached. False when it did not
// start (it asked to quit, or read no keywords).
inline bool startAsTheProgram(Vemo& app, const QString& dataFolder) {
    platform::setDataFolder(dataFolder);
    app.SETpKeywordLoader(mSyntaxControl::LoadKeywordsFromFile);
    app.Event_Open();
    return !app.quitRequested() && !mSyntaxControl::fKeywords().isEmpty();
}

} // namespace bench
