/*
 * Builds a tool button whose click opens its menu at once. Each added row is a menu action whose
 * trigger goes through chooseRow, which stores the index and emits Action.
 */
#include "platform/BevelButton.h"

#include <QAction>
#include <QMenu>

namespace platform {

BevelButton::BevelButton(QWidget* parent) : QToolButton(parent), mRows(new QMenu(this)) {
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusPolicy(Qt::NoFocus);
    setMenu(mRows);
}

void BevelButton::AddRow(const QString& text) {
    // The row's position at adding time is captured, so the trigger needs no lookup.
    const int index = ListCount();
    QAction* row = mRows->addAction(text);
    connect(row, &QAction::triggered, this, [this, index] { chooseRow(index); });
}

int BevelButton::ListCount() const {
    return int(mRows->actions().size());
}

QString BevelButton::List(int index) const {
    const QList<QAction*> rows = mRows->actions();
    return index >= 0 && index < rows.size() ? rows.at(index)->text() : QString();
}

void BevelButton::chooseRow(int index) {
    if (index < 0 || index >= ListCount())
        return;
    mMenuValue = index;
    Q_EMIT Action();
}

} // namespace platform
