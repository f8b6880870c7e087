#include "platform/WindowWait.h"
#include "platform/Modals.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

// A wait looks at its condition at least this often, whatever wakes it or not.
constexpr int kLookAgainMs = 50;

int gWaits = 0;
int gModals = 0;
int gClosing = 0;
std::deque<std::function<void()>> gHeld;
// Windows whose close is kept: a second close of the same window adds nothing.
std::vector<QPointer<QObject>> gClosesHeld;
QPointer<QAction> gQuit;
bool gQuitHeld = false;
bool gReplayPosted = false;

// What became of a mouse press held during a wait. It goes only with its release: one whose release
// never came while held (it went to a modal dialog, say) is dropped, and so is its release.
enum class Press { Held, Released, Delivered, Dropped };
struct HeldPress {
    QPointer<QObject> target;
    Qt::MouseButton button = Qt::NoButton;
    std::shared_ptr<Press> state;
};
std::vector<HeldPress> gPresses;

bool holding() {
    return gWaits > 0 || gModals > 0;
}

void heldEnded();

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

// The widget (or window, or action) input was meant for can still take it: shown, enabled and not
// behind a modal dialog. Input that cannot is dropped, never aimed at whatever is there instead.
bool takesInput(QObject* target) {
    if (!target)
        return false;
    if (auto* widget = qobject_cast<QWidget*>(target)) {
        if (!widget->isVisible() || !widget->isEnabled())
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        return !modal || modal == widget->window() || modal->isAncestorOf(widget);
    }
    if (auto* window = qobject_cast<QWindow*>(target))
        return window->isVisible();
    return true;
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

// A close that is still kept is taken out of the list: true when it was still there to carry out.
bool takeClose(const QObject* target) {
    const auto kept = std::find(gClosesHeld.begin(), gClosesHeld.end(), target);
    const bool found = target && kept != gClosesHeld.end();
    std::erase_if(gClosesHeld, [&](const QPointer<QObject>& held) { return !held || held == target; });
    return found;
}

void keepClose(QObject* target) {
    for (const QPointer<QObject>& held : gClosesHeld)
        if (held == target)
            return;
    gClosesHeld.emplace_back(target);
    gHeld.push_back([window = QPointer<QObject>(target)] {
        if (takeClose(window))
            closeAgain(window);
    });
    heldEnded();
}

void keepQuit() {
    if (gQuitHeld || !gQuit)
        return;
    gQuitHeld = true;
    gHeld.push_back([] {
        if (std::exchange(gQuitHeld, false) && gQuit)
            gQuit->trigger();
    });
    heldEnded();
}

bool isQuitKey(const QEvent* event) {
    if (!gQuit || !gQuit->isEnabled())
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    for (const QKeySequence& shortcut : gQuit->shortcuts())
        if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

void holdClose(QObject* receiver, QEvent* event) {
    // Refused for now: the window stays as it is until the close runs again.
    event->ignore();
    keepClose(receiver);
}

void holdPress(QObject* receiver, const QMouseEvent* press) {
    std::erase_if(gPresses, [](const HeldPress& held) { return !held.target || *held.state != Press::Held; });
    auto state = std::make_shared<Press>(Press::Held);
    gPresses.push_back({receiver, press->button(), state});
    gHeld.push_back(
        [target = QPointer<QObject>(receiver), copy = std::shared_ptr<QEvent>(press->clone()), state] {
            if (*state != Press::Released || !takesInput(target)) {
                *state = Press::Dropped;
                return;
            }
            *state = Press::Delivered;
            QCoreApplication::sendEvent(target, copy.get());
        });
}

void holdRelease(QObject* receiver, const QMouseEvent* release) {
    std::shared_ptr<Press> state;
    const auto press = std::find_if(gPresses.begin(), gPresses.end(), [&](const HeldPress& held) {
        return held.target == receiver && held.button == release->button();
    });
    if (press != gPresses.end()) {
        state = press->state;
        gPresses.erase(press);
        if (*state == Press::Held)
            *state = Press::Released;
    }
    gHeld.push_back(
        [target = QPointer<QObject>(receiver), copy = std::shared_ptr<QEvent>(release->clone()), state] {
            // After a press delivered from here, the release goes too, whatever its widget does now; after
            // one dropped, neither does it; one whose press went before the wait is input as any other.
            if (state ? (*state == Press::Delivered && target) : takesInput(target))
                QCoreApplication::sendEvent(target, copy.get());
        });
}

void holdInput(QObject* receiver, const QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        holdPress(receiver, static_cast<const QMouseEvent*>(event));
        return;
    case QEvent::MouseButtonRelease:
        holdRelease(receiver, static_cast<const QMouseEvent*>(event));
        return;
    default:
        break;
    }
    gHeld.push_back([target = QPointer<QObject>(receiver), copy = std::shared_ptr<QEvent>(event->clone())] {
        if (takesInput(target))
            QCoreApplication::sendEvent(target, copy.get());
    });
}

// The top-level widget with this native window.
QWidget* topLevelWithId(WId id) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == id)
            return widget;
    return nullptr;
}

// Sees every event of the window's thread: while a wait runs it holds input and closes back; while
// a modal dialog shows, it keeps the quit key and the desktop's close of a window the dialog blocks,
// which the framework would drop.
class Holder : public QObject, public QAbstractNativeEventFilter {
  public:
    Holder() { internAtoms(); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!holding())
            return false;
        // The quit key reaches a modal dialog as a key (the framework gives the window behind no
        // shortcut), and comes during a wait as a key, a shortcut or both: taken once, and kept.
        if ((type == QEvent::KeyPress && isQuitKey(event)) ||
            (type == QEvent::Shortcut && receiver == gQuit)) {
            // A quit asked for while a close runs is that close.
            if (gClosing == 0)
                keepQuit();
            event->accept();
            return true;
        }
        if (gWaits == 0)
            return false;
        if (type == QEvent::Close && (receiver->isWidgetType() || receiver->isWindowType())) {
            holdClose(receiver, event);
            return true;
        }
        // A widget's window hands input on to the widget it is for: held there, with its aim (and
        // taken: it goes to no parent meanwhile).
        if (isInput(type) && !receiver->inherits("QWidgetWindow")) {
            holdInput(receiver, event);
            event->accept();
            return true;
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
#if QT_CONFIG(xcb)
        if (gModals == 0 || mDeleteWindow == 0 || eventType != "xcb_generic_event_t")
            return false;
        if ((static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        if (request->format != 32 || request->type != mProtocols || request->data.data32[0] != mDeleteWindow)
            return false;
        QWidget* window = topLevelWithId(request->window);
        QWidget* modal = QApplication::activeModalWidget();
        if (window && modal && window != modal)
            sCloseAskedBehindModal(window);
#else
        Q_UNUSED(eventType);
        Q_UNUSED(message);
#endif
        // The framework goes on as usual.
        return false;
    }

  private:
#if QT_CONFIG(xcb)
    void internAtoms() {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return;
        mProtocols = atom(x11->connection(), "WM_PROTOCOLS");
        mDeleteWindow = atom(x11->connection(), "WM_DELETE_WINDOW");
    }
    static xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
        const auto cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply ? reply->atom : 0;
        std::free(reply);
        return found;
    }
    xcb_atom_t mProtocols = 0;
    xcb_atom_t mDeleteWindow = 0;
#else
    void internAtoms() {}
#endif
};

void watchEvents() {
    static QPointer<Holder> holder;
    if (holder || !QCoreApplication::instance())
        return;
    holder = new Holder;
    holder->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(holder);
    QCoreApplication::instance()->installNativeEventFilter(holder);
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
    watchEvents();
    ++gModals;
}

ModalShown::~ModalShown() {
    --gModals;
    heldEnded();
}

CloseUnderWay::CloseUnderWay() {
    ++gClosing;
    // Carried out now: what was kept would only ask again.
    gClosesHeld.clear();
    gQuitHeld = false;
}

CloseUnderWay::~CloseUnderWay() {
    --gClosing;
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

bool fStepsHeld() {
    return holding();
}

void sAfterWaits(std::function<void()> step) {
    if (!holding()) {
        step();
        return;
    }
    gHeld.push_back(std::move(step));
}

void sKeepQuitBehindModals(QAction* quit) {
    watchEvents();
    gQuit = quit;
}

void sCloseAskedBehindModal(QWidget* window) {
    if (gClosing > 0 || !window || !window->isVisible())
        return;
    keepClose(window);
}

bool fCloseAsked(const QWidget* window) {
    if (!window)
        return false;
    if (gQuitHeld)
        return true;
    const QWindow* handle = window->windowHandle();
    return std::any_of(gClosesHeld.begin(), gClosesHeld.end(), [&](const QPointer<QObject>& held) {
        return held && (held == window || (handle && held == handle));
    });
}

} // namespace platform

namespace platform {

void sWhenNoModal(std::function<void()> step) {
    sAfterWaits(std::move(step));
}

} // namespace platform
