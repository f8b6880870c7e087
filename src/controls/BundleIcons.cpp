/*
 * Hands out the program's icons from a resource picture cache, each accessor going through
 * picture. For an icon that has a mask, picture passes the cache a function that applies the
 * matching mask picture to the icon as its alpha; the folder and the masks themselves come back as
 * loaded. The enumeration, the file list and kMaskOf must line up entry for entry, and sClearCache
 * empties the cache.
 */
#include "controls/BundleIcons.h"

#include "platform/ResourcePictures.h"

#include <QImage>

#include <array>

namespace BundleIcons {
namespace {

// Each value indexes both gIcons and kMaskOf; kIconCount, at 19, sizes kMaskOf.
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

// Each icon's file, in the order of the enumeration.
platform::ResourcePictureCache gIcons{
    "folder.png",       "database.png",    "servers.png",     "scripts.png",     "speaker.png",
    "zoom_in.png",      "savefile.png",    "help.png",        "support.png",     "printer.png",
    "databaseMask.png", "serversMask.png", "scriptsMask.png", "speakerMask.png", "zoom_inMask.png",
    "savefileMask.png", "helpMask.png",    "supportMask.png", "printerMask.png"};

// The icon whose picture is the mask of each icon, or -1.
constexpr std::array<int, kIconCount> kMaskOf = {-1,
                                                 kDatabaseMask,
                                                 kServersMask,
                                                 kScriptsMask,
                                                 kSpeakerMask,
                                                 kZoomInMask,
                                                 kSaveFileMask,
                                                 kHelpMask,
                                                 kSupportMask,
                                                 kPrinterMask,
                                                 -1,
                                                 -1,
                                                 -1,
                                                 -1,
                                                 -1,
                                                 -1,
                                                 -1,
                                                 -1,
                                                 -1};

// Draws the grey mask over the icon's own transparency from the top-left corner, at the mask's size:
// black makes a pixel opaque, white transparent. Without a mask the icon keeps what it has.
QPixmap withMask(const QPixmap& icon, const QPixmap& mask) {
    // A null mask leaves the icon exactly as it is.
    if (mask.isNull())
        return icon;
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage grey = mask.toImage().convertToFormat(QImage::Format_Grayscale8);
    // Only the overlap of the two sizes is changed: for a 32-pixel icon with a 16-pixel mask, just
    // the top-left 16 by 16 pixels get new alpha and the rest keep their own.
    const int width = qMin(image.width(), grey.width());
    const int height = qMin(image.height(), grey.height());
    for (int y = 0; y < height; ++y) {
        auto* pixel = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* level = grey.constScanLine(y);
        for (int x = 0; x < width; ++x)
            pixel[x] = qRgba(qRed(pixel[x]), qGreen(pixel[x]), qBlue(pixel[x]), 255 - level[x]);
    }
    return QPixmap::fromImage(image);
}

QPixmap picture(Icon which) {
    const int mask = kMaskOf[which];
    if (mask < 0)
        return gIcons.picture(which);
    // Every mask's own kMaskOf entry is -1, so the inner picture call for the mask returns it
    // plain and the recursion stops after one step.
    return gIcons.picture(which, [mask](const QPixmap& icon) { return withMask(icon, picture(Icon(mask))); });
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
    // Empties gIcons, so icons asked for after this come from the cache afresh.
    gIcons.clear();
}

} // namespace BundleIcons
