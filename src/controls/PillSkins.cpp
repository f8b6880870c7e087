#include "controls/PillSkins.h"

#include "platform/ResourcePictures.h"

#include <array>
#include <optional>

namespace PillSkins {
namespace {

enum Skin {
    kPopNormLeft,
    kPopNormMid,
    kPopNormRight,
    kPopNormRightNoMenu,
    kPopClickLeft,
    kPopClickMid,
    kPopClickRight,
    kPopClickRightNoMenu,
    kPopDisRight,
    kMaskLeft,
    kMaskMid,
    kMaskRight,
    kSkinCount
};

constexpr std::array<const char*, kSkinCount> kFiles = {
    "pop-norm-left.jpg",  "pop-norm-mid.jpg",  "pop-norm-right.jpg",  "pop-norm-right-nomenu.jpg",
    "pop-click-left.jpg", "pop-click-mid.jpg", "pop-click-right.jpg", "pop-click-right-nomenu.jpg",
    "pop-dis-right.jpg",  "mask_left.jpg",     "mask_mid.jpg",        "mask_right.jpg"};

// Optional: a pixmap cannot even be made empty before the application object exists.
std::array<std::optional<QPixmap>, kSkinCount> gSlots;
bool gReleaseRegistered = false;

QPixmap skin(Skin which) {
    std::optional<QPixmap>& slot = gSlots[which];
    if (slot)
        return *slot;
    const QPixmap loaded = platform::readResourcePicture(QString::fromLatin1(kFiles[which]));
    if (loaded.isNull())
        return loaded;
    slot = loaded;
    if (!gReleaseRegistered) {
        gReleaseRegistered = true;
        platform::releaseBeforeExit(sClearCache);
    }
    return *slot;
}

} // namespace

QPixmap popnormleft() {
    return skin(kPopNormLeft);
}
QPixmap popnormmid() {
    return skin(kPopNormMid);
}
QPixmap popnormright() {
    return skin(kPopNormRight);
}
QPixmap popnormrightnomenu() {
    return skin(kPopNormRightNoMenu);
}
QPixmap popclickleft() {
    return skin(kPopClickLeft);
}
QPixmap popclickmid() {
    return skin(kPopClickMid);
}
QPixmap popclickright() {
    return skin(kPopClickRight);
}
QPixmap popclickrightnomenu() {
    return skin(kPopClickRightNoMenu);
}
QPixmap popdisright() {
    return skin(kPopDisRight);
}
QPixmap mask_left() {
    return skin(kMaskLeft);
}
QPixmap mask_mid() {
    return skin(kMaskMid);
}
QPixmap mask_right() {
    return skin(kMaskRight);
}

void sClearCache() {
    for (std::optional<QPixmap>& slot : gSlots)
        slot.reset();
}

} // namespace PillSkins
