/*
 * Loads each bundled icon from the resource pictures the first time it is asked for and keeps it
 * in a slot indexed by the icon's enum value. Icons with a mask get the mask picture, itself
 * loaded and cached through the same path, drawn in as their transparency. The first cached
 * picture registers the cache to be cleared before exit; once cleared, the next request loads the
 * picture again.
 */
#include "mainwindow/BundleIcons.h"

#include "platform/ResourcePictures.h"

#include <QImage>

#include <array>
#include <optional>

namespace BundleIcons {
namespace {

// The enum value indexes both `kEntries` and `gSlots`, so its order must match the table's.
enum Icon {
    kFolder,
    kDatabase1,
    kServers,
    kScripts,
    kSpeaker,
    kZoomIn,
    kSaveFile,
    kHelp,
    kSupport,
    kPrinter,
    kDatabaseMask,
    kServersMask,
    kScriptsMask,
    kSpeakerMask,
    kZoomInMask,
    kSaveFileMask,
    kHelpMask,
    kSupportMask,
    kPrinterMask,
    kIconCount
};

struct Entry {
    const char* file;
    // An index into this same table, so the mask is fetched and cached like any other picture.
    int mask; // the accessor whose picture becomes this icon's mask, or -1
};

constexpr std::array<Entry, kIconCount> kEntries = {{
    {"folder.png", -1},
    {"database.png", kDatabaseMask},
    {"servers.png", kServersMask},
    {"scripts.png", kScriptsMask},
    {"speaker.png", kSpeakerMask},
    {"zoom_in.png", kZoomInMask},
    {"savefile.png", kSaveFileMask},
    {"help.png", kHelpMask},
    {"support.png", kSupportMask},
    {"printer.png", kPrinterMask},
    {"databaseMask.png", -1},
    {"serversMask.png", -1},
    {"scriptsMask.png", -1},
    {"speakerMask.png", -1},
    {"zoom_inMask.png", -1},
    {"savefileMask.png", -1},
    {"helpMask.png", -1},
    {"supportMask.png", -1},
    {"printerMask.png", -1},
}};

// Optional: a pixmap cannot even be made empty before the application object exists.
std::array<std::optional<QPixmap>, kIconCount> gSlots;
// Keeps `sClearCache` from being registered more than once, including after it has run.
bool gReleaseRegistered = false;

// Draws the grey mask over the icon's own transparency from the top-left corner, at the mask's size:
// black makes a pixel opaque, white transparent. Without a mask the icon keeps what it has.
QPixmap withMask(const QPixmap& icon, const QPixmap& mask) {
    if (mask.isNull())
        return icon;
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.toImage().convertToFormat(QImage::Format_Grayscale8);
    // Only the overlap is changed: a 32x32 icon with a 16x16 mask keeps its own transparency
    // outside the top-left 16x16.
    const int width = qMin(image.width(), grey.width());
    const int height = qMin(image.height(), grey.height());
    for (int y = 0; y < height; ++y) {
        // ARGB32 rows hold one 32-bit QRgb per pixel, so the row can be read as such values.
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* level = grey.constScanLine(y);
        // Alpha is 255 minus the grey level: level 0 gives 255, level 200 gives 55.
        for (int x = 0; x < width; ++x)
            pixel[x] = qRgba(qRed(pixel[x]), qGreen(pixel[x]), qBlue(pixel[x]), 255 - level[x]);
    }
    return QPixmap::fromImage(image);
}

QPixmap picture(Icon which) {
    std::optional<QPixmap>& slot = gSlots[which];
    if (slot)
        return *slot;
    const Entry& entry = kEntries[which];
    const QPixmap loaded = platform::readResourcePicture(QString::fromLatin1(entry.file));
    // A failed load is not cached, so each later call tries again.
    if (loaded.isNull())
        return loaded;
    // A mask that fails to load comes back null, and the icon is then kept unmasked.
    slot = entry.mask < 0 ? loaded : withMask(loaded, picture(Icon(entry.mask)));
    if (!gReleaseRegistered) {
        gReleaseRegistered = true;
        platform::releaseBeforeExit(sClearCache);
    }
    return *slot;
}

} // namespace

QPixmap folder() {
    return picture(kFolder);
}
QPixmap database1() {
    return picture(kDatabase1);
}
QPixmap servers() {
    return picture(kServers);
}
QPixmap scripts() {
    return picture(kScripts);
}
QPixmap speaker() {
    return picture(kSpeaker);
}
QPixmap zoom_in() {
    return picture(kZoomIn);
}
QPixmap savefile() {
    return picture(kSaveFile);
}
QPixmap help() {
    return picture(kHelp);
}
QPixmap support() {
    return picture(kSupport);
}
QPixmap printer() {
    return picture(kPrinter);
}

QPixmap databaseMask() {
    return picture(kDatabaseMask);
}
QPixmap serversMask() {
    return picture(kServersMask);
}
QPixmap scriptsMask() {
    return picture(kScriptsMask);
}
QPixmap speakerMask() {
    return picture(kSpeakerMask);
}
QPixmap zoom_inMask() {
    return picture(kZoomInMask);
}
QPixmap savefileMask() {
    return picture(kSaveFileMask);
}
QPixmap helpMask() {
    return picture(kHelpMask);
}
QPixmap supportMask() {
    return picture(kSupportMask);
}
QPixmap printerMask() {
    return picture(kPrinterMask);
}

void sClearCache() {
    for (std::optional<QPixmap>& slot : gSlots)
        slot.reset();
}

} // namespace BundleIcons
