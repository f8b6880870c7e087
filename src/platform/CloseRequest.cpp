/*
 * Runs a window's close as a single request. fAsk, called from the close event, copies the steps
 * registered by sSetSteps into gRequest and runs them in order. Each step gets a next that
 * advances the index and runs the following step, and a callOff that drops the request; a shared
 * flag and the request serial make stale or repeated calls do nothing. After the last step,
 * carryOut lets the close event accept, or else closes the window itself and quits.
 */
#include "platform/CloseRequest.h"

#include "platform/Modals.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace platform {
namespace {

struct Steps {
    std::vector<CloseRequest::Step> steps;
    std::function<void(const QString&)> calledOff;
};

// The windows' close steps, as each window gave them.
std::vector<std::pair<QPointer<QWidget>, Steps>>& registered() {
    // Windows are held by QPointer; entries whose window has gone are pruned whenever the list
    // changes.
    static std::vector<std::pair<QPointer<QWidget>, Steps>> windows;
    return windows;
}

// The request under way.
struct Request {
    quint64 serial = 0;
    QPointer<QWidget> window;
    Steps steps;
    std::size_t at = 0;
    QString calledOffStatus;
    std::vector<std::shared_ptr<void>> held;
    bool inCloseEvent = false;
};

std::unique_ptr<Request> gRequest;
// A rising serial lets callbacks of an ended request see they are stale even after a new request
// began.
quint64 gSerial = 0;
// The close event that comes now is the request's own, carried out.
QPointer<QWidget> gCarryingOut;

void runStep(quint64 serial);

bool current(quint64 serial) {
    return gRequest && gRequest->serial == serial;
}

void carryOut() {
    // Moved out first, so current() is false from here on and callbacks still pending for it do
    // nothing.
    const std::unique_ptr<Request> request = std::move(gRequest);
    const QPointer<QWidget> window = request->window;
    gCarryingOut = window;
    // Inside the close event that asked: the event accepts it.
    if (request->inCloseEvent)
        return;
    // This close raises a new close event; fAsk sees gCarryingOut match and accepts it at once.
    if (window)
        window->close();
    gCarryingOut = nullptr;
    QCoreApplication::quit();
}

void callOff(quint64 serial) {
    if (!current(serial))
        return;
    const std::unique_ptr<Request> request = std::move(gRequest);
    // Held objects are released before the status is shown; no status shows when none was set or
    // the window has gone.
    request->held.clear();
    if (request->window && request->steps.calledOff && !request->calledOffStatus.isEmpty())
        request->steps.calledOff(request->calledOffStatus);
}

void runStep(quint64 serial) {
    if (!current(serial))
        return;
    Request& request = *gRequest;
    if (!request.window) {
        gRequest.reset();
        return;
    }
    if (request.at == request.steps.steps.size()) {
        request.held.clear();
        carryOut();
        return;
    }
    const CloseRequest::Step& step = request.steps.steps[request.at];
    // The index is copied because a step may call next synchronously, which moves request.at on
    // and recurses; a chain of immediate steps therefore finishes inside fAsk.
    const std::size_t index = request.at;
    // Each step goes on once; what comes for a step already left, or a request that ended, is dropped.
    auto went = std::make_shared<bool>(false);
    step(
        [serial, index, went] {
            // Ignored after callOff, on a second call, or once the index has moved past this step.
            if (std::exchange(*went, true) || !current(serial) || gRequest->at != index)
                return;
            ++gRequest->at;
            runStep(serial);
        },
        [serial, went] {
            // A callOff after next already went is ignored, so a step cannot both advance and
            // cancel.
            if (!std::exchange(*went, true))
                callOff(serial);
        });
}

} // namespace

void CloseRequest::sSetSteps(QWidget* window, std::vector<Step> steps,
                             std::function<void(const QString& status)> calledOff) {
    auto& windows = registered();
    // Registering a window again replaces its steps.
    std::erase_if(windows, [window](const auto& entry) { return !entry.first || entry.first == window; });
    windows.emplace_back(window, Steps{std::move(steps), std::move(calledOff)});
}

void CloseRequest::sForget(const QWidget* window) {
    std::erase_if(registered(),
                  [window](const auto& entry) { return !entry.first || entry.first == window; });
    // A request for this window, or for a window already destroyed, is dropped without calling
    // calledOff.
    if (gRequest && (!gRequest->window || gRequest->window == window))
        gRequest.reset();
}

bool CloseRequest::fAsk(QWidget* window) {
    // The close event raised by carryOut's own close(): accepted without asking again.
    if (gCarryingOut && gCarryingOut == window) {
        gCarryingOut = nullptr;
        return true;
    }
    // A second close or quit while one runs is folded into it: this event is refused.
    if (gRequest)
        return false;
    const auto& windows = registered();
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [window](const auto& entry) { return entry.first == window; });
    // A window with no registered steps closes at once.
    if (found == windows.end())
        return true;
    gRequest = std::make_unique<Request>();
    gRequest->serial = ++gSerial;
    gRequest->window = window;
    // Copied, so calling sSetSteps during the request does not change it.
    gRequest->steps = found->second;
    sCloseKeptBegins(window);
    const quint64 serial = gRequest->serial;
    gRequest->inCloseEvent = true;
    runStep(serial);
    // Still current means some step is waiting: the event is refused and carryOut later closes the
    // window.
    if (current(serial)) {
        gRequest->inCloseEvent = false;
        return false;
    }
    // Carried out inside the event (nothing ran), or called off at once.
    if (gCarryingOut == window) {
        gCarryingOut = nullptr;
        QCoreApplication::quit();
        return true;
    }
    return false;
}

bool CloseRequest::fUnderWay(const QWidget* window) {
    return gRequest && (!window || gRequest->window == window);
}

void CloseRequest::sSetCalledOffStatus(const QString& status) {
    if (gRequest)
        gRequest->calledOffStatus = status;
}

void CloseRequest::sHold(std::shared_ptr<void> held) {
    if (gRequest && held)
        gRequest->held.push_back(std::move(held));
}

void CloseRequest::sWaitAtMost(int limitMs, const std::function<void(std::function<void()>)>& wait,
                               Next next) {
    // Owns the pending next and the limit timer; go() stops the timer and runs next at most once,
    // whether the wait or the timeout calls it first.
    struct Once {
        Next next;
        QTimer limit;
        void go() {
            limit.stop();
            if (Next then = std::exchange(next, nullptr))
                then();
        }
    };
    auto once = std::make_shared<Once>();
    once->next = std::move(next);
    once->limit.setSingleShot(true);
    // The timer's slot holds no owner of the timer: it goes with whichever end comes last.
    QObject::connect(&once->limit, &QTimer::timeout, [weak = std::weak_ptr<Once>(once)] {
        if (const std::shared_ptr<Once> waiting = weak.lock())
            waiting->go();
    });
    once->limit.start(limitMs);
    // The wait's callback holds the shared Once, so it outlives a timeout that has already fired.
    wait([once] { once->go(); });
}

bool fCloseAsked(const QWidget* window) {
    return window && (CloseRequest::fUnderWay(window) || fCloseKept(window));
}

bool fCloseUnderWay() {
    return CloseRequest::fUnderWay();
}

} // namespace platform
