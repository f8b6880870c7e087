#include "core/mWindowPlacement.h"

#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseSQL_Cache.h"

#include <QWidget>

namespace mWindowPlacement {

bool fKept() {
    return mCodeBaseGlv::GETpPlatform() != QLatin1String("M");
}

void sRestore(QWidget* window, const QString& key) {
    if (fKept())
        sRestoreAlways(window, key);
}

void sRestoreAlways(QWidget* window, const QString& key) {
    mCodeBaseSQL_Cache::SQL_s_Cache_FetchWindowPosition(key);
    int left = mCodeBaseGlv::GETpWinLeft();
    if (left >= 0 && left <= 19)
        left = 20;
    int top = mCodeBaseGlv::GETpWinTop();
    if (top >= 0 && top <= 59)
        top = 60;
    if (mCodeBaseGlv::GETpWinTransp() <= 10)
        mCodeBaseGlv::SETpWinTransp(100);
    window->move(left, top);
    window->setWindowOpacity(mCodeBaseGlv::GETpWinTransp() / 100.0);
}

void sStore(QWidget* window, const QString& key) {
    if (!fKept())
        return;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateWindowPosition(key, window->height(), window->width(), window->x(),
                                                         window->y(), 100);
}

} // namespace mWindowPlacement
