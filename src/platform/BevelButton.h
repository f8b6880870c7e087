#pragma once

#include <QString>
#include <QToolButton>

class QMenu;

namespace platform {

// A bevel button with a drop-down menu of text rows: a click opens the menu, and choosing a row
// records its index as MenuValue and raises Action. The caption is the button's text, set by code.
class BevelButton : public QToolButton {
    Q_OBJECT
  public:
    explicit BevelButton(QWidget* parent = nullptr);

    void AddRow(const QString& text);
    int ListCount() const;
    // The text of the row at index, or the empty text when there is no such row.
    QString List(int index) const;
    // The index of the row chosen last, -1 before any choice.
    int MenuValue() const { return mMenuValue; }

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    // Chooses a row as the user would: records it and raises Action.
    void chooseRow(int index);

  Q_SIGNALS:
    void Action();

  private:
    QMenu* mRows;
    int mMenuValue = -1;
};

} // namespace platform
