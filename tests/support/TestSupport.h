#pragma once

#include "DialogRecorder.h"
#include "MemoryCredentialStore.h"
#include "OffscreenScreens.h"
#include "ProgramFolders.h"
#include "TestFolder.h"
#include "WorkWait.h"

#include "core/Vemo.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "platform/LeftBehind.h"

#include <QTest>

// Runs a QtTest class inside the program's own application object, headless. The main window's
// start-up update check is pointed at a closed port here, so no test ever leaves this machine.
#define VEMO_TEST_MAIN(TestClass) VEMO_TEST_MAIN_ON(TestClass, QByteArray("offscreen"))
// The same on the given screens (testsupport::fOffscreenWithScreens).
#define VEMO_TEST_MAIN_ON_SCREENS(TestClass, ...)                                                            \
    VEMO_TEST_MAIN_ON(TestClass, testsupport::fOffscreenWithScreens({__VA_ARGS__}))
#define VEMO_TEST_MAIN_ON(TestClass, platformName)                                                           \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_QPA_PLATFORM", platformName);                                                            \
        qputenv("VEMO_UPDATE_BASE", "http://127.0.0.1:9");                                                   \
        Vemo app(argc, argv);                                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        const int failed = QTest::qExec(&tc, argc, argv);                                                    \
        /* A test that left work behind ends as the program does then, its folders removed. */               \
        if (platform::workLeftBehind())                                                                      \
            testsupport::TestFolder::removeAllLeft();                                                        \
        platform::endIfWorkLeftBehind(failed);                                                               \
        return failed;                                                                                       \
    }

namespace testsupport {

// Fresh program and data folders with the program's file names set, every module value back at
// its start, a dialog recorder and an in-memory keyring installed. The program folder holds what
// ships with the program: the keywords file (unless told otherwise) and the Java helper jar.
class Sandbox : public ProgramFolders {
  public:
    explicit Sandbox(bool withKeywords = true);

    DialogRecorder dialogs;
    MemoryCredentialStore keyring;
};

// Resets the application core's module values to those at program start.
void resetModuleValues();

// The stored server of that name with its password from the keyring, once the keyring has answered
// (the event loop runs meanwhile, at most timeoutMs).
mCodeBaseSQL_Cache::RecordSetPtr fFetchServer(const QString& name, int timeoutMs = 60000);
// The stored password of the server, as mStoredPasswords gives it, likewise ("<no answer>" when none
// came in time).
QString fLoadPassword(const QString& serverName, int timeoutMs = 60000);

} // namespace testsupport
