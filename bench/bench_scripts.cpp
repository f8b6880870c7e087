// A stored script of megabytes in the windows that show the stored scripts, as the user meets it: the
// Scripts window opened, the script chosen in its list, Write pressed under a new name, and the
// Query tab's Scripts popup refilled (as after every Write) and the script chosen there. For each
// step: the longest time the event loop went without a turn (nothing the user does is answered in
// that time), from the action until it has ended (the script in its field, the list showing the
// written name, the editor holding the script), and the time to that end. Beside the opening, the
// memory it adds. The window is built as at start-up (its local store in a temporary folder) and
// shown; the script is SELECT lines of 100 characters. Target: every step answers within 200 ms.
// Usage: bench_scripts [rounds] [megabytes]
#include "BenchStart.h"
#include "BenchSupport.h"
#include "core/Vemo.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "mainwindow/wMain.h"
#include "platform/LimitedTextEdit.h"
#include "platform/ListBox.h"
#include "platform/ScriptEdit.h"
#include "windows/wScripts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
constexpr int kDefaultRounds = 3;
constexpr int kDefaultMegabytes = 50;
constexpr int kLimitMs = 300000;

struct Step {
    double stallMs = 0;
    double seconds = 0;
    bool ended = false;
};

// Does the action on the first turn of the event loop and runs the loop until `ended` holds, noting
// the longest time between two turns.
Step measure(const std::function<void()>& action, const std::function<bool()>& ended) {
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    bool acted = false;
    Step step;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (acted && ended()) {
            step.ended = true;
            loop.quit();
        }
    });
    QTimer::singleShot(0, [&] {
        action();
        acted = true;
    });
    QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
    clock.start();
    beat.start();
    loop.exec();
    beat.stop();
    step.stallMs = double(std::max(longest, clock.nsecsElapsed() - last)) / 1e6;
    step.seconds = double(clock.nsecsElapsed()) / 1e9;
    return step;
}

QString script(int megabytes) {
    const QString line = QString("select '%1' from t").arg(QString(82, u'x'));
    QStringList lines;
    for (int i = 0; i < megabytes * 10000; ++i)
        lines << line;
    return lines.join(u'\n');
}

bool listShows(const wScripts* w, const QString& name) {
    for (int row = 0; row < w->lstScripts->ListCount(); ++row)
        if (w->lstScripts->Cell(row, 0) == name)
            return true;
    return false;
}

void select(wScripts* w, const QString& name) {
    for (int row = 0; row < w->lstScripts->ListCount(); ++row)
        if (w->lstScripts->Cell(row, 0) == name)
            w->lstScripts->setListIndex(row);
}

struct Figures {
    std::vector<double> stalls, seconds;
    bool ended = true;
    void add(const Step& step) {
        stalls.push_back(step.stallMs);
        seconds.push_back(step.seconds);
        ended = ended && step.ended;
    }
    void print(const char* what) const {
        std::printf("  %-52s longest stall %8.1f ms (highest %8.1f), to its end %6.3f s%s\n", what,
                    bench::median(stalls), *std::max_element(stalls.begin(), stalls.end()),
                    bench::median(seconds), ended ? "" : "  (DID NOT END)");
    }
};
} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : kDefaultRounds;
    const int megabytes = argc > 2 ? std::max(1, QString(argv[2]).toInt()) : kDefaultMegabytes;
    QTemporaryDir folder;
    if (!bench::startAsTheProgram(app, folder.filePath("data"))) {
        std::fprintf(stderr, "the program did not start (its keywords file beside it?)\n");
        return 1;
    }
    wMain* main = wMain::instance();
    main->sListSelected("SQLite", "Query the Database", 1);
    const QString text = script(megabytes);
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("large", text);
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("small", "select 1");
    std::printf("A stored script of %lld characters (%d MB) in the Scripts window and the Query tab's "
                "popup; %d rounds\n",
                static_cast<long long>(text.size()), megabytes, rounds);
    std::printf("load at the start: %s\n", qPrintable(bench::loadAverage()));

    Figures open, choose, write, popupRefill, popupChoose;
    std::vector<double> memory;
    for (int round = 0; round < rounds; ++round) {
        const qint64 before = bench::statusKiB("VmRSS");
        wScripts* w = nullptr;
        open.add(measure([&] { w = wScripts::instance(); }, [&] { return w && listShows(w, "large"); }));
        memory.push_back(double(bench::statusKiB("VmRSS") - before) / 1024);
        choose.add(measure([&] { select(w, "large"); },
                           [&] {
                               return w->edtName->text() == "large" && !w->edtScript->changeUnderWay() &&
                                      w->edtScript->document()->characterCount() == text.size() + 1;
                           }));
        const QString copy = QString("copy %1").arg(round);
        w->edtName->setText(copy);
        write.add(measure([&] { w->pilWrite_ButtonAction(); }, [&] { return listShows(w, copy); }));
        auto* popup = main->findChild<QComboBox*>("popupSCRIPTS");
        popupRefill.add(measure([&] { main->sPopulateScriptsPopup(); }, [] { return true; }));
        auto* editor = main->findChild<platform::ScriptEdit*>("edtQuery");
        popupChoose.add(measure([&] { popup->setCurrentIndex(popup->findText("large")); },
                                [&] {
                                    return !editor->changeUnderWay() &&
                                           editor->document()->characterCount() == text.size() + 1;
                                }));
        w->close();
        measure([] {}, [] { return true; });
        editor->putText(QString());
        std::printf("  round %d: open %.1f ms, choose %.1f ms, Write %.1f ms, popup refill %.1f ms, popup "
                    "choice %.1f ms\n",
                    round + 1, open.stalls.back(), choose.stalls.back(), write.stalls.back(),
                    popupRefill.stalls.back(), popupChoose.stalls.back());
    }
    std::printf("medians of %d rounds (target: every stall under 200 ms)\n", rounds);
    open.print("the Scripts window opened, its list shown");
    choose.print("the script chosen in its list, until in its field");
    write.print("Write under a new name, until the list shows it");
    popupRefill.print("the Query tab's Scripts popup refilled");
    popupChoose.print("the script chosen in that popup, until in the editor");
    std::printf("  %-52s %.1f MiB (highest %.1f)\n", "memory the opening adds", bench::median(memory),
                *std::max_element(memory.begin(), memory.end()));
    std::printf("load at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
