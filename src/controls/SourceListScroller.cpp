/*
 * A vertical scroll bar that binds itself to the SourceList it sits in on its first Polish event,
 * lets that list set it up, adopts the list's top and bottom edge locks, and then scrolls the list
 * with every value change.
 */
#include "controls/SourceListScroller.h"

#include "controls/SourceList.h"
#include "platform/EdgeLocks.h"

#include <QEvent>

SourceListScroller::SourceListScroller(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    connect(this, &QScrollBar::valueChanged, this, &SourceListScroller::Event_ValueChanged);
}

bool SourceListScroller::event(QEvent* e) {
    const bool handled = QScrollBar::event(e);
    if (e->type() == QEvent::Polish)
        open();
    return handled;
}

void SourceListScroller::open() {
    if (mOpened)
        return;
    mOpened = true;
    Event_Open();
}

void SourceListScroller::Event_Open() {
    auto* list = qobject_cast<SourceList*>(parentWidget());
    if (!list)
        return;
    target = list;
    if (list->Scroller)
        list->SetupScroller();
    const platform::Locks vertical = platform::LockTop | platform::LockBottom;
    // Keeps its own locks other than top and bottom, and takes top and bottom from the list alone.
    const platform::Locks locks =
        (platform::locksOf(this) & ~vertical) | (platform::locksOf(list) & vertical);
    platform::placeLocked(this, geometry(), locks);
}

void SourceListScroller::Event_ValueChanged() {
    if (target)
        target->setScrollY(value());
}
