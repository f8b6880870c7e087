/*
 * Answers the tick and version queries from replaceable functions held in function-local statics,
 * and falls back to a steady clock or to no answer.
 */
#include "platform/SystemQueries.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStyleHints>

namespace platform {

namespace {

std::function<int32_t()>& tickSource() {
    static std::function<int32_t()> source;
    return source;
}

std::function<std::optional<int32_t>()>& versionSource() {
    static std::function<std::optional<int32_t>()> source;
    return source;
}

int32_t realTicks() {
    // The clock starts at the first real reading, so real ticks count from that moment.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return millisecondsToTicks(clock.elapsed());
}

} // namespace

// Multiplying before dividing keeps precision: 50 ms gives 3000 / 1000 = 3 ticks. Going through
// the unsigned types keeps only the low 32 bits, so the count wraps.
int32_t millisecondsToTicks(int64_t milliseconds) {
    // A long-running count wraps like a 32-bit tick counter instead of overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(milliseconds * 60 / 1000)));
}

int32_t ticks() {
    // An empty function means the real clock.
    return tickSource() ? tickSource()() : realTicks();
}

int32_t doubleClickTicks() {
    return millisecondsToTicks(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

std::optional<int32_t> systemVersion() {
    if (versionSource())
        return versionSource()();
    return std::nullopt;
}

void setTickSource(std::function<int32_t()> source) {
    tickSource() = std::move(source);
}

void setSystemVersionSource(std::function<std::optional<int32_t>()> source) {
    versionSource() = std::move(source);
}

} // namespace platform
