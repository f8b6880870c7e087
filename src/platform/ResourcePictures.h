#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// Pictures that ship with the program, read from the Resources folder (platform::resourcesFolder).
namespace platform {

// The picture in the Resources file of that name; a null pixmap when there is no Resources folder,
// no such file, or the file is not a readable picture. Never shows a message.
QPixmap readResourcePicture(const QString& fileName);

// A fixed set of Resources pictures, each read the first time it is asked for and then kept for the
// rest of the run. A picture that cannot be had is a null pixmap and is not kept, so the next call
// tries again. Kept pictures are released before the application object takes the window system
// down.
class ResourcePictureCache {
  public:
    explicit ResourcePictureCache(std::initializer_list<const char*> fileNames);
    ~ResourcePictureCache();
    ResourcePictureCache(const ResourcePictureCache&) = delete;
    ResourcePictureCache& operator=(const ResourcePictureCache&) = delete;

    // The picture of the slot (its index among the file names). When given, prepare turns the read
    // picture into the one kept.
    QPixmap picture(int slot, const std::function<QPixmap(const QPixmap&)>& prepare = {});
    // Empties every slot, as at program start.
    void clear();
    const QStringList& fileNames() const { return mFileNames; }

  private:
    QStringList mFileNames;
    // Optional: a pixmap cannot even be made empty before the application object exists.
    std::vector<std::optional<QPixmap>> mSlots;
    bool mReleaseRegistered = false;
};

// The file names of every cache's pictures that cannot be read (missing or damaged), in order.
QStringList missingResourcePictures();
// The warning naming the missing pictures and the folder they were looked for in.
QString missingPicturesText(const QStringList& missing);
// Shows that warning, once per run, when any picture is missing; pictures then show as blanks.
void sReportMissingResourcePictures();

} // namespace platform
