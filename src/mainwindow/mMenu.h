#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The program's menu bar: File, Edit, Environment and Help. Every menu and item carries its name
// as objectName, so handlers and accessors find it by name.
class mMenu : public QMenuBar {
    Q_OBJECT
  public:
    // The single menu bar, created on the first call.
    static mMenu* instance();

    // The menu or item of that name anywhere in the bar, or nullptr.
    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const;
    // Gives another window's menu bar the same menus and items: a menu bar belongs to one window,
    // its actions may serve several.
    void sShareWith(QMenuBar* bar) const;

  private:
    mMenu();
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // Environment
    void Untitled3(); // Help
};
