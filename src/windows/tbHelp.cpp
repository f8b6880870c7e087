/*
 * Builds the help window's toolbar: two icon buttons with their text under the icon, then a
 * fixed-width spacing item, added in that order to a toolbar that can neither move nor float. Each
 * button's press emits Action with the object name it was given, so a listener tells the buttons
 * apart by that name alone.
 */
#include "windows/tbHelp.h"

#include "controls/BundleIcons.h"

#include <QAction>
#include <QWidget>

namespace {
constexpr int kSpacerWidth = 16;
constexpr int kIconSize = 32;
} // namespace

tbHelp::tbHelp(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("tbHelp1"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(kIconSize, kIconSize));
    tooSpeak = button("tooSpeak", QStringLiteral("Speak"), QStringLiteral("Read the Help Text Aloud"),
                      BundleIcons::speaker());
    tooPrint = button("tooPrint", QStringLiteral("Print"), QStringLiteral("Print the Help Text"),
                      BundleIcons::printer());
    ToolItem1 = spacer("ToolItem1");
}

QAction* tbHelp::button(const char* name, const QString& caption, const QString& helpTag,
                        const QPixmap& icon) {
    QAction* action = addAction(QIcon(icon), caption);
    const QString itemName = QString::fromLatin1(name);
    action->setObjectName(itemName);
    action->setToolTip(helpTag);
    // The name is captured as a QString by value, so the lambda keeps its own copy and does not
    // hold on to the char pointer.
    connect(action, &QAction::triggered, this, [this, itemName] { Q_EMIT Action(itemName); });
    return action;
}

// The fixed spacing kind, as on the main window's toolbar.
QAction* tbHelp::spacer(const char* name) {
    // Parented to the toolbar, which deletes it, and held at 16 pixels wide whatever room the
    // toolbar has.
    auto* space = new QWidget(this);
    space->setFixedWidth(kSpacerWidth);
    QAction* action = addWidget(space);
    action->setObjectName(QString::fromLatin1(name));
    action->setText(QStringLiteral("Untitled"));
    return action;
}
