/*
 * Closes the program's windows through their close handlers. It first gathers the shown top-level
 * windows, leaving out the kept one and those that close with their owner, then closes each in
 * turn and stops at the first refusal. quitApplication runs that pass, then closes `last`, and
 * quits only when every close went through.
 */
#include "platform/WindowClosing.h"

#include <QApplication>
#include <QDockWidget>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {
// Popups, tooltips, the desktop widget and dock widgets are left to the window that holds them.
bool closesWithItsOwner(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop ||
           qobject_cast<const QDockWidget*>(window);
}
} // namespace

bool closeOtherWindows(const QWidget* keep) {
    // Guarded: a window closed earlier in the loop may take others with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != keep && window->isVisible() && !closesWithItsOwner(window))
            windows << window;
    // Checked again because an earlier close may have deleted or hidden this window.
    for (const QPointer<QWidget>& window : windows)
        if (window && window->isVisible() && !window->close())
            return false;
    return true;
}

void quitApplication(QWidget* last) {
    if (!closeOtherWindows(last))
        return;
    if (last && last->isVisible() && !last->close())
        return;
    // Reached only when no window refused, including `last`.
    QCoreApplication::quit();
}

} // namespace platform
