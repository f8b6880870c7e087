#include "TestSupport.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mScreenSettings.h"
#include "core/mStoredPasswords.h"
#include "mainwindow/mSyntaxControl.h"
#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace testsupport {

void resetModuleValues() {
    mCodeBaseGlv::sResetAll();
    mScreenSettings::sResetAll();
    mGeneralSettings::sResetAll();
    mStoredPasswords::sResetAll();
    mSyntaxControl::SETpKeywords({});
}

Sandbox::Sandbox(bool withKeywords) {
    QDir(mDir.path()).mkpath("program/Resources");
    QDir(mDir.path()).mkpath("data");
    platform::setProgramFolder(programFolder());
    platform::setDataFolder(dataFolder());
    platform::setCredentialStore(&keyring);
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

Sandbox::~Sandbox() {
    platform::setCredentialStore(nullptr);
    platform::setProgramFolder(QString());
    platform::setDataFolder(QString());
}

QString Sandbox::programFolder() const {
    return mDir.path() + "/program";
}

QString Sandbox::dataFolder() const {
    return mDir.path() + "/data";
}

QString Sandbox::dataFile(const QString& name) const {
    return dataFolder() + "/" + name;
}

void Sandbox::writeDataFile(const QString& name, const QByteArray& content) const {
    QFile f(dataFile(name));
    f.open(QIODevice::WriteOnly);
    f.write(content);
}

QByteArray Sandbox::readDataFile(const QString& name) const {
    QFile f(dataFile(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testsupport
