#pragma once

// What the benchmarks share: timing a run while noting how long the event loop went without a
// turn, the process's memory figures, and runs that alternate with their baseline so that a
// machine busy with other work slows both sides alike. Figures are medians of the pairs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// A figure of /proc/self/status, in KiB; -1 when it cannot be read.
inline qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Starts the peak of the resident memory (VmHWM) afresh at what is resident now.
inline void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct Timing {
    double seconds = 0;
    // The longest time between two turns of the event loop: how long the window could take to answer.
    qint64 longestGapMs = 0;
};

// Times one run; a timer due at every turn of the event loop notes the longest time between two
// of its calls, the first measured from the start of the run and the last to its end.
inline Timing timed(const std::function<void()>& work) {
    Timing timing;
    QElapsedTimer sinceTurn;
    const auto turn = [&] { timing.longestGapMs = std::max(timing.longestGapMs, sinceTurn.restart()); };
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, turn);
    QElapsedTimer clock;
    clock.start();
    sinceTurn.start();
    ticker.start();
    work();
    timing.seconds = clock.elapsed() / 1000.0;
    turn();
    return timing;
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A program's runs beside their baseline's, pair by pair.
struct Pairs {
    std::vector<double> baseline, program, ratios;
    std::vector<qint64> gaps; // the program's longest event-loop gap in each run

    double baselineSeconds() const { return median(baseline); }
    double programSeconds() const { return median(program); }
    double ratio() const { return median(ratios); }
    qint64 worstGapMs() const { return gaps.empty() ? 0 : *std::max_element(gaps.begin(), gaps.end()); }
    double medianGapMs() const { return median(std::vector<double>(gaps.begin(), gaps.end())); }
};

// Runs `count` pairs; the baseline goes first in even pairs and second in odd ones, so that neither
// side gains from what the other leaves warm. The baseline returns its seconds (it may time only part
// of what it does, such as a child process).
inline Pairs alternate(int count, const std::function<double()>& baseline,
                       const std::function<Timing()>& program) {
    Pairs pairs;
    for (int i = 0; i < count; ++i) {
        double base = 0;
        Timing run;
        if (i % 2 == 0) {
            base = baseline();
            run = program();
        } else {
            run = program();
            base = baseline();
        }
        pairs.baseline.push_back(base);
        pairs.program.push_back(run.seconds);
        pairs.ratios.push_back(run.seconds / base);
        pairs.gaps.push_back(run.longestGapMs);
    }
    return pairs;
}

// One line of figures for a set of pairs.
inline void printPairs(const char* what, const char* baselineName, const Pairs& pairs) {
    std::printf("  %-34s %.3f s   (median of %zu runs; best %.3f s)\n", what, pairs.programSeconds(),
                pairs.program.size(), *std::min_element(pairs.program.begin(), pairs.program.end()));
    std::printf("  %-34s %.3f s   (best %.3f s)\n", baselineName, pairs.baselineSeconds(),
                *std::min_element(pairs.baseline.begin(), pairs.baseline.end()));
    std::printf("  %-34s %.2f   (median of the pairs' ratios; lowest %.2f, highest %.2f)\n", "ratio",
                pairs.ratio(), *std::min_element(pairs.ratios.begin(), pairs.ratios.end()),
                *std::max_element(pairs.ratios.begin(), pairs.ratios.end()));
    std::printf("  %-34s %lld ms at worst, %.0f ms median of the runs' longest\n", "longest event-loop gap",
                static_cast<long long>(pairs.worstGapMs()), pairs.medianGapMs());
}

} // namespace bench
