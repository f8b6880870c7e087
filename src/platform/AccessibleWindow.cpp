#include "platform/AccessibleWindow.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace platform {
namespace {
constexpr char kMark[] = "vemoAccessibleWindow";

// Asked for each class of the object in turn, the object's own first: it answers at once for a
// marked window, before Qt's own factory would call it a client area.
QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !widget->isWindow() || !widget->property(kMark).toBool())
        return nullptr;
    const bool dialog = widget->windowType() == Qt::Dialog;
    return new QAccessibleWidget(widget, dialog ? QAccessible::Dialog : QAccessible::Window);
}
} // namespace

void sMakeAccessibleWindow(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(windowInterface);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kMark, true);
}

} // namespace platform
