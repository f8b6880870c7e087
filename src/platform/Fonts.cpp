/*
 * Both fonts are read from the application font at each call.
 */
#include "platform/Fonts.h"

#include <QApplication>

namespace platform {

QFont systemFont() {
    return QApplication::font();
}

QFont smallSystemFont() {
    QFont small = QApplication::font();
    // 13 points gives 11; 8 points would give 6.8, raised to 7.
    small.setPointSizeF(std::max(7.0, small.pointSizeF() * 11.0 / 13.0));
    return small;
}

} // namespace platform
