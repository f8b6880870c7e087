#include "mainwindow/mMenu.h"
#include "windows/MainWindowHooks.h"
#include "windows/MenuItemAccessors.h"

#include "mainwindow/wMain.h"
#include "platform/Modals.h"
#include "platform/ScriptEdit.h"
#include "platform/SingleWindow.h"
#include "platform/WindowClosing.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
platform::SingleWindow<mMenu> gMenu;

struct ItemDesign {
    const char* name;
    const char* caption; // "-" for a separator
    const char* shortcut;
};

QMenu* addMenuTo(QMenuBar* bar, const char* name, const char* caption,
                 std::initializer_list<ItemDesign> items) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromUtf8(name));
    menu->menuAction()->setObjectName(QString::fromUtf8(name));
    for (const ItemDesign& design : items) {
        QAction* action = QString::fromUtf8(design.caption) == "-"
                              ? menu->addSeparator()
                              : menu->addAction(QString::fromUtf8(design.caption));
        action->setObjectName(QString::fromUtf8(design.name));
        if (design.shortcut && *design.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(design.shortcut)));
    }
    return menu;
}

// The standard editing commands act on the widget that has the keyboard focus, through its slot of
// that name (the script fields' own, which wait for a change of their text under way).
void forwardToFocus(QAction* action, const char* slot) {
    QObject::connect(action, &QAction::triggered, action, [slot] {
        if (QWidget* focus = QApplication::focusWidget())
            QMetaObject::invokeMethod(focus, slot);
    });
}

// The script fields take a long selection out over turns, and during a change of their text wait
// their turn, as their Delete key does.
void deleteSelection() {
    QWidget* focus = QApplication::focusWidget();
    if (auto* script = qobject_cast<platform::ScriptEdit*>(focus))
        script->deleteSelection();
    else if (auto* edit = qobject_cast<QTextEdit*>(focus))
        edit->textCursor().removeSelectedText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->textCursor().removeSelectedText();
    else if (auto* line = qobject_cast<QLineEdit*>(focus))
        line->del();
}
} // namespace

mMenu* mMenu::instance() {
    return gMenu.instance([] { return new mMenu(); }, [](mMenu*) {});
}

mMenu::mMenu() {
    setObjectName(QStringLiteral("mMenu"));
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    // The help window carries these menus too; it sits below the menu bar and asks through a hook.
    MainWindowHooks::SETpMenuSharer([](QMenuBar* bar) { instance()->sShareWith(bar); });
    MainWindowHooks::SETpEditMenu([] { return instance()->menu(QStringLiteral("EditMenu")); });
}

void mMenu::Untitled0() {
    QMenu* file =
        addMenuTo(this, "FileMenu", "&File",
                  {{"FileCheckForUpdates", "Check For Updates ...", ""}, {"FileQuit", "&Quit", "Ctrl+Q"}});
    Q_UNUSED(file);
    QAction* quit = item("FileQuit");
    quit->setMenuRole(QAction::QuitRole);
    // Quit is the framework's: every window closes through its own handler, the main window last.
    // Its shortcut works in every window, also those without a menu bar of their own.
    quit->setShortcutContext(Qt::ApplicationShortcut);
    // Pressed behind a flow's modal warning (where the framework refuses it), it is kept for the
    // warning's end.
    platform::sKeepQuitBehindModals(quit);
    // Quit closes the main window as its close button does: running work stops first, then the
    // question about uncommitted changes, then the other windows and the program end; Cancel leaves
    // every window open.
    connect(quit, &QAction::triggered, this, [] {
        wMain* main = wMain::existing();
        if (main && main->isVisible()) {
            main->close();
            return;
        }
        platform::quitApplication(main);
    });
    item("FileCheckForUpdates")->setMenuRole(QAction::ApplicationSpecificRole);
}

void mMenu::Untitled1() {
    addMenuTo(this, "EditMenu", "&Edit",
              {{"EditUndo", "&Undo", "Ctrl+Z"},
               {"UntitledMenu1", "-", ""},
               {"EditCut", "Cu&t", "Ctrl+X"},
               {"EditCopy", "&Copy", "Ctrl+C"},
               {"EditPaste", "&Paste", "Ctrl+V"},
               {"EditClear", "&Delete", ""},
               {"UntitledMenu0", "-", ""},
               {"EditSelectAll", "Select &All", "Ctrl+A"}});
    forwardToFocus(item("EditUndo"), "undo");
    forwardToFocus(item("EditCut"), "cut");
    forwardToFocus(item("EditCopy"), "copy");
    forwardToFocus(item("EditPaste"), "paste");
    forwardToFocus(item("EditSelectAll"), "selectAll");
    connect(item("EditClear"), &QAction::triggered, this, &deleteSelection);
    // The editors handle these keys themselves; the menu shows them and acts when chosen.
    for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditSelectAll"})
        item(name)->setShortcutContext(Qt::WidgetShortcut);
}

void mMenu::Untitled2() {
    addMenuTo(this, "EnvironmentMenu", "Environment",
              {{"EnvironmentViewWindowSettings", "View Window Settings", ""}});
}

void mMenu::Untitled3() {
    addMenuTo(this, "HelpMenu", "Help",
              {{"HelpAboutVemo", "About Vemo", ""},
               {"TovPreferences", "Preferences", ""},
               {"HelpSendFeedback", "Send Feedback", ""},
               {"UntitledSeparator", "-", ""},
               {"HelpVisitOurWebsite", "Visit Our Website", ""},
               {"UntitledSeparator0", "-", ""},
               {"HelpVemoHelp", "Vemo Help", ""}});
    item("HelpAboutVemo")->setMenuRole(QAction::AboutRole);
    item("TovPreferences")->setMenuRole(QAction::PreferencesRole);
}

QAction* mMenu::item(const QString& name) const {
    return fMenuItemIn(this, name);
}

void mMenu::sShareWith(QMenuBar* bar) const {
    for (QAction* top : actions())
        bar->addAction(top);
}

QMenu* mMenu::menu(const QString& name) const {
    QAction* a = item(name);
    return a ? a->menu() : nullptr;
}
