#pragma once

#include <QToolBar>

class QAction;

// The help window's toolbar: Speak and Print, then a spacing item. A press raises Action with the
// item's name.
class tbHelp : public QToolBar {
    Q_OBJECT
  public:
    explicit tbHelp(QWidget* parent = nullptr);

    QAction* tooSpeak;
    QAction* tooPrint;
    QAction* ToolItem1;

  Q_SIGNALS:
    void Action(const QString& itemName);

  private:
    QAction* button(const char* name, const QString& caption, const QString& helpTag, const QPixmap& icon);
    QAction* spacer(const char* name);
};
