/*
 * Serves the pill button's twelve skin pictures from one ResourcePictureCache: each public
 * accessor asks it for the slot of its Skin enumerator, and sClearCache empties that same cache.
 */
#include "controls/PillSkins.h"

#include "platform/ResourcePictures.h"

namespace PillSkins {
namespace {

// These are the slot numbers of the cache, so their order must match the file names in gSkins;
// kSkinCount, after the last, is the number of skins.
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

// The file names are in Skin order, so the enumerator passed to picture names its file.
platform::ResourcePictureCache gSkins{
    "pop-norm-left.jpg",  "pop-norm-mid.jpg",  "pop-norm-right.jpg",  "pop-norm-right-nomenu.jpg",
    "pop-click-left.jpg", "pop-click-mid.jpg", "pop-click-right.jpg", "pop-click-right-nomenu.jpg",
    "pop-dis-right.jpg",  "mask_left.jpg",     "mask_mid.jpg",        "mask_right.jpg"};

QPixmap skin(Skin which) {
    return gSkins.picture(which);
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
    gSkins.clear();
}

} // namespace PillSkins
