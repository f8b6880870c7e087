/*
 * Stores each placed child's locks and its right and bottom gaps as dynamic properties, and gives
 * each container one LockFollower event filter, owned by the container, which recomputes the
 * locked children's geometry from those properties on every resize. placeLocked sets the geometry
 * and properties. setLockedGeometry moves a child and refreshes its gaps, so later resizes keep
 * the new distances.
 */
#include "platform/EdgeLocks.h"

#include <QEvent>
#include <QPointer>

namespace platform {
namespace {

const char* const kLocksProperty = "vemoLocks";
const char* const kGapsProperty = "vemoLockGaps"; // right and bottom distances to the container's edges

// Re-places the locked children of one container whenever it changes size.
class LockFollower : public QObject {
  public:
    explicit LockFollower(QWidget* container) : QObject(container) { container->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            follow(static_cast<QWidget*>(watched));
        // Returning false lets the container still handle its own resize.
        return false;
    }

  private:
    static void follow(QWidget* container) {
        const QSize size = container->size();
        for (QObject* object : container->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (!child || !child->property(kLocksProperty).isValid())
                continue;
            const Locks locks = child->property(kLocksProperty).toInt();
            const QPoint gaps = child->property(kGapsProperty).toPoint();
            QRect r = child->geometry();
            // Example: a child at x 10, width 80, right gap 20, in a container now 300 wide: with
            // both locks its width becomes 300-10-20=270; with only LockRight it moves to x
            // 300-20-80=200.
            if ((locks & LockLeft) && (locks & LockRight))
                r.setWidth(size.width() - r.x() - gaps.x());
            else if (locks & LockRight)
                r.moveLeft(size.width() - gaps.x() - r.width());
            if ((locks & LockTop) && (locks & LockBottom))
                r.setHeight(size.height() - r.y() - gaps.y());
            else if (locks & LockBottom)
                r.moveTop(size.height() - gaps.y() - r.height());
            if (r != child->geometry())
                child->setGeometry(r);
        }
    }
};

void ensureFollower(QWidget* container) {
    // Placing several children in one container therefore installs a single filter, not one per
    // child.
    for (QObject* o : container->children())
        if (dynamic_cast<LockFollower*>(o))
            return;
    new LockFollower(container);
}

void rememberGaps(QWidget* child, const QRect& rect) {
    const QSize size = child->parentWidget()->size();
    // rect.right() is x+width-1, hence the -1: x 10, width 80 in a 120-wide parent gives a gap of
    // 120-89-1=30.
    child->setProperty(kGapsProperty,
                       QPoint(size.width() - rect.right() - 1, size.height() - rect.bottom() - 1));
}

} // namespace

void placeLocked(QWidget* child, const QRect& rect, Locks locks) {
    QWidget* container = child->parentWidget();
    child->setGeometry(rect);
    // Without a parent the child is only placed: no locks are stored and nothing follows later
    // resizes.
    if (!container)
        return;
    child->setProperty(kLocksProperty, locks);
    rememberGaps(child, rect);
    ensureFollower(container);
}

void setLockedGeometry(QWidget* child, const QRect& rect) {
    child->setGeometry(rect);
    // A child never placed with locks is only moved, gaining no gaps.
    if (child->parentWidget() && child->property(kLocksProperty).isValid())
        rememberGaps(child, rect);
}

Locks locksOf(const QWidget* child) {
    // A child without the property gives 0.
    return child->property(kLocksProperty).toInt();
}

} // namespace platform
