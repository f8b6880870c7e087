#include "TestSupport.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"
#include "core/mStoredPasswords.h"

#include <QCoreApplication>
#include <QFile>

namespace testsupport {

void resetModuleValues() {
    mCodeBaseGlv::sResetAll();
    mScreenSettings::sResetAll();
    mGeneralSettings::sResetAll();
    mStoredPasswords::sResetAll();
    mCodebaseStd::sResetAll();
}

Sandbox::Sandbox(bool withKeywords) {
    resetModuleValues();
    mCodebaseStd::sSetFileNameConstants();
    mCodebaseStd::sSetPlatformVariable();
    if (withKeywords) {
        const QString shipped = QCoreApplication::applicationDirPath() + "/Vemo_Keywords.r10";
        QFile::copy(shipped, programFolder() + "/Vemo_Keywords.r10");
    }
    // What else ships in the program folder: the Java helper that reads Oracle rows in blocks.
    QFile::copy(QCoreApplication::applicationDirPath() + "/Vemo_RowBlocks.jar",
                programFolder() + "/Vemo_RowBlocks.jar");
}

} // namespace testsupport
