#include "mainwindow/wMain.h"

#include "core/Vemo.h"
#include "core/mScreenSettings.h"
#include "mainwindow/mMenu.h"
#include "windows/wSQLHistory.h"

#include <QCloseEvent>
#include <QPointer>

namespace {
QPointer<wMain> gInstance;
constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 625;
} // namespace

wMain* wMain::instance() {
    if (!gInstance) {
        gInstance = new wMain();
        gInstance->Event_Open();
        gInstance->show();
    }
    return gInstance;
}

wMain* wMain::existing() {
    return gInstance;
}

wMain::wMain() {
    setObjectName(QStringLiteral("wMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
}

wMain::~wMain() = default;

void wMain::Layout() {
    setMenuBar(mMenu::instance());
    setWindowTitle(QStringLiteral("Vemo"));
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(kDesignWidth, kDesignHeight);
    setMaximumSize(32000, 32000);
}

void wMain::Event_Open() {
    sGetWindowPosition();
    wSQLHistory::instance(); // docks itself at the bottom
}

void wMain::sGetWindowPosition() {
    const int height = std::max(mScreenSettings::GETpWinHeight(), minimumHeight());
    const int width = std::max(mScreenSettings::GETpWinWidth(), minimumWidth());
    int left = mScreenSettings::GETpWinLeft();
    if (left >= 0 && left <= 44)
        left = 45;
    int top = mScreenSettings::GETpWinTop();
    if (top >= 0 && top <= 119)
        top = 120;
    int transparency = mScreenSettings::GETpWinTransp();
    if (transparency <= 10) {
        transparency = 100;
        mScreenSettings::SETpWinTransp(100);
    }
    resize(width, height);
    move(left, top);
    mTransparency = transparency;
    setWindowOpacity(transparency / 100.0);
}

void wMain::Event_Close() {
    if (wSQLHistory* drawer = wSQLHistory::existing())
        drawer->close();
    Vemo* app = App();
    if (!app || !app->GETpPrefsDelete()) {
        // Saved as restored: the frame's position and the content's size, so the window does
        // not creep by its frame at every start.
        mScreenSettings::sSavePrefs(QStringLiteral("wMain"), height(), width(), x(), y(), mTransparency);
    }
}

void wMain::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
    QCoreApplication::quit();
}
