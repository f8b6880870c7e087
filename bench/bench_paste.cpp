// A long script pasted into the shown query editor, as the user does it (Ctrl+V): the longest time
// the event loop goes without a turn, from the key press until the highlighting has finished the
// lines out of sight. The script is 10,000 lines of INSERT statements (about 700 KB) written to a
// temporary file and read back, as a script copied from a file would be. The editor is made and
// wired as the main window makes it, keyword highlighting included.
// The peer is the framework's own paste (build the text into a document of its own, then copy it
// over line by line), run on the same editor class; the runs alternate pair by pair and the figures
// are medians. Target: the program's paste at most 40 ms on a quiet machine.
// Usage: bench_paste [pairs]
#include "BenchStall.h"
#include "BenchSupport.h"
#include "mainwindow/mSyntaxControl.h"
#include "platform/ScriptEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr int kLines = 10000;
constexpr int kDefaultPairs = 5;
// Long enough for the highlighting to finish the lines out of sight.
constexpr int kWatchMilliseconds = 1500;
const QColor kBlue(0, 0, 255);

// The same editor with the framework's paste in place of the program's.
class FrameworkPasteEdit : public platform::ScriptEdit {
  protected:
    void insertFromMimeData(const QMimeData* source) override { QPlainTextEdit::insertFromMimeData(source); }
};

// About 70 bytes a line.
QString writeScript(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    for (int i = 0; i < kLines; ++i)
        file.write(QString("INSERT INTO t VALUES(%1, 'customer %1', 'note', 12.50, NULL);\n")
                       .arg(i, 6, 10, QChar('0'))
                       .toUtf8());
    file.close();
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// As the main window makes the query editor: Tab leaves the editor, its size in the window, and the
// highlighting run at every change of the text with the window's first settings (Caps and Colour
// on, Bold off).
void setUp(platform::ScriptEdit* editor) {
    editor->setTabChangesFocus(true);
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                     [editor] { mSyntaxControl::ChangeText(editor, true, false, true, kBlue); });
    editor->resize(694, 414);
    editor->show();
    editor->activateWindow();
    editor->setFocus();
}

struct Run {
    double stallMs = 0;
    bool whole = false; // the whole script went in
};

Run paste(bench::StallMeter& meter, std::unique_ptr<platform::ScriptEdit> editor, qsizetype expectedSize) {
    setUp(editor.get());
    meter.measure([] {}, 200);
    Run run;
    run.stallMs = meter.measure([&] { bench::pressKey(editor.get(), Qt::Key_V, Qt::ControlModifier); },
                                kWatchMilliseconds);
    run.whole = editor->document()->characterCount() - 1 == expectedSize;
    return run;
}

Run programPaste(bench::StallMeter& meter, qsizetype size) {
    return paste(meter, std::make_unique<platform::ScriptEdit>(), size);
}

Run frameworkPaste(bench::StallMeter& meter, qsizetype size) {
    return paste(meter, std::make_unique<FrameworkPasteEdit>(), size);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : kDefaultPairs;
    const QStringList keywords = bench::programKeywords();
    if (keywords.isEmpty()) {
        std::fprintf(stderr, "Vemo_Keywords.r10 not found beside the program\n");
        return 1;
    }
    mSyntaxControl::SETpKeywords(keywords);
    QTemporaryDir folder;
    const QString script = writeScript(folder.filePath("script.sql"));
    if (script.isEmpty()) {
        std::fprintf(stderr, "the script could not be written to %s\n", qPrintable(folder.path()));
        return 1;
    }
    QGuiApplication::clipboard()->setText(script);
    std::printf("Paste of %d lines, %lld bytes, into the shown query editor, highlighting on; %d pairs\n",
                kLines, static_cast<long long>(script.toUtf8().size()), pairs);
    std::printf("load at the start: %s\n", qPrintable(bench::loadAverage()));

    bench::StallMeter meter;
    programPaste(meter, script.size()); // leaves out one-time start-up costs
    frameworkPaste(meter, script.size());
    std::vector<double> program, framework, ratios;
    bool whole = true;
    for (int pair = 0; pair < pairs; ++pair) {
        Run ours, theirs;
        if (pair % 2 == 0) {
            ours = programPaste(meter, script.size());
            theirs = frameworkPaste(meter, script.size());
        } else {
            theirs = frameworkPaste(meter, script.size());
            ours = programPaste(meter, script.size());
        }
        whole = whole && ours.whole && theirs.whole;
        program.push_back(ours.stallMs);
        framework.push_back(theirs.stallMs);
        ratios.push_back(ours.stallMs / theirs.stallMs);
        std::printf("  pair %d: %6.1f ms  framework's paste %6.1f ms\n", pair + 1, ours.stallMs,
                    theirs.stallMs);
    }
    std::printf("longest stall of the event loop (median of the pairs)\n");
    std::printf("  %-22s %6.1f ms (lowest %.1f, highest %.1f)   target: at most 40 ms\n",
                "the program's paste", bench::median(program),
                *std::min_element(program.begin(), program.end()),
                *std::max_element(program.begin(), program.end()));
    std::printf("  %-22s %6.1f ms (lowest %.1f, highest %.1f)\n", "the framework's paste",
                bench::median(framework), *std::min_element(framework.begin(), framework.end()),
                *std::max_element(framework.begin(), framework.end()));
    std::printf("  %-22s %6.2f (median of the pairs' ratios)\n", "ratio", bench::median(ratios));
    std::printf("load at the end: %s\n", qPrintable(bench::loadAverage()));
    if (!whole)
        std::printf("WARNING: a paste did not put the whole script in\n");
    return 0;
}
