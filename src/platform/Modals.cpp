/*
 * Defers work until no modal dialog shows, and keeps the quit and window-close requests that
 * arrive while one does. ModalShown counts the program's own dialogs, and sWhenNoModal either runs
 * a step at once or queues it. runKept drains the queue in order through a queued call, once the
 * count drops to zero or a foreign modal widget hides. BehindModals, installed once on the
 * application, turns the quit shortcut and X11 delete-window messages aimed at blocked windows
 * into kept steps. fCloseKept and sCloseKeptBegins let close handling see and clear those kept
 * requests.
 */
#include "platform/Modals.h"

#include "platform/X11Keys.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace platform {
namespace {

// gModals counts live ModalShown objects, gKept holds waiting steps in order, and gRunPosted stops
// a second runKept being queued while one is pending.
int gModals = 0;
std::deque<std::function<void()>> gKept;
bool gRunPosted = false;
// Windows whose close was asked for behind a modal dialog: a second ask adds nothing.
std::vector<QPointer<QWidget>> gClosesKept;
QPointer<QAction> gQuit;
// Set while a quit step waits, so repeated quit keys behind a dialog queue a single trigger.
bool gQuitKept = false;

void runKept();

// A modal dialog that is not the program's own (none should be): its end is watched for, not looked
// at again and again.
class ForeignModalWatch : public QObject {
  public:
    // The filter removes itself, so it fires once per dialog, and returning false leaves the
    // dialog's own handling untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            watched->removeEventFilter(this);
            postRun();
        }
        return false;
    }
    // Nothing is posted with an empty queue or no application, and a run already posted is not
    // doubled.
    static void postRun() {
        if (gRunPosted || gKept.empty() || !QCoreApplication::instance())
            return;
        gRunPosted = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &runKept, Qt::QueuedConnection);
    }
};

// The watch is created lazily and parented to the application; the QPointer lets a new one be made
// after the old one is deleted with it.
ForeignModalWatch* foreignWatch() {
    static QPointer<ForeignModalWatch> watch;
    if (!watch && QCoreApplication::instance()) {
        watch = new ForeignModalWatch;
        watch->setParent(QCoreApplication::instance());
    }
    return watch;
}

// Each step is moved out and popped before it runs, so a step that calls sWhenNoModal appends
// behind the rest instead of being run twice.
void runKept() {
    gRunPosted = false;
    while (!gKept.empty()) {
        // A step may show a dialog: what is left waits for its end, in order.
        if (fModalShown()) {
            // Only a foreign dialog needs the watch; while gModals is above zero, the ModalShown
            // destructor posts the next run.
            if (gModals == 0)
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->installEventFilter(foreignWatch());
            return;
        }
        std::function<void()> step = std::move(gKept.front());
        gKept.pop_front();
        step();
    }
}

bool isQuitKey(QKeyCombination key) {
    if (!gQuit || !gQuit->isEnabled())
        return false;
    // The keypad modifier is dropped so that a keypad key matches a shortcut bound to the main
    // key; only an exact match counts.
    const QKeySequence pressed(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
    for (const QKeySequence& shortcut : gQuit->shortcuts())
        if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

void keepQuit() {
    // Nothing is added when a quit is already kept, a close is under way or no quit action is
    // registered.
    if (gQuitKept || fCloseUnderWay() || !gQuit)
        return;
    gQuitKept = true;
    sWhenNoModal([] {
        // std::exchange clears the flag before the trigger, so the step acts once, and not at all
        // if sCloseKeptBegins cleared it first.
        if (std::exchange(gQuitKept, false) && gQuit && !fCloseUnderWay())
            gQuit->trigger();
    });
}

// A linear scan of the top-level widgets by native id; it returns null for a window the program
// does not own.
QWidget* topLevelWithId(WId id) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->internalWinId() == id)
            return widget;
    return nullptr;
}

// While a modal dialog shows: keeps the quit key (the framework gives the window behind no
// shortcut) and the desktop's close of a window the dialog blocks (the framework drops it).
class BehindModals : public QObject, public QAbstractNativeEventFilter {
  public:
    BehindModals() { internAtoms(); }

  protected:
    // The quit key is accepted and swallowed only while a modal dialog shows; every other key
    // passes on.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !fModalShown())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!isQuitKey(QKeyCombination(key->modifiers(), Qt::Key(key->key()))))
            return false;
        keepQuit();
        event->accept();
        return true;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
#if QT_CONFIG(xcb)
        // An atom of 0 means interning failed or there is no X11 connection, so the filter does
        // nothing.
        if (mDeleteWindow == 0 || eventType != "xcb_generic_event_t")
            return false;
        // The high bit marks events sent by another client, so it is masked off before the type is
        // compared.
        const uint8_t type = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
        // A keyboard-map change empties the cached symbols, so symbolsOf reads the map again.
        if (type == XCB_MAPPING_NOTIFY)
            mSymbols.clear();
        if (!fModalShown())
            return false;
        if (type == XCB_KEY_PRESS) {
            const auto* press = static_cast<const xcb_key_press_event_t*>(message);
            // Key presses are reported, never eaten; sKeyPressedBehindModal decides whether this
            // is the quit key for a blocked window.
            sKeyPressedBehindModal(topLevelWithId(press->event),
                                   fKeyFromX11(symbolsOf(press->detail), press->state));
            return false;
        }
        if (type != XCB_CLIENT_MESSAGE)
            return false;
        const auto* request = static_cast<const xcb_client_message_event_t*>(message);
        // Only a 32-bit WM_PROTOCOLS message whose first word is WM_DELETE_WINDOW counts as a
        // desktop close request.
        if (request->format != 32 || request->type != mProtocols || request->data.data32[0] != mDeleteWindow)
            return false;
        QWidget* window = topLevelWithId(request->window);
        QWidget* modal = QApplication::activeModalWidget();
        // A close of the modal dialog itself is left to the framework.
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
    // The key symbols of a key code, from the keyboard map read once (again after it changes).
    std::vector<uint32_t> symbolsOf(xcb_keycode_t code) {
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (mSymbols.empty() && x11 && x11->connection()) {
            xcb_connection_t* connection = x11->connection();
            const xcb_setup_t* setup = xcb_get_setup(connection);
            mFirstCode = setup->min_keycode;
            const auto cookie = xcb_get_keyboard_mapping(
                connection, mFirstCode, uint8_t(setup->max_keycode - setup->min_keycode + 1));
            if (xcb_get_keyboard_mapping_reply_t* reply =
                    xcb_get_keyboard_mapping_reply(connection, cookie, nullptr)) {
                const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
                mSymbols.assign(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(reply));
                mPerCode = reply->keysyms_per_keycode;
                std::free(reply);
            }
        }
        // Symbols lie mPerCode to a code, starting at mFirstCode; with mPerCode 4 and first code
        // 8, code 10 starts at index 8. The check below returns no symbols for an empty map or a
        // code outside it.
        const std::size_t first = std::size_t(code - mFirstCode) * mPerCode;
        if (code < mFirstCode || mPerCode == 0 || first + mPerCode > mSymbols.size())
            return {};
        // The unshifted and shifted symbols of the first group.
        return {mSymbols.begin() + std::ptrdiff_t(first),
                mSymbols.begin() + std::ptrdiff_t(first + std::min(mPerCode, 2))};
    }
    static xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
        const auto cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        // A failed reply gives atom 0, which nativeEventFilter takes as "not on X11".
        const xcb_atom_t found = reply ? reply->atom : 0;
        std::free(reply);
        return found;
    }
    xcb_atom_t mProtocols = 0;
    xcb_atom_t mDeleteWindow = 0;
    std::vector<uint32_t> mSymbols;
    xcb_keycode_t mFirstCode = 0;
    int mPerCode = 0;
#else
    void internAtoms() {}
#endif
};

// The watch is installed at most once per application; the QPointer lets a later call install a
// new one after the old one is destroyed.
void watchBehindModals() {
    static QPointer<BehindModals> watch;
    if (watch || !QCoreApplication::instance())
        return;
    watch = new BehindModals;
    watch->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watch);
    QCoreApplication::instance()->installNativeEventFilter(watch);
}

} // namespace

// Installing the watch here means keys and closes are watched from the first program dialog
// onward.
ModalShown::ModalShown() {
    watchBehindModals();
    ++gModals;
}

ModalShown::~ModalShown() {
    // Only the end of the last program dialog posts a run; if a foreign dialog still shows,
    // runKept waits for it.
    if (--gModals == 0)
        ForeignModalWatch::postRun();
}

bool fModalShown() {
    // Counts both the program's own dialogs and any other active modal widget.
    return gModals > 0 || QApplication::activeModalWidget() != nullptr;
}

void sWhenNoModal(std::function<void()> step) {
    // A non-empty queue means earlier steps still wait, so the new step queues behind them to keep
    // the order even when no dialog shows.
    if (gKept.empty() && !fModalShown()) {
        step();
        return;
    }
    gKept.push_back(std::move(step));
    // With none of the program's dialogs open, the code either watches the foreign modal for its
    // end or, when there is no modal at all, posts a run to drain the queue.
    if (gModals == 0 && !gRunPosted) {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->installEventFilter(foreignWatch());
        else
            ForeignModalWatch::postRun();
    }
}

void sKeepQuitBehindModals(QAction* quit) {
    watchBehindModals();
    gQuit = quit;
}

void sCloseAskedBehindModal(QWidget* window) {
    if (!window || !window->isVisible() || CloseRequest::fUnderWay(window))
        return;
    if (std::find(gClosesKept.begin(), gClosesKept.end(), window) != gClosesKept.end())
        return;
    gClosesKept.emplace_back(window);
    // The QPointer makes the step skip a deleted window. If sCloseKeptBegins already removed the
    // entry, the step does nothing.
    sWhenNoModal([target = QPointer<QWidget>(window)] {
        const auto kept = std::find(gClosesKept.begin(), gClosesKept.end(), target);
        if (!target || kept == gClosesKept.end())
            return;
        gClosesKept.erase(kept);
        if (target->isVisible())
            target->close();
    });
}

void sKeyPressedBehindModal(QWidget* window, QKeyCombination key) {
    QWidget* modal = QApplication::activeModalWidget();
    // Only a key aimed at a program window other than the active modal counts; a null window is
    // ignored.
    if (window && modal && window != modal && isQuitKey(key))
        keepQuit();
}

bool fCloseKept(const QWidget* window) {
    // A kept quit counts as a kept close for every window.
    return window &&
           (gQuitKept || std::any_of(gClosesKept.begin(), gClosesKept.end(),
                                     [window](const QPointer<QWidget>& kept) { return kept == window; }));
}

void sCloseKeptBegins(const QWidget* window) {
    gQuitKept = false;
    // Entries whose window is gone are dropped as well.
    std::erase_if(gClosesKept, [window](const QPointer<QWidget>& kept) { return !kept || kept == window; });
}

} // namespace platform
