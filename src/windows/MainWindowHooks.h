#pragma once

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

// What the windows of this folder need of the main window and of the program's menu bar, which sit
// above them: the main window and the menu bar register these hooks, the windows call them.
namespace MainWindowHooks {

// The main window, parent of the servers, scripts, settings and About windows; nullptr while none
// exists.
QWidget* fMainWindow();
// Refill the main window's servers or scripts popup after a change; nothing while none exists.
void sServersChanged();
void sScriptsChanged();
// The main window registers itself and its popup refills while it exists; nullptr takes them back.
void SETpMainWindow(QWidget* window, std::function<void()> serversChanged,
                    std::function<void()> scriptsChanged);

// Puts the program's menus on another window's menu bar; nothing before the menu bar registers.
void sShareMenus(QMenuBar* bar);
void SETpMenuSharer(std::function<void(QMenuBar*)> sharer);
// The program's Edit menu, which a right click in a script field pops up; nullptr before the menu bar
// registers.
QMenu* fEditMenu();
void SETpEditMenu(std::function<QMenu*()> editMenu);

} // namespace MainWindowHooks
