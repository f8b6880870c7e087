// The query editor with its keyword highlighting, measured as the user meets it: how long the event
// loop stalls when a script of 10,000 lines (about 700 KB) is pasted into the shown editor, and when
// a character is typed at the end of that script. Each figure covers everything the event loop does
// for the action: the editing, the editor's layout and painting, and the highlighting, including
// work the highlighting leaves for later turns. Runs with highlighting alternate with runs without
// it (the baseline); the figures are the medians over the pairs.
// Targets: the longest stall of the paste under 100 ms, of a typed character under 16 ms.
// A quote typed at the top of the script changes the marks of all its lines: that figure shows how
// the work out of sight is spread over the turns of the event loop.
#include "BenchStall.h"
#include "BenchSupport.h"
#include "mainwindow/mSyntaxControl.h"
#include "platform/ScriptEdit.h"

#include <QApplication>
#include <QClipboard>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
using bench::pressKey;
using bench::StallMeter;

constexpr int kLines = 10000;
constexpr int kPairs = 5;

using Editor = platform::ScriptEdit;

QString script() {
    const QStringList lines{
        "select a.id, b.name, count(*) from orders a join customers b on a.cid = b.id -- %1",
        "  where a.total > %1 and b.name like 'smith%' group by a.id, b.name order by 3 desc;",
        "-- don't forget the index on orders %1",
        "insert into log (id, msg) values (%1, 'it''s done, select nothing');",
        "update stock set qty = qty - 1 where item_id = %1 and qty is not null;",
        "create table t%1 (id integer primary key, name varchar2(40) not null, note clob);",
        "delete from sessions where started < sysdate - %1 /* old \"sessions\" */;",
        "begin dbms_output.put_line('row ' || %1); end;",
    };
    QStringList out;
    for (int i = 0; i < kLines; ++i)
        out << lines[i % lines.size()].arg(i);
    return out.join('\n') + '\n';
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::unique_ptr<Editor> makeEditor(bool highlighting) {
    auto editor = std::make_unique<Editor>();
    bench::showAsQueryEditor(editor.get(), highlighting);
    return editor;
}

struct Figures {
    double paste;
    double typing;
    double quote;
    bool upperCased;
};

// One run on a new editor: the paste, then the keys of " from t where x " typed one at a time at the
// end of the script, each given the pause of a fast typist (the worst key counts), then a quote
// typed at the top of the script and taken back, which changes the marks of every line.
Figures run(StallMeter& meter, bool highlighting) {
    auto editor = makeEditor(highlighting);
    meter.measure([] {}, 200);
    Figures figures{};
    figures.paste = meter.measure([&] { pressKey(editor.get(), Qt::Key_V, Qt::ControlModifier); }, 1500);
    meter.measure([&] { pressKey(editor.get(), Qt::Key_End, Qt::ControlModifier); }, 300);
    for (const QChar c : QString(" from t where x ")) {
        const int key = c == u' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode());
        const double stall =
            meter.measure([&] { pressKey(editor.get(), key, Qt::NoModifier, QString(c)); }, 60);
        figures.typing = std::max(figures.typing, stall);
    }
    // Whether the work out of sight was all done: each group of eight lines holds an odd number of
    // quotes, so the "select" starting every other group stands outside quotes and is upper-cased.
    figures.upperCased = editor->toPlainText().count(QStringLiteral("SELECT a.id")) == kLines / 16;
    meter.measure([&] { pressKey(editor.get(), Qt::Key_Home, Qt::ControlModifier); }, 300);
    figures.quote = std::max(
        meter.measure([&] { pressKey(editor.get(), Qt::Key_Apostrophe, Qt::NoModifier, "'"); }, 1000),
        meter.measure([&] { pressKey(editor.get(), Qt::Key_Backspace); }, 1000));
    return figures;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList list = bench::programKeywords();
    if (list.isEmpty()) {
        std::fprintf(stderr, "Vemo_Keywords.r10 not found beside the program\n");
        return 1;
    }
    mSyntaxControl::SETpKeywords(list);
    const QString text = script();
    QGuiApplication::clipboard()->setText(text);
    std::printf("Query editor: paste of %d lines, %.0f KB, then typing at its end; %lld keywords; "
                "medians of %d pairs of runs\n",
                kLines, double(text.toUtf8().size()) / 1000.0, static_cast<long long>(list.size()), kPairs);

    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    StallMeter meter;
    run(meter, true); // leaves out one-time start-up costs
    std::vector<double> pasteOn, pasteOff, typingOn, typingOff, quoteOn, quoteOff;
    bool upperCased = true;
    for (int pair = 0; pair < kPairs; ++pair) {
        const Figures on = run(meter, true);
        const Figures off = run(meter, false);
        pasteOn.push_back(on.paste);
        pasteOff.push_back(off.paste);
        typingOn.push_back(on.typing);
        typingOff.push_back(off.typing);
        quoteOn.push_back(on.quote);
        quoteOff.push_back(off.quote);
        upperCased = upperCased && on.upperCased;
    }
    std::printf("%-44s %9s %9s   %s\n", "longest stall of the event loop", "highlit", "plain", "target");
    std::printf("%-44s %6.1f ms %6.1f ms   under 100 ms\n", "paste of the script", median(pasteOn),
                median(pasteOff));
    std::printf("%-44s %6.1f ms %6.1f ms   under 16 ms\n", "a character typed at its end (worst key)",
                median(typingOn), median(typingOff));
    std::printf("%-44s %6.1f ms %6.1f ms\n", "a quote typed at its top, then taken back", median(quoteOn),
                median(quoteOff));
    if (!upperCased)
        std::printf("WARNING: the highlighting had not upper-cased the whole script\n");
    std::printf("load average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
