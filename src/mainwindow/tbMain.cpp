/*
 * Builds the main window's toolbar: a fixed strip of seven icon buttons, captions under the icons,
 * with two fixed gaps and one stretching gap between them. The constructor's call order is the
 * order on the bar. Each button's press raises Action with the button's object name, so a single
 * handler can tell the buttons apart by name.
 */
#include "mainwindow/tbMain.h"

#include "controls/BundleIcons.h"

#include <QAction>
#include <QWidget>

tbMain::tbMain(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // All button icons are drawn at 32 by 32 pixels, whatever the pixmaps' own sizes.
    setIconSize(QSize(32, 32));
    tooServers = button("tooServers", "Servers", "Maintain Servers List", BundleIcons::servers());
    tooScripts = button("tooScripts", "Scripts", "Maintain Scripts List", BundleIcons::scripts());
    spc2 = spacer("spc2", false);
    tooSpeak = button("tooSpeak", "Speak", "Speak the Query", BundleIcons::speaker());
    tooZoom = button("tooZoom", "Zoom", "Hides / Shows the Databases List", BundleIcons::zoom_in());
    spc3 = spacer("spc3", false);
    tooExport = button("tooExport", "Export", "Export the Results Set", BundleIcons::savefile());
    // The one expanding spacer takes up the spare width, which pushes Help and Support to the far
    // end of the bar.
    ToolItem1 = spacer("ToolItem1", true);
    tooHelp = button("tooHelp", "Help", "Open the Help Window", BundleIcons::help());
    tooSupport = button("tooSupport", "Support", "Send an Email to Support", BundleIcons::support());
}

QAction* tbMain::button(const char* name, const QString& caption, const QString& helpTag,
                        const QPixmap& icon) {
    QAction* action = addAction(QIcon(icon), caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(helpTag);
    // The name is copied into the lambda by value, so the signal carries the object name and not
    // the caption: captions can change without breaking the handler that compares names.
    const QString itemName = QString::fromLatin1(name);
    connect(action, &QAction::triggered, this, [this, itemName] { Q_EMIT Action(itemName); });
    return action;
}

// The two spacing kinds stay distinct: a fixed space and a flexible one.
QAction* tbMain::spacer(const char* name, bool flexible) {
    // The blank widget is parented to the toolbar, which therefore owns and deletes it.
    auto* space = new QWidget(this);
    if (flexible)
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    else
        space->setFixedWidth(16);
    QAction* action = addWidget(space);
    action->setObjectName(QString::fromLatin1(name));
    action->setText(QStringLiteral("Untitled"));
    return action;
}
