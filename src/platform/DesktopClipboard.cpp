#include "platform/DesktopClipboard.h"

#include "platform/LeftBehind.h"
#include "platform/ThreadOrder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>

#include <xcb/xcb.h>

#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

// Set once at start-up, before any read.
QByteArray& displaySet() {
    static QByteArray display;
    return display;
}

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
// xcb's replies and events, which the caller frees.
template <typename T> using Owned = std::unique_ptr<T, FreeDeleter>;

// The targets asked for in turn, as the framework asks for text: UTF-8 first, then Latin-1, then
// plain text taken as UTF-8.
struct Target {
    const char* name;
    bool latin1;
};
constexpr Target kTargets[] = {
    {"UTF8_STRING", false}, {"text/plain;charset=utf-8", false}, {"STRING", true}, {"text/plain", false}};

// How often a wait looks whether the read was called off.
constexpr int kSliceMs = 50;
// A property is read in parts of this many 32-bit units (4 MB), so that no reply is huge.
constexpr uint32_t kPartUnits = 1 << 20;

// One transfer of the CLIPBOARD selection to a window of its own, as ICCCM has it: ConvertSelection,
// the owner's SelectionNotify, the property read and deleted; a large text comes as INCR, in parts,
// each announced by a new value of the property and taken by deleting it.
class Transfer {
  public:
    Transfer(const QByteArray& display, std::chrono::milliseconds limit, const std::atomic<bool>& calledOff)
        : mLimit(limit), mCalledOff(calledOff) {
        int screen = 0;
        mConnection = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screen);
        if (xcb_connection_has_error(mConnection) == 0) {
            xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
            for (; it.rem > 0 && screen > 0; --screen)
                xcb_screen_next(&it);
            if (it.rem > 0)
                mRoot = it.data->root;
        }
    }
    ~Transfer() { xcb_disconnect(mConnection); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    std::optional<QString> text() {
        if (mRoot == XCB_NONE)
            return std::nullopt;
        mClipboard = atom("CLIPBOARD");
        mIncr = atom("INCR");
        mProperty = atom("VEMO_CLIPBOARD");
        if (!ownerPresent() || !makeWindow())
            return std::nullopt;
        for (const Target& target : kTargets) {
            xcb_convert_selection(mConnection, mWindow, mClipboard, atom(target.name), mProperty, mTime);
            xcb_flush(mConnection);
            const Owned<xcb_generic_event_t> event = waitFor([this](const xcb_generic_event_t* e) {
                const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
                return (e->response_type & 0x7f) == XCB_SELECTION_NOTIFY && notify->requestor == mWindow &&
                       notify->selection == mClipboard;
            });
            if (!event)
                return std::nullopt;
            // The owner has no text of this kind.
            if (reinterpret_cast<const xcb_selection_notify_event_t*>(event.get())->property == XCB_NONE)
                continue;
            xcb_atom_t type = XCB_NONE;
            std::optional<QByteArray> data = takeProperty(&type);
            if (data && type == mIncr)
                data = takeInParts(*data);
            if (!data)
                return std::nullopt;
            // Some owners end the text with the C string's zero.
            if (data->endsWith('\0'))
                data->chop(1);
            return target.latin1 ? QString::fromLatin1(*data) : QString::fromUtf8(*data);
        }
        return std::nullopt;
    }

  private:
    xcb_atom_t atom(const char* name) {
        const auto cookie = xcb_intern_atom(mConnection, 0, uint16_t(std::strlen(name)), name);
        const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(mConnection, cookie, nullptr));
        return reply ? reply->atom : XCB_NONE;
    }

    bool ownerPresent() {
        const auto cookie = xcb_get_selection_owner(mConnection, mClipboard);
        const Owned<xcb_get_selection_owner_reply_t> reply(
            xcb_get_selection_owner_reply(mConnection, cookie, nullptr));
        return reply && reply->owner != XCB_NONE;
    }

    // An invisible window that takes the transfer's property, and a time from the server for the
    // request (an empty append to the property, whose notice carries the time).
    bool makeWindow() {
        mWindow = xcb_generate_id(mConnection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(mConnection, XCB_COPY_FROM_PARENT, mWindow, mRoot, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(mConnection, XCB_PROP_MODE_APPEND, mWindow, mProperty, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(mConnection);
        const Owned<xcb_generic_event_t> event =
            waitFor([this](const xcb_generic_event_t* e) { return isNewValue(e); });
        if (!event)
            return false;
        mTime = reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
        return true;
    }

    bool isNewValue(const xcb_generic_event_t* event) const {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        return (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && notify->window == mWindow &&
               notify->atom == mProperty && notify->state == XCB_PROPERTY_NEW_VALUE;
    }

    // The first event `wanted` takes, others dropped; nothing when the connection fails, the read is
    // called off, or none comes within the limit.
    template <typename Wanted> Owned<xcb_generic_event_t> waitFor(Wanted wanted) {
        const auto deadline = std::chrono::steady_clock::now() + mLimit;
        pollfd socket{xcb_get_file_descriptor(mConnection), POLLIN, 0};
        for (;;) {
            while (Owned<xcb_generic_event_t> event{xcb_poll_for_event(mConnection)})
                if (wanted(event.get()))
                    return event;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (xcb_connection_has_error(mConnection) != 0 || mCalledOff.load() || left.count() <= 0)
                return nullptr;
            ::poll(&socket, 1, int(std::min<long long>(left.count(), kSliceMs)));
        }
    }

    // The property's value, whole, and its type; the property is deleted.
    std::optional<QByteArray> takeProperty(xcb_atom_t* type) {
        QByteArray data;
        for (uint32_t offset = 0;;) {
            const auto cookie = xcb_get_property(mConnection, 0, mWindow, mProperty,
                                                 XCB_GET_PROPERTY_TYPE_ANY, offset, kPartUnits);
            const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(mConnection, cookie, nullptr));
            if (!reply)
                return std::nullopt;
            *type = reply->type;
            const int length = xcb_get_property_value_length(reply.get());
            data.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
            if (reply->bytes_after == 0)
                break;
            offset += uint32_t(length) / 4;
        }
        xcb_delete_property(mConnection, mWindow, mProperty);
        xcb_flush(mConnection);
        return data;
    }

    // The parts of an INCR transfer, whose first property (`announced`, already deleted) holds a
    // lower bound of the size; an empty part ends it.
    std::optional<QByteArray> takeInParts(const QByteArray& announced) {
        QByteArray data;
        if (announced.size() == 4) {
            uint32_t size = 0;
            std::memcpy(&size, announced.constData(), 4);
            data.reserve(qsizetype(std::min<uint32_t>(size, 1U << 30)));
        }
        for (;;) {
            if (!waitFor([this](const xcb_generic_event_t* e) { return isNewValue(e); }))
                return std::nullopt;
            xcb_atom_t type = XCB_NONE;
            const std::optional<QByteArray> part = takeProperty(&type);
            if (!part)
                return std::nullopt;
            if (part->isEmpty())
                return data;
            data += *part;
        }
    }

    xcb_connection_t* mConnection = nullptr;
    xcb_window_t mRoot = XCB_NONE;
    xcb_window_t mWindow = XCB_NONE;
    xcb_atom_t mClipboard = XCB_NONE;
    xcb_atom_t mIncr = XCB_NONE;
    xcb_atom_t mProperty = XCB_NONE;
    xcb_timestamp_t mTime = XCB_CURRENT_TIME;
    std::chrono::milliseconds mLimit;
    const std::atomic<bool>& mCalledOff;
};

} // namespace

void setClipboardDisplay(const QByteArray& display) {
    displaySet() = display;
}

QByteArray ClipboardRead::display() {
    return displaySet().isEmpty() ? qgetenv("DISPLAY") : displaySet();
}

bool clipboardReadOffThread() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && QGuiApplication::clipboard() &&
           !QGuiApplication::clipboard()->ownsClipboard();
}

struct ClipboardRead::Shared {
    std::atomic<bool> calledOff{false};
    std::mutex mutex;
    // The starting thread's object that the text is posted to, until the read is called off.
    QObject* mailbox = nullptr;
    // The starting thread's alone.
    Done done;
};

ClipboardRead::ClipboardRead(const QByteArray& display, std::chrono::milliseconds limit, Done done)
    : mShared(std::make_shared<Shared>()) {
    mShared->done = std::move(done);
    mShared->mailbox = new QObject;
    // Nobody joins it: a read called off ends at its next look, and one the program's end leaves
    // running ends with the process.
    std::thread([shared = mShared, display, limit] {
        const UnjoinedWork unjoined;
        std::optional<QString> text = Transfer(display, limit, shared->calledOff).text();
        const std::lock_guard lock(shared->mutex);
        if (!shared->mailbox)
            return;
        handOver(shared.get());
        QMetaObject::invokeMethod(
            shared->mailbox,
            [shared, text = std::move(text)] {
                takeOver(shared.get());
                if (const Done call = std::exchange(shared->done, nullptr))
                    call(text);
            },
            Qt::QueuedConnection);
    }).detach();
}

ClipboardRead::~ClipboardRead() {
    mShared->calledOff.store(true);
    mShared->done = nullptr;
    QObject* mailbox = nullptr;
    {
        const std::lock_guard lock(mShared->mutex);
        mailbox = std::exchange(mShared->mailbox, nullptr);
    }
    // Later: the read may end inside the call that its own text made.
    mailbox->deleteLater();
}

} // namespace platform
