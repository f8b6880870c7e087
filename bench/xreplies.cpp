// The shown program's replies, seen from outside it as the desktop sees them: another X client asks
// the window a question every 3 ms (the desktop's ping, which the window answers from its event loop)
// and, at a set moment, presses keys into it through the X server's test extension, moves or clicks
// the pointer, or resizes the window. Printed: the longest wait for an answer from the keys on, the
// longest before them, and how many questions went unanswered. bench/paste_in_window.sh and
// bench/bigcells_in_window.sh run it; it needs an X display.
//
//   xreplies WINDOW KEYS_AT_MS WATCH_MS [KEY ...]     (KEY: an X key name, "ctrl+v" by default;
//                                                     move:X,Y or click:X,Y at a point of the window;
//                                                     resize:WIDTH,HEIGHT of the window)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr double kEveryMs = 3;

double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// "ctrl+v": the modifiers pressed in order, then released in reverse.
void pressKeys(Display* display, const std::string& keys) {
    std::vector<KeyCode> codes;
    size_t start = 0;
    for (;;) {
        const size_t plus = keys.find('+', start);
        std::string name = keys.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (name == "ctrl")
            name = "Control_L";
        else if (name == "shift")
            name = "Shift_L";
        codes.push_back(XKeysymToKeycode(display, XStringToKeysym(name.c_str())));
        if (plus == std::string::npos)
            break;
        start = plus + 1;
    }
    for (KeyCode code : codes)
        XTestFakeKeyEvent(display, code, True, 0);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(display, *it, False, 0);
    XFlush(display);
}

// Where the window's point (x, y) is on the screen.
void toScreen(Display* display, Window window, int x, int y, int& screenX, int& screenY) {
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screenX, &screenY, &child);
}

// One action: a pointer move or click, a resize, or keys.
void act(Display* display, Window window, const std::string& action) {
    int a = 0, b = 0;
    if (std::sscanf(action.c_str(), "move:%d,%d", &a, &b) == 2 ||
        std::sscanf(action.c_str(), "click:%d,%d", &a, &b) == 2) {
        int x = 0, y = 0;
        toScreen(display, window, a, b, x, y);
        XTestFakeMotionEvent(display, -1, x, y, 0);
        if (action.rfind("click:", 0) == 0) {
            XTestFakeButtonEvent(display, 1, True, 0);
            XTestFakeButtonEvent(display, 1, False, 0);
        }
        XFlush(display);
    } else if (std::sscanf(action.c_str(), "resize:%d,%d", &a, &b) == 2) {
        XResizeWindow(display, window, unsigned(a), unsigned(b));
        XFlush(display);
    } else {
        pressKeys(display, action);
    }
}

struct Question {
    double asked;
    double answered = -1;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: xreplies WINDOW KEYS_AT_MS WATCH_MS [KEY ...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xreplies: no X display\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const double keysAt = std::atof(argv[2]);
    const double watch = std::atof(argv[3]);
    std::vector<std::string> keys;
    for (int i = 4; i < argc; ++i)
        keys.emplace_back(argv[i]);
    if (keys.empty())
        keys.emplace_back("ctrl+v");

    // The window answers on the root window, to whoever listens for its structure.
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask | StructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);

    std::vector<Question> questions;
    const double start = nowMs();
    double next = start;
    double pressed = -1;
    while (nowMs() - start < keysAt + watch) {
        const double now = nowMs();
        if (now >= next) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(ping);
            event.xclient.data.l[1] = long(questions.size() + 1); // stands for the time stamp
            event.xclient.data.l[2] = long(window);
            XSendEvent(display, window, False, NoEventMask, &event);
            XFlush(display);
            questions.push_back({now});
            next += kEveryMs;
        }
        if (pressed < 0 && now - start >= keysAt) {
            for (const std::string& key : keys)
                act(display, window, key);
            pressed = nowMs();
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != ClientMessage || event.xclient.message_type != protocols ||
                Atom(event.xclient.data.l[0]) != ping)
                continue;
            const long index = event.xclient.data.l[1] - 1;
            if (index >= 0 && size_t(index) < questions.size() && questions[size_t(index)].answered < 0)
                questions[size_t(index)].answered = nowMs();
        }
        pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
        const double wait = next - nowMs();
        poll(&descriptor, 1, wait > 0 ? std::max(1, int(wait)) : 0);
    }
    const double end = nowMs();
    double worstAfter = 0;
    double worstBefore = 0;
    int unanswered = 0;
    for (const Question& q : questions) {
        if (q.answered < 0)
            ++unanswered;
        const double waited = (q.answered < 0 ? end : q.answered) - q.asked;
        // A question asked just before the keys is answered after them.
        if (q.asked >= pressed - kEveryMs)
            worstAfter = std::max(worstAfter, waited);
        else
            worstBefore = std::max(worstBefore, waited);
    }
    std::printf(
        "longest wait for an answer %.1f ms (before the keys %.1f ms); %zu questions, %d unanswered\n",
        worstAfter, worstBefore, questions.size(), unanswered);
    XCloseDisplay(display);
    return 0;
}
