/*
 * Holds, in file-local state, the main window and the callbacks that the main window and the menu
 * bar register. Each call forwards to its callback and does nothing while that callback is
 * unregistered.
 */
#include "windows/MainWindowHooks.h"

#include <QPointer>
#include <QWidget>

namespace MainWindowHooks {
namespace {
// A QPointer, so a destroyed main window reads as nullptr and the popup refills are skipped.
QPointer<QWidget> pMainWindow;
std::function<void()> pServersChanged;
std::function<void()> pScriptsChanged;
std::function<void(QMenuBar*)> pMenuSharer;
std::function<QMenu*()> pEditMenu;
} // namespace

QWidget* fMainWindow() {
    return pMainWindow;
}

void sServersChanged() {
    if (pMainWindow && pServersChanged)
        pServersChanged();
}

void sScriptsChanged() {
    if (pMainWindow && pScriptsChanged)
        pScriptsChanged();
}

void SETpMainWindow(QWidget* window, std::function<void()> serversChanged,
                    std::function<void()> scriptsChanged) {
    pMainWindow = window;
    // Clearing the window also drops both refill callbacks.
    pServersChanged = window ? std::move(serversChanged) : nullptr;
    pScriptsChanged = window ? std::move(scriptsChanged) : nullptr;
}

void sShareMenus(QMenuBar* bar) {
    if (pMenuSharer)
        pMenuSharer(bar);
}

void SETpMenuSharer(std::function<void(QMenuBar*)> sharer) {
    pMenuSharer = std::move(sharer);
}

QMenu* fEditMenu() {
    return pEditMenu ? pEditMenu() : nullptr;
}

void SETpEditMenu(std::function<QMenu*()> editMenu) {
    pEditMenu = std::move(editMenu);
}

} // namespace MainWindowHooks
