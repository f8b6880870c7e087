#include "platform/ResourcePictures.h"

#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace platform {
namespace {
// Never destroyed: the caches of other modules may still leave it when statics go at exit.
std::vector<ResourcePictureCache*>& cachesToRelease() {
    static auto* caches = new std::vector<ResourcePictureCache*>();
    return *caches;
}
bool gReleaseRegistered = false;

void releaseAll() {
    for (ResourcePictureCache* cache : cachesToRelease())
        cache->clear();
}
} // namespace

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

ResourcePictureCache::ResourcePictureCache(std::initializer_list<const char*> fileNames)
    : mSlots(fileNames.size()) {
    for (const char* name : fileNames)
        mFileNames << QString::fromLatin1(name);
}

ResourcePictureCache::~ResourcePictureCache() {
    std::erase(cachesToRelease(), this);
}

QPixmap ResourcePictureCache::picture(int slot, const std::function<QPixmap(const QPixmap&)>& prepare) {
    std::optional<QPixmap>& kept = mSlots.at(size_t(slot));
    if (kept)
        return *kept;
    const QPixmap loaded = readResourcePicture(mFileNames.at(slot));
    if (loaded.isNull())
        return loaded;
    kept = prepare ? prepare(loaded) : loaded;
    if (!mReleaseRegistered && QCoreApplication::instance()) {
        mReleaseRegistered = true;
        if (!gReleaseRegistered) {
            gReleaseRegistered = true;
            qAddPostRoutine(releaseAll);
        }
        cachesToRelease().push_back(this);
    }
    return *kept;
}

void ResourcePictureCache::clear() {
    for (std::optional<QPixmap>& kept : mSlots)
        kept.reset();
}

} // namespace platform
