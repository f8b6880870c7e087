#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

// The menu or item of that name anywhere in a menu bar that carries the program's menus, or nullptr.
inline QAction* fMenuItemIn(const QMenuBar* bar, const QString& name) {
    if (!bar)
        return nullptr;
    for (QAction* top : bar->actions()) {
        if (top->objectName() == name)
            return top;
        if (QMenu* menu = top->menu())
            for (QAction* item : menu->actions())
                if (item->objectName() == name)
                    return item;
    }
    return nullptr;
}

// The items of a window's menu bar by name, one member per item, for every window that carries the
// program's menus. Window is the class that inherits these members and offers menuBar().
template <typename Window> class MenuItemAccessors {
  public:
    QAction* HelpMenu() const { return named("HelpMenu"); }
    QAction* HelpVemoHelp() const { return named("HelpVemoHelp"); }
    QAction* UntitledSeparator0() const { return named("UntitledSeparator0"); }
    QAction* HelpVisitOurWebsite() const { return named("HelpVisitOurWebsite"); }
    QAction* UntitledSeparator() const { return named("UntitledSeparator"); }
    QAction* HelpSendFeedback() const { return named("HelpSendFeedback"); }
    QAction* TovPreferences() const { return named("TovPreferences"); }
    QAction* HelpAboutVemo() const { return named("HelpAboutVemo"); }
    QAction* EnvironmentMenu() const { return named("EnvironmentMenu"); }
    QAction* EnvironmentViewWindowSettings() const { return named("EnvironmentViewWindowSettings"); }
    QAction* EditMenu() const { return named("EditMenu"); }
    QAction* EditSelectAll() const { return named("EditSelectAll"); }
    QAction* UntitledMenu0() const { return named("UntitledMenu0"); }
    QAction* EditClear() const { return named("EditClear"); }
    QAction* EditPaste() const { return named("EditPaste"); }
    QAction* EditCopy() const { return named("EditCopy"); }
    QAction* EditCut() const { return named("EditCut"); }
    QAction* UntitledMenu1() const { return named("UntitledMenu1"); }
    QAction* EditUndo() const { return named("EditUndo"); }
    QAction* FileMenu() const { return named("FileMenu"); }
    QAction* FileQuit() const { return named("FileQuit"); }
    QAction* FileCheckForUpdates() const { return named("FileCheckForUpdates"); }

  private:
    QAction* named(const char* name) const {
        return fMenuItemIn(static_cast<const Window*>(this)->menuBar(), QString::fromLatin1(name));
    }
};
