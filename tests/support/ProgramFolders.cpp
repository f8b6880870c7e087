/*
 * Makes program and data folders under a TestFolder and points the platform at them while the
 * object lives. Destruction clears both settings rather than restoring earlier ones, so two live
 * instances do not nest. The file helpers build their paths through dataFile.
 */
#include "ProgramFolders.h"

#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>

namespace testsupport {

ProgramFolders::ProgramFolders() {
    QDir(mDir.path()).mkpath("program/Resources");
    QDir(mDir.path()).mkpath("data");
    platform::setProgramFolder(programFolder());
    platform::setDataFolder(dataFolder());
}

ProgramFolders::~ProgramFolders() {
    platform::setProgramFolder(QString());
    platform::setDataFolder(QString());
}

QString ProgramFolders::programFolder() const {
    return mDir.path() + "/program";
}

QString ProgramFolders::dataFolder() const {
    return mDir.path() + "/data";
}

QString ProgramFolders::dataFile(const QString& name) const {
    return dataFolder() + "/" + name;
}

void ProgramFolders::writeDataFile(const QString& name, const QByteArray& content) const {
    QFile f(dataFile(name));
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

QByteArray ProgramFolders::readDataFile(const QString& name) const {
    QFile f(dataFile(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace testsupport
