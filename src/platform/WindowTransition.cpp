/*
 * Plays flip, cube and fade transitions as Qt property animations on a top-level window. Each
 * transition fades the window's opacity to zero and, for a flip or cube, also animates its
 * geometry. When the animations end, the window's size limits, geometry and opacity are put back,
 * and the caller's callback runs. transitions() hands out the real player unless a test has
 * installed its own through setTransitionPlayer.
 */
#include "platform/WindowTransition.h"

#include <QGuiApplication>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <utility>

namespace platform {
namespace {

// Displays on which a window's geometry and opacity cannot be animated where the user sees it.
bool gOnAnyDisplay = false;

// Refuses the offscreen and minimal platforms and any Wayland platform, unless tests have switched
// the check off.
bool displayCanAnimate() {
    if (gOnAnyDisplay)
        return true;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal") &&
           !name.startsWith(QLatin1String("wayland"));
}

// Where the window's frame ends up: folded to one edge (flip), pushed out past it (cube).
QRect foldedGeometry(const QRect& from, int option) {
    // For a 300x200 frame at (100,50), Left gives a 1x200 strip at x=100, Right one at x=399
    // (from.right()), Up a 300x1 strip at y=50. Down and any other code give the bottom edge.
    switch (option) {
    case kDirectionLeft:
        return QRect(from.left(), from.top(), 1, from.height());
    case kDirectionRight:
        return QRect(from.right(), from.top(), 1, from.height());
    case kDirectionUp:
        return QRect(from.left(), from.top(), from.width(), 1);
    default:
        return QRect(from.left(), from.bottom(), from.width(), 1);
    }
}

// The frame moves by its own size: the same 300x200 frame at (100,50) goes to x=-200 for Left and
// to y=-150 for Up.
QRect pushedGeometry(const QRect& from, int option) {
    switch (option) {
    case kDirectionLeft:
        return from.translated(-from.width(), 0);
    case kDirectionRight:
        return from.translated(from.width(), 0);
    case kDirectionUp:
        return from.translated(0, -from.height());
    default:
        return from.translated(0, from.height());
    }
}

class SystemTransitions : public TransitionPlayer {
  public:
    bool play(const TransitionRequest& request, double seconds, std::function<void()> finished) override {
        // The request may name any widget; its top-level window is the one animated.
        QPointer<QWidget> window = request.window ? request.window->window() : nullptr;
        if (!window || !window->isVisible() || !displayCanAnimate())
            return false;
        // For example, 0.25 s gives 250 ms; a negative duration is clamped to 0.
        const int ms = std::max(0, int(seconds * 1000));
        const QRect geometry = window->geometry();
        const qreal opacity = window->windowOpacity();
        const QSize minimum = window->minimumSize();
        const QSize maximum = window->maximumSize();
        // A window's size limits would otherwise stop it from folding away.
        window->setMinimumSize(1, 1);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

        // Not the window's child: the transition still ends, and the caller goes on, when the
        // window goes meanwhile (its animations go with it, and the transition ends at once).
        auto* group = new QParallelAnimationGroup();
        // If the window is deleted mid-play, the group drops the animations that point at it.
        QObject::connect(window.data(), &QObject::destroyed, group, [group] { group->clear(); });
        auto* fade = new QPropertyAnimation(window.data(), "windowOpacity", group);
        fade->setDuration(ms);
        fade->setStartValue(opacity);
        fade->setEndValue(0.0);
        if (request.type == kTransitionFlip || request.type == kTransitionCube) {
            auto* move = new QPropertyAnimation(window.data(), "geometry", group);
            move->setDuration(ms);
            move->setStartValue(geometry);
            move->setEndValue(request.type == kTransitionFlip ? foldedGeometry(geometry, request.option)
                                                              : pushedGeometry(geometry, request.option));
            move->setEasingCurve(QEasingCurve::InOutQuad);
        }
        // Captures the starting state by value, so it can be restored even though the animations
        // changed it.
        QObject::connect(group, &QAbstractAnimation::finished, group, [=, finished = std::move(finished)] {
            if (window) {
                window->setMinimumSize(minimum);
                window->setMaximumSize(maximum);
                window->setGeometry(geometry);
                window->setWindowOpacity(opacity);
            }
            if (finished)
                finished();
        });
        // Draws the window before the first animation frame.
        window->repaint();
        // The group deletes itself once it stops.
        group->start(QAbstractAnimation::DeleteWhenStopped);
        return true;
    }
};

SystemTransitions gSystem;
TransitionPlayer* gPlayer = nullptr;

} // namespace

TransitionPlayer& transitions() {
    // The real player is the fallback whenever no test player is set.
    return gPlayer ? *gPlayer : gSystem;
}

TransitionPlayer* setTransitionPlayer(TransitionPlayer* player) {
    // Returns the previous player, so a test can restore it.
    return std::exchange(gPlayer, player);
}

TransitionPlayer& systemTransitions() {
    return gSystem;
}

void playOnAnyDisplay(bool play) {
    gOnAnyDisplay = play;
}

} // namespace platform
