/*
 * Keeps the badge in file-level state and shows it by swapping the application's window icon.
 * drawBadge saves the unbadged icon once, then paints the style's information or warning icon onto
 * a 64-pixel copy of the current icon. resetBadge puts the saved icon back.
 */
#include "platform/DockBadge.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace platform {
namespace {
Badge gBadge = Badge::None;
QIcon gNormalIcon;
bool gHaveNormal = false;
constexpr int kIconSize = 64;
} // namespace

void drawBadge(Badge badge, int x, int y) {
    // Recorded before the checks below, so currentBadge reports the badge even with no
    // QApplication, or for None, which leaves the icon untouched.
    gBadge = badge;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app || badge == Badge::None)
        return;
    // Saved at the first badge only, so a later drawBadge never saves an already badged icon as
    // the normal one.
    if (!gHaveNormal) {
        gNormalIcon = QApplication::windowIcon();
        gHaveNormal = true;
    }
    // Drawn over the icon as it is now, as a badge is.
    QPixmap picture = QApplication::windowIcon().pixmap(kIconSize, kIconSize);
    if (picture.isNull()) {
        picture = QPixmap(kIconSize, kIconSize);
        picture.fill(Qt::transparent);
    }
    const QIcon mark = app->style()->standardIcon(badge == Badge::Note ? QStyle::SP_MessageBoxInformation
                                                                       : QStyle::SP_MessageBoxWarning);
    QPainter painter(&picture);
    // The mark is asked for at most the space left to the lower right corner: at (40, 40) that is
    // 24 by 24 pixels.
    painter.drawPixmap(x, y, mark.pixmap(kIconSize - x, kIconSize - y));
    painter.end();
    QApplication::setWindowIcon(QIcon(picture));
}

void resetBadge() {
    gBadge = Badge::None;
    if (gHaveNormal && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setWindowIcon(gNormalIcon);
}

Badge currentBadge() {
    return gBadge;
}

} // namespace platform
