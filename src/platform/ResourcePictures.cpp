#include "platform/ResourcePictures.h"

#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace platform {

QPixmap readResourcePicture(const QString& fileName) {
    const QDir folder(resourcesFolder());
    if (!folder.exists())
        return {};
    const QString path = folder.filePath(fileName);
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QPixmap::fromImage(image);
}

void releaseBeforeExit(void (*forget)()) {
    if (QCoreApplication::instance())
        qAddPostRoutine(forget);
}

} // namespace platform
