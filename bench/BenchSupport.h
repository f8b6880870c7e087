#pragma once

// What the benchmarks share: timing a run while noting how long the event loop went without a
// turn, the process's memory figures, and runs that alternate with their baseline so that a
// machine busy with other work slows both sides alike. Figures are medians of the pairs.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTimer>

#include "platform/ActivityGuard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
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

// The 1, 5 and 15 minute load averages and the processes running of all, as the kernel gives them.
inline QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    const QList<QByteArray> fields = file.readAll().simplified().split(' ');
    if (fields.size() < 4)
        return QStringLiteral("unknown");
    return QString("%1 %2 %3 (1, 5, 15 minutes), %4 running")
        .arg(fields[0], fields[1], fields[2])
        .arg(QString(fields[3]).replace('/', " of "));
}

inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value below which the given share of the values lie (0.99: the 99th percentile).
inline double percentile(std::vector<double> values, double share) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = std::size_t(share * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

struct Timing {
    double seconds = 0;
    // How long the window took to answer the requests made while the work ran, in milliseconds:
    // the longest (whole, and to the fraction), and the 99th percentile.
    qint64 longestGapMs = 0;
    double replyWorstMs = 0;
    double replyP99Ms = 0;
    std::size_t requests = 0;
};

// Another program asking the window something every 2 ms, as a user's clicks and the window
// system's paint requests do: each request is an event queued to the window's thread, and its
// reply time is how long it waited there.
class Requests {
  public:
    Requests() {
        mThread = std::thread([this] {
            while (!mStop.load()) {
                const auto sent = std::chrono::steady_clock::now();
                QMetaObject::invokeMethod(
                    qApp,
                    [this, sent] {
                        const auto waited = std::chrono::steady_clock::now() - sent;
                        mReplies.push_back(std::chrono::duration<double, std::milli>(waited).count());
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~Requests() { stop(); }
    // Stops asking; the replies still on their way are taken in.
    void stop() {
        if (!mThread.joinable())
            return;
        mStop.store(true);
        mThread.join();
        QCoreApplication::processEvents();
    }
    const std::vector<double>& replies() const { return mReplies; }

  private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
    std::vector<double> mReplies; // the window's thread only
};

// Runs the event loop until no database work is under way.
inline void waitForWork() {
    while (platform::ActivityGuard::busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// Times a click and the work it starts, from the click to the work's end as the window shows it
// (its status line), while another program asks the window something every 2 ms.
inline Timing timed(const std::function<void()>& click) {
    Timing timing;
    Requests requests;
    QElapsedTimer clock;
    clock.start();
    click();
    waitForWork();
    timing.seconds = clock.elapsed() / 1000.0;
    requests.stop();
    const std::vector<double>& replies = requests.replies();
    timing.requests = replies.size();
    timing.replyP99Ms = percentile(replies, 0.99);
    timing.replyWorstMs = replies.empty() ? 0 : *std::max_element(replies.begin(), replies.end());
    timing.longestGapMs = qint64(timing.replyWorstMs);
    return timing;
}

// A program's runs beside their baseline's, pair by pair.
struct Pairs {
    std::vector<double> baseline, program, ratios;
    std::vector<qint64> gaps; // the window's longest reply in each run
    std::vector<double> p99s; // and its 99th percentile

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
        pairs.p99s.push_back(run.replyP99Ms);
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
    std::printf("  %-34s %lld ms at worst, %.1f ms the worst run's 99th percentile\n", "window's replies",
                static_cast<long long>(pairs.worstGapMs()),
                pairs.p99s.empty() ? 0.0 : *std::max_element(pairs.p99s.begin(), pairs.p99s.end()));
}

} // namespace bench
