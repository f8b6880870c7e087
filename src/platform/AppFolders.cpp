#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
QString gDataFolder;
QString gProgramFolder;

QString executableFolder() {
    return QCoreApplication::applicationDirPath();
}

bool isWritableFolder(const QString& folder) {
    QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Makes a folder and the folders above it that are missing, one by one, so that a failure can name
// what stood in the way. Returns why it failed, as a sentence, or an empty text.
QString makeFolders(const QString& absolute) {
    QString path;
    for (const QString& part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        if (info.isSymLink() && !info.exists())
            return path + " is a link to " + info.symLinkTarget() + ", which does not exist.";
        if (info.exists())
            return path + " is a file, not a folder.";
        if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
            const int error = errno;
            // Another program may have made it meanwhile.
            if (!(error == EEXIST && QFileInfo(path).isDir()))
                return QString::fromLocal8Bit(std::strerror(error)) + u'.';
        }
    }
    return QString();
}
} // namespace

QStringList programFolderCandidates() {
    if (!gProgramFolder.isEmpty())
        return {gProgramFolder};
    const QString exe = executableFolder();
    return {exe, QDir::cleanPath(exe + "/../share/vemo")};
}

QString programFolder() {
    const QStringList candidates = programFolderCandidates();
    if (candidates.size() == 1)
        return candidates.first();
    const QString& exe = candidates[0];
    const QString& installed = candidates[1];
    if (QFileInfo::exists(exe + "/Vemo_Keywords.r10"))
        return exe;
    if (QFileInfo(installed).isDir())
        return installed;
    return exe;
}

QString dataFolder() {
    if (!gDataFolder.isEmpty())
        return gDataFolder;
    const QString exe = executableFolder();
    if (isWritableFolder(exe) && QFileInfo::exists(exe + "/Vemo_Keywords.r10"))
        return exe;
    // Created, and its failure reported, by fEnsureDataFolder at start-up.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString fEnsureDataFolder() {
    const QString folder = dataFolder();
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return "The data folder " + folder + " cannot be used: it is a file, not a folder.";
    if (!info.exists()) {
        if (const QString why = makeFolders(info.absoluteFilePath()); !why.isEmpty())
            return "The data folder " + folder + " could not be created: " + why;
    }
    // A folder that exists may still refuse new files (no rights, marked immutable, a read-only
    // file system): a file is made and removed to know, rather than judged from its permission bits.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".vemo-probe-XXXXXX")));
    if (!probe.open())
        return "The data folder " + folder + " cannot be used: " + probe.errorString() + ".";
    return QString();
}

QString programFile(const QString& name) {
    return QDir(programFolder()).filePath(name);
}

QString dataFile(const QString& name) {
    return QDir(dataFolder()).filePath(name);
}

QString resourcesFolder() {
    return QDir(programFolder()).filePath("Resources");
}

void setDataFolder(const QString& folder) {
    gDataFolder = folder;
}

void setProgramFolder(const QString& folder) {
    gProgramFolder = folder;
}

void restrictToOwner(const QString& path) {
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

Placed placeUnlessTaken(const QString& finished, const QString& path, QString* reason) {
    const QByteArray from = QFile::encodeName(finished);
    const QByteArray to = QFile::encodeName(path);
    int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // File systems that cannot rename without replacing can still link a second name, which fails
    // as well when the name is taken.
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        result = ::link(from.constData(), to.constData());
        if (result == 0)
            ::unlink(from.constData());
    }
    if (result == 0)
        return Placed::Moved;
    if (errno == EEXIST)
        return Placed::NameTaken;
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return Placed::Failed;
}

} // namespace platform
