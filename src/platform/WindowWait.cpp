#include "platform/WindowWait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace platform {
namespace {

// A wait looks at its condition at least this often, whatever wakes it or not.
constexpr int kLookAgainMs = 50;

int gWaits = 0;
int gModals = 0;
std::deque<std::function<void()>> gHeld;
// Windows whose close is held: a second close of the same window adds nothing.
std::vector<QPointer<QObject>> gClosesHeld;
bool gReplayPosted = false;

bool holding() {
    return gWaits > 0 || gModals > 0;
}

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

void closeAgain(QObject* target) {
    if (auto* widget = qobject_cast<QWidget*>(target)) {
        if (widget->isVisible())
            widget->close();
    } else if (auto* window = qobject_cast<QWindow*>(target)) {
        if (window->isVisible())
            window->close();
    }
}

void holdClose(QObject* receiver, QEvent* event) {
    // Refused for now: the window stays as it is until the close runs again.
    event->ignore();
    for (const QPointer<QObject>& held : gClosesHeld)
        if (held == receiver)
            return;
    gClosesHeld.emplace_back(receiver);
    gHeld.push_back([target = QPointer<QObject>(receiver)] {
        std::erase_if(gClosesHeld, [&](const QPointer<QObject>& held) { return !held || held == target; });
        closeAgain(target);
    });
}

void holdInput(QObject* receiver, const QEvent* event) {
    gHeld.push_back([target = QPointer<QObject>(receiver), copy = std::shared_ptr<QEvent>(event->clone())] {
        if (target)
            QCoreApplication::sendEvent(target, copy.get());
    });
}

// Sees every event of the window's thread; while a wait runs it holds input and closes back.
class Holder : public QObject {
  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (gWaits == 0)
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Close && (receiver->isWidgetType() || receiver->isWindowType())) {
            holdClose(receiver, event);
            return true;
        }
        if (isInput(type)) {
            holdInput(receiver, event);
            return true;
        }
        return false;
    }
};

void watchEvents() {
    static QPointer<Holder> holder;
    if (holder || !QCoreApplication::instance())
        return;
    holder = new Holder;
    holder->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(holder);
}

void replay();

// The last wait has ended: what was held runs from the event loop, after the handler that waited.
void heldEnded() {
    if (holding() || gHeld.empty() || gReplayPosted || !QCoreApplication::instance())
        return;
    gReplayPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &replay, Qt::QueuedConnection);
}

void replay() {
    gReplayPosted = false;
    // A wait began before this came round: what is held stays, in order, for its end.
    if (holding())
        return;
    std::deque<std::function<void()>> steps = std::exchange(gHeld, {});
    while (!steps.empty()) {
        std::function<void()> step = std::move(steps.front());
        steps.pop_front();
        sAfterWaits(std::move(step));
    }
}

} // namespace

HeldWaits::HeldWaits() {
    watchEvents();
    ++gWaits;
}

HeldWaits::~HeldWaits() {
    --gWaits;
    heldEnded();
}

ModalShown::ModalShown() {
    ++gModals;
}

ModalShown::~ModalShown() {
    --gModals;
    heldEnded();
}

bool waitUntil(const std::function<bool()>& done, int waitMs) {
    if (done())
        return true;
    const HeldWaits held;
    // Not an event loop of its own: one started after the application was asked to quit would end
    // at once. Whatever ended the last turn, a timer stands for the next look.
    QTimer lookAgain;
    lookAgain.setSingleShot(true);
    lookAgain.setTimerType(Qt::PreciseTimer);
    const QDeadlineTimer until(waitMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(waitMs));
    QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
    while (!done() && !until.hasExpired()) {
        if (!lookAgain.isActive()) {
            const qint64 left = until.remainingTime();
            lookAgain.start(int(left < 0 ? kLookAgainMs : std::clamp<qint64>(left, 1, kLookAgainMs)));
        }
        // The user's input is taken in and held here, not left with the window system: whatever
        // runs after the wait (a modal warning) would otherwise be given it.
        events->processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

bool fWaiting() {
    return gWaits > 0;
}

void sAfterWaits(std::function<void()> step) {
    if (!holding()) {
        step();
        return;
    }
    gHeld.push_back(std::move(step));
}

} // namespace platform
