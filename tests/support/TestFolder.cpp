/*
 * Keeps a mutex-guarded set of the paths of live temporary folders, so that removeAllLeft can
 * delete those whose owners were never destroyed. A valid folder's path is added on construction
 * and taken out on destruction, while QTemporaryDir removes the folder itself.
 */
#include "TestFolder.h"

#include <QDir>
#include <QMutex>
#include <QSet>

namespace testsupport {
namespace {

QMutex gLock;

QSet<QString>& livePaths() {
    static QSet<QString> paths;
    return paths;
}

} // namespace

TestFolder::TestFolder() {
    if (!mDir.isValid())
        return;
    const QMutexLocker locker(&gLock);
    livePaths().insert(mDir.path());
}

TestFolder::~TestFolder() {
    const QMutexLocker locker(&gLock);
    livePaths().remove(mDir.path());
}

void TestFolder::removeAllLeft() {
    const QMutexLocker locker(&gLock);
    for (const QString& path : std::as_const(livePaths()))
        QDir(path).removeRecursively();
    livePaths().clear();
}

} // namespace testsupport
