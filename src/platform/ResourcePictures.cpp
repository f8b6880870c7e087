/*
 * Reads the program's pictures from the Resources folder and keeps them per cache slot until the
 * application object goes away. Each cache joins the list for the missing-picture check when it is
 * made. It joins the release list only after it first keeps a picture while an application object
 * exists. A single post routine, added once, then clears every cache on that list. The destructor
 * takes a cache off both lists.
 */
#include "platform/ResourcePictures.h"

#include "platform/AppFolders.h"
#include "platform/Dialogs.h"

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
// Set once for all caches, so that qAddPostRoutine gets releaseAll only one time.
bool gReleaseRegistered = false;
bool gMissingReported = false;

// Every cache made, for the check of missing pictures; never destroyed, as above.
std::vector<ResourcePictureCache*>& allCaches() {
    static auto* caches = new std::vector<ResourcePictureCache*>();
    return *caches;
}

// Runs as a post routine when the application object is destroyed; clearing drops the kept
// pixmaps.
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
    // Listed at once, so that the missing check covers pictures that were never asked for.
    allCaches().push_back(this);
}

ResourcePictureCache::~ResourcePictureCache() {
    // Taken off both lists, so that neither releaseAll nor the check reaches a destroyed cache.
    std::erase(cachesToRelease(), this);
    std::erase(allCaches(), this);
}

QStringList missingResourcePictures() {
    QStringList missing;
    // A name is listed once even when several caches share it; an empty size means the file is
    // absent or its header unreadable.
    for (const ResourcePictureCache* cache : allCaches())
        for (const QString& name : cache->fileNames())
            if (!missing.contains(name) &&
                QImageReader(QDir(resourcesFolder()).filePath(name)).size().isEmpty())
                missing << name;
    return missing;
}

QString missingPicturesText(const QStringList& missing) {
    return "Some of Vemo's pictures are missing or damaged; they show as blank squares.\nLooked for in: " +
           QDir::toNativeSeparators(resourcesFolder()) + "\nMissing: " + missing.join(", ");
}

void sReportMissingResourcePictures() {
    if (gMissingReported)
        return;
    // Set before the check, so a later call shows nothing even when this one found nothing
    // missing.
    gMissingReported = true;
    const QStringList missing = missingResourcePictures();
    if (!missing.isEmpty())
        dialogs().message(MessageIcon::Caution, kWarningHeading, missingPicturesText(missing));
}

QPixmap ResourcePictureCache::picture(int slot, const std::function<QPixmap(const QPixmap&)>& prepare) {
    // at() throws std::out_of_range for a slot outside the file names.
    std::optional<QPixmap>& kept = mSlots.at(size_t(slot));
    if (kept)
        return *kept;
    const QPixmap loaded = readResourcePicture(mFileNames.at(slot));
    // Left unkept, so the next call reads the file again.
    if (loaded.isNull())
        return loaded;
    kept = prepare ? prepare(loaded) : loaded;
    // mReleaseRegistered keeps this cache from being pushed onto the release list twice.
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
