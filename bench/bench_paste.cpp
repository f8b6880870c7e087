// A long script pasted into the main window's query editor, as the user does it (Ctrl+V): the longest
// time the event loop goes without a turn, from the key press until the highlighting has finished the
// lines out of sight. The window is built as at start-up (its keywords read from the program's file,
// its local store in a temporary folder), shown, with the SQLite query page in front and the editor
// holding the keyboard focus; the editor is the one the window makes, its highlighting wired by the
// window. The script is 10,000 lines of INSERT statements (about 700 KB) written to a temporary file
// and read back, as a script copied from a file would be.
// The peer is the framework's own paste (build the text into a document of its own, then copy it
// over line by line) done on the same editor in the same window for the same key; the runs alternate
// pair by pair and the figures are medians. Target: the program's paste at most 40 ms on a quiet
// machine. The clipboard here lives in the process: a desktop's clipboard adds its transfer, which
// stalls the window alike for both.
// Beside it, one line of 5,000,000 bytes (SELECT '<x repeated>' AS big;), pasted the same way, then
// left for another control (which takes out the ";" at its end), typed at, at its end and near its
// start, and the editor resized; its peer is the same text broken
// into lines of 75 characters (about 66,700 lines), through the same steps.
// Usage: bench_paste [pairs] [bytes of the long line]
#include "BenchStall.h"
#include "BenchStart.h"
#include "BenchSupport.h"
#include "core/Vemo.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/ScriptEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {
constexpr int kLines = 10000;
constexpr int kDefaultPairs = 5;
constexpr int kLongLineBytes = 5000000;
// Long enough for the highlighting to finish the lines out of sight.
constexpr int kWatchMilliseconds = 1500;

// Ctrl+V in the editor answered with the framework's paste in place of the program's, as the
// framework's text control does it: the clipboard's text made a document fragment, put in at the
// insertion point, the insertion point kept in sight.
class FrameworkPaste : public QObject {
  public:
    explicit FrameworkPaste(QPlainTextEdit* editor) : mEditor(editor) { editor->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != mEditor || event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        const QMimeData* source = QGuiApplication::clipboard()->mimeData();
        if (source && source->hasText()) {
            QTextCursor cursor = mEditor->textCursor();
            cursor.insertFragment(QTextDocumentFragment::fromPlainText(source->text()));
            mEditor->setTextCursor(cursor);
        }
        mEditor->ensureCursorVisible();
        return true;
    }

  private:
    QPlainTextEdit* mEditor;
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

struct Run {
    double stallMs = 0;
    bool whole = false; // the whole script went in
};

// Empties the editor and lets the highlighting settle before the next paste.
void emptyEditor(bench::StallMeter& meter, platform::ScriptEdit* editor) {
    editor->clear();
    editor->setFocus();
    meter.measure([] {}, 200);
}

Run paste(bench::StallMeter& meter, platform::ScriptEdit* editor, qsizetype expectedSize, bool framework) {
    emptyEditor(meter, editor);
    std::unique_ptr<FrameworkPaste> peer;
    if (framework)
        peer = std::make_unique<FrameworkPaste>(editor);
    Run run;
    run.stallMs =
        meter.measure([&] { bench::pressKey(editor, Qt::Key_V, Qt::ControlModifier); }, kWatchMilliseconds);
    run.whole = editor->document()->characterCount() - 1 == expectedSize;
    return run;
}

QString longLine(int bytes) {
    return "SELECT '" + QString(bytes, u'x') + "' AS big;";
}

QString inShortLines(const QString& text) {
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += 75)
        lines << text.mid(at, 75);
    return lines.join(u'\n');
}

// The longest stalls of the steps of one run, in milliseconds.
struct LineRun {
    double paste = 0;
    double left = 0;         // the focus taken out of the editor, then given back
    double typedAtEnd = 0;   // worst of three characters typed at the end of the text
    double moved = 0;        // worst of eight moves of the insertion point near the start
    double typedAtStart = 0; // worst of three characters typed near the start (later marks move)
    double resized = 0;      // worst of the editor made smaller and back
    bool whole = false;
};

double worstOf(bench::StallMeter& meter, int times, const std::function<void()>& action) {
    double worst = 0;
    for (int i = 0; i < times; ++i)
        worst = std::max(worst, meter.measure(action, 100));
    return worst;
}

LineRun pasteAndWork(bench::StallMeter& meter, platform::ScriptEdit* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    emptyEditor(meter, field);
    const QSize size = field->size();
    LineRun run;
    run.paste = meter.measure([&] { bench::pressKey(field, Qt::Key_V, Qt::ControlModifier); }, 500);
    run.whole = field->document()->characterCount() - 1 == text.size();
    run.left = std::max(meter.measure([&] { field->clearFocus(); }, 500),
                        meter.measure([&] { field->setFocus(); }, 100));
    run.whole = run.whole && field->document()->characterCount() == text.size();
    meter.measure([&] { bench::pressKey(field, Qt::Key_End, Qt::ControlModifier); }, 100);
    run.typedAtEnd = worstOf(meter, 3, [&] { bench::pressKey(field, Qt::Key_Z, Qt::NoModifier, "z"); });
    meter.measure([&] { bench::pressKey(field, Qt::Key_Home, Qt::ControlModifier); }, 100);
    run.moved = worstOf(meter, 8, [&] { bench::pressKey(field, Qt::Key_Right); });
    run.typedAtStart = worstOf(meter, 3, [&] { bench::pressKey(field, Qt::Key_Z, Qt::NoModifier, "z"); });
    run.resized = std::max(meter.measure([&] { field->resize(500, 300); }, 100),
                           meter.measure([&] { field->resize(size); }, 100));
    return run;
}

void printLineFigure(const char* what, const std::vector<LineRun>& one, const std::vector<LineRun>& lines,
                     double LineRun::*figure) {
    std::vector<double> a, b;
    for (const LineRun& run : one)
        a.push_back(run.*figure);
    for (const LineRun& run : lines)
        b.push_back(run.*figure);
    std::printf("  %-46s %9.1f ms (highest %9.1f) %9.1f ms (highest %9.1f)\n", what, bench::median(a),
                *std::max_element(a.begin(), a.end()), bench::median(b),
                *std::max_element(b.begin(), b.end()));
}

// The long line beside the same text in short lines, pair by pair.
bool benchLongLine(bench::StallMeter& meter, platform::ScriptEdit* editor, int pairs, int bytes) {
    const QString line = longLine(bytes);
    const QString lines = inShortLines(line);
    std::printf("\nOne line of %lld characters, beside the same text in %lld lines; %d pairs\n",
                static_cast<long long>(line.size()), static_cast<long long>(lines.count(u'\n') + 1), pairs);
    std::printf("load at the start: %s\n", qPrintable(bench::loadAverage()));
    std::vector<LineRun> one, many;
    for (int pair = 0; pair < pairs; ++pair) {
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (pair % 2 == 0))
                one.push_back(pasteAndWork(meter, editor, line));
            else
                many.push_back(pasteAndWork(meter, editor, lines));
        }
        std::printf("  pair %d: paste %8.1f ms, focus out %7.1f ms, key at the end %7.1f ms, near the start "
                    "%7.1f ms   in lines: paste %7.1f ms, focus out %5.1f ms, keys %5.1f and %5.1f ms\n",
                    pair + 1, one.back().paste, one.back().left, one.back().typedAtEnd,
                    one.back().typedAtStart, many.back().paste, many.back().left, many.back().typedAtEnd,
                    many.back().typedAtStart);
    }
    std::printf("longest stall of the event loop (medians of the pairs)   %26s %30s\n", "one line",
                "in lines");
    printLineFigure("paste", one, many, &LineRun::paste);
    printLineFigure("the focus out of the editor and back", one, many, &LineRun::left);
    printLineFigure("a character typed at the end (worst of 3)", one, many, &LineRun::typedAtEnd);
    printLineFigure("the insertion point moved near the start (worst of 8)", one, many, &LineRun::moved);
    printLineFigure("a character typed near the start (worst of 3)", one, many, &LineRun::typedAtStart);
    printLineFigure("the editor resized (smaller, then back)", one, many, &LineRun::resized);
    std::printf("load at the end: %s\n", qPrintable(bench::loadAverage()));
    const bool whole = std::all_of(one.begin(), one.end(), [](const LineRun& r) { return r.whole; }) &&
                       std::all_of(many.begin(), many.end(), [](const LineRun& r) { return r.whole; });
    return whole;
}
} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : kDefaultPairs;
    const int lineBytes = argc > 2 ? std::max(1, QString(argv[2]).toInt()) : kLongLineBytes;
    QTemporaryDir folder;
    if (!bench::startAsTheProgram(app, folder.filePath("data"))) {
        std::fprintf(stderr, "the program did not start (its keywords file beside it?)\n");
        return 1;
    }
    wMain* window = wMain::instance();
    window->sListSelected("SQLite", "Query the Database", 1);
    window->activateWindow();
    auto* editor = window->findChild<platform::ScriptEdit*>("edtQuery");
    if (!editor || !editor->isVisible()) {
        std::fprintf(stderr, "the query editor is not in sight\n");
        return 1;
    }
    const QString script = writeScript(folder.filePath("script.sql"));
    if (script.isEmpty()) {
        std::fprintf(stderr, "the script could not be written to %s\n", qPrintable(folder.path()));
        return 1;
    }
    QGuiApplication::clipboard()->setText(script);
    std::printf("Paste of %d lines, %lld bytes, into the main window's query editor (%dx%d), highlighting "
                "on; %d pairs\n",
                kLines, static_cast<long long>(script.toUtf8().size()), editor->width(), editor->height(),
                pairs);
    std::printf("load at the start: %s\n", qPrintable(bench::loadAverage()));

    bench::StallMeter meter;
    // The first paste of each, which the user meets once a session, apart.
    const Run firstOurs = paste(meter, editor, script.size(), false);
    const Run firstTheirs = paste(meter, editor, script.size(), true);
    std::printf("  first paste: %6.1f ms  framework's paste %6.1f ms\n", firstOurs.stallMs,
                firstTheirs.stallMs);
    std::vector<double> program, framework, ratios;
    bool whole = firstOurs.whole && firstTheirs.whole;
    for (int pair = 0; pair < pairs; ++pair) {
        Run ours, theirs;
        if (pair % 2 == 0) {
            ours = paste(meter, editor, script.size(), false);
            theirs = paste(meter, editor, script.size(), true);
        } else {
            theirs = paste(meter, editor, script.size(), true);
            ours = paste(meter, editor, script.size(), false);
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
    if (!benchLongLine(meter, editor, pairs, lineBytes))
        std::printf("WARNING: a paste did not put the whole text in\n");
    return 0;
}
