// A large keywords file, as the user meets it: the file read at start-up, then the first character
// typed into the shown query editor, whose highlighting pass prepares the keyword list for its
// searches. The figures are the time of the load and the longest stall of the event loop from the
// key press on. The file holds the program's own keywords, each also in capitals (a repeat the list
// drops), then made-up words up to the count asked for, one a line.
// The peer is the program's own keywords file, through the same steps; the runs alternate pair by
// pair and the figures are medians. Target: at most a fraction of a second for 1,000,000 keywords.
// Usage: bench_keywords [keywords] [pairs]
#include "BenchStall.h"
#include "BenchSupport.h"
#include "mainwindow/mSyntaxControl.h"
#include "platform/ScriptEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr int kDefaultKeywords = 1000000;
constexpr int kDefaultPairs = 3;
const QColor kBlue(0, 0, 255);

bool writeKeywords(const QString& path, const QStringList& shipped, int count) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    int written = 0;
    for (const QString& keyword : shipped) {
        text += keyword.toUtf8() + '\n' + keyword.toUpper().toUtf8() + '\n';
        written += 2;
    }
    for (int i = 0; written < count; ++i, ++written)
        text += "name_" + QByteArray::number(i) + '\n';
    return file.write(text) == text.size();
}

struct Run {
    double loadMs = 0;
    double keyMs = 0;
};

// As the program does it: the file loaded at start-up, the editor holding a statement, and a space
// typed at its end as the first change the highlighting sees with this list.
Run firstKeystroke(bench::StallMeter& meter, const QString& keywordsFile) {
    Run run;
    QElapsedTimer clock;
    clock.start();
    mSyntaxControl::LoadKeywordsFromFile(keywordsFile);
    run.loadMs = double(clock.nsecsElapsed()) / 1e6;
    auto editor = std::make_unique<platform::ScriptEdit>();
    editor->setPlainText(
        QStringLiteral("select a.id, b.name from orders a join customers b on a.cid = b.id"));
    platform::ScriptEdit* field = editor.get();
    bench::showAsQueryEditor(field);
    meter.measure([&] { bench::pressKey(field, Qt::Key_End, Qt::ControlModifier); }, 200);
    // The window outlasts the longest stall, which is then counted in full.
    run.keyMs = meter.measure([&] { bench::pressKey(field, Qt::Key_Space, Qt::NoModifier, " "); }, 3000);
    return run;
}

// The next run's list then does not pay for letting this one's go, which the program never does.
void releaseKeywords() {
    mSyntaxControl::SETpKeywords({});
    QPlainTextEdit editor;
    mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : kDefaultKeywords;
    const int pairs = argc > 2 ? std::max(1, QString(argv[2]).toInt()) : kDefaultPairs;
    const QString shippedFile = QCoreApplication::applicationDirPath() + "/Vemo_Keywords.r10";
    const QStringList shipped = bench::programKeywords();
    if (shipped.isEmpty()) {
        std::fprintf(stderr, "Vemo_Keywords.r10 not found beside the program\n");
        return 1;
    }
    QTemporaryDir folder;
    const QString largeFile = folder.filePath("Vemo_Keywords.r10");
    if (!writeKeywords(largeFile, shipped, count)) {
        std::fprintf(stderr, "the keywords file could not be written to %s\n", qPrintable(folder.path()));
        return 1;
    }
    std::printf("First keystroke with a keywords file of %d lines (%lld bytes); peer: the program's own "
                "file of %lld lines; %d pairs\n",
                count, static_cast<long long>(QFile(largeFile).size()),
                static_cast<long long>(shipped.size()), pairs);
    std::printf("load at the start: %s\n", qPrintable(bench::loadAverage()));

    bench::StallMeter meter;
    firstKeystroke(meter, shippedFile); // leaves out one-time start-up costs
    releaseKeywords();
    std::vector<double> largeLoad, largeKey, shippedLoad, shippedKey;
    for (int pair = 0; pair < pairs; ++pair) {
        Run large, own;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == (pair % 2 == 0))
                large = firstKeystroke(meter, largeFile);
            else
                own = firstKeystroke(meter, shippedFile);
            releaseKeywords();
        }
        largeLoad.push_back(large.loadMs);
        largeKey.push_back(large.keyMs);
        shippedLoad.push_back(own.loadMs);
        shippedKey.push_back(own.keyMs);
        std::printf(
            "  pair %d: load %8.1f ms, first key %8.1f ms   own file: load %6.1f ms, first key %6.1f ms\n",
            pair + 1, large.loadMs, large.keyMs, own.loadMs, own.keyMs);
    }
    std::printf("medians of the pairs\n");
    std::printf("  %-28s load %8.1f ms, first key %8.1f ms (highest %.1f)\n", "large keywords file",
                bench::median(largeLoad), bench::median(largeKey),
                *std::max_element(largeKey.begin(), largeKey.end()));
    std::printf("  %-28s load %8.1f ms, first key %8.1f ms (highest %.1f)\n", "the program's own file",
                bench::median(shippedLoad), bench::median(shippedKey),
                *std::max_element(shippedKey.begin(), shippedKey.end()));
    std::printf("load at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
