#pragma once

#include "platform/AppFolders.h"
#include "platform/CredentialStore.h"
#include "platform/Dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Runs a QtTest class inside the program's own application object, headless. The main window's
// start-up update check is pointed at a closed port here, so no test ever leaves this machine.
#define VEMO_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        qputenv("VEMO_UPDATE_BASE", "http://127.0.0.1:9");                                                   \
        Vemo app(argc, argv);                                                                                \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

namespace testsupport {

// A fresh program folder and data folder in a temporary directory, with the program's file names
// set, every module value back at its start, a dialog recorder and an in-memory keyring installed.
// The program folder holds what ships with the program: the keywords file (unless told otherwise)
// and the Java helper jar.
class Sandbox {
  public:
    explicit Sandbox(bool withKeywords = true);
    ~Sandbox();

    QString programFolder() const;
    QString dataFolder() const;
    QString dataFile(const QString& name) const;
    // Writes a file in the data folder.
    void writeDataFile(const QString& name, const QByteArray& content) const;
    QByteArray readDataFile(const QString& name) const;

    platform::DialogRecorder dialogs;
    platform::MemoryCredentialStore keyring;

  private:
    QTemporaryDir mDir;
};

// Resets the modules' values to those at program start.
void resetModuleValues();

} // namespace testsupport
