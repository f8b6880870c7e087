#pragma once

#include <QToolBar>

class QAction;

// The main window's toolbar: Servers, Scripts, Speak, Zoom, Export, Help and Support, with its
// spacing items. A press raises Action with the item's name.
class tbMain : public QToolBar {
    Q_OBJECT
  public:
    explicit tbMain(QWidget* parent = nullptr);

    QAction* tooServers;
    QAction* tooScripts;
    QAction* spc2;
    QAction* tooSpeak;
    QAction* tooZoom;
    QAction* spc3;
    QAction* tooExport;
    QAction* ToolItem1;
    QAction* tooHelp;
    QAction* tooSupport;

  Q_SIGNALS:
    void Action(const QString& itemName);

  private:
    QAction* button(const char* name, const QString& caption, const QString& helpTag, const QPixmap& icon);
    QAction* spacer(const char* name, bool flexible);
};
