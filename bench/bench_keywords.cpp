// A large keywords file, as the user meets it: the file read at start-up, then the first character
// typed into the shown query editor, whose highlighting pass prepares the keyword list for its
// searches. The figures are the time of the load and the longest stall of the event loop from the
// key press on. The file holds the program's own keywords, each also in capitals (a repeat the list
// drops), then made-up words up to the count asked for, one a line.
// The peer is the program's own keywords file, through the same steps; the runs alternate pair by
// pair and the figures are medians. Target: at most a fraction of a second for 1,000,000 keywords.
// Then that file and hostile keywords files, each once in a process of its own: the time of the load, the
// longest stall from the first key on, the growth of the resident memory's peak, and where the file asks for
// it, the stalls of a paste of a 300 KB line and of a key typed at its end. Target: each a fraction of a
// second, and memory in proportion to the file. Usage: bench_keywords [keywords] [pairs]
#include "BenchStall.h"
#include "BenchSupport.h"
#include "mainwindow/mSyntaxControl.h"
#include "platform/ScriptEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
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

// A keywords file and the line of 300 KB pasted with it, if any, then a key typed at the line's end.
struct Hostile {
    const char* name;
    QByteArray file;
    const char* line;
};

constexpr qsizetype kLineLength = 300000;
const char* const kStatements = "statements";
const char* const kTildes = "tildes";
const char* const kNames = "names";

// The program's own keywords, a line each.
QByteArray shippedLines(const QStringList& shipped) {
    QByteArray text;
    for (const QString& keyword : shipped)
        text += keyword.toUtf8() + '\n';
    return text;
}

// A name whose first character is also its last, so that two of its occurrences can overlap.
QString overlappingName(int i) {
    return QString("q%1q").arg(i);
}

std::vector<Hostile> hostileFiles(const QStringList& shipped) {
    std::vector<Hostile> files;
    // One line of 2,000,000 letters, then 20,000 lines each starting with a different CJK character.
    QByteArray manyStarts = QByteArray(2000000, 'x') + '\n';
    for (char16_t i = 0; i < 20000; ++i)
        manyStarts += QString(QChar(char16_t(0x4E00 + i))).toUtf8() + "abc\n";
    files.push_back({"a 2,000,000-letter line, 20,000 CJK starts", manyStarts, nullptr});
    // Five keywords of 10 MB after the program's own, starting as words of the pasted line do.
    QByteArray large = shippedLines(shipped);
    for (const char first : {'s', 'f', 'w', 'a', 'b'})
        large += first + QByteArray(10000000 - 1, 'x') + '\n';
    files.push_back({"five keywords of 10 MB", large, kStatements});
    // The program's own keywords, as the peer of the one above.
    files.push_back({"the program's own file", shippedLines(shipped), kStatements});
    // "~", "~~" and so on up to the longest keyword, with a line of "~": every place of the line starts
    // and ends a keyword of every length, each of which overlaps itself.
    QByteArray tildes;
    for (int length = 1; length <= 128; ++length)
        tildes += QByteArray(length, '~') + '\n';
    files.push_back({"128 keywords of \"~\", a line of \"~\"", tildes, kTildes});
    // 100,000 names that can overlap themselves, the line holding 40,000 of them once each.
    QByteArray names;
    for (int i = 0; i < 100000; ++i)
        names += overlappingName(i).toUtf8() + '\n';
    files.push_back({"100,000 self-overlapping names, a line of them", names, kNames});
    return files;
}

QString lineOf(const QByteArray& kind) {
    QString line;
    if (kind == kTildes)
        return QString(kLineLength, u'~');
    for (int i = 0; line.size() < kLineLength; ++i) {
        if (kind == kNames)
            line += overlappingName(i) + " ";
        else
            line += QString("select a%1, b from t where c = %1 and ").arg(i);
    }
    return line;
}

// The memory's peak above what was resident at the start, in MB.
class PeakGrowth {
  public:
    PeakGrowth() {
        bench::resetPeak();
        mStart = bench::statusKiB("VmRSS");
    }
    double megabytes() const { return double(bench::statusKiB("VmHWM") - mStart) / 1024.0; }

  private:
    qint64 mStart;
};

// One keywords file in a process of its own, so that the memory's peak is this file's alone: prints
// its row of figures.
int oneFile(const QString& path, const QString& name, const QByteArray& line) {
    bench::StallMeter meter;
    const PeakGrowth peak;
    const Run first = firstKeystroke(meter, path);
    double paste = 0;
    double key = 0;
    if (!line.isEmpty()) {
        auto editor = std::make_unique<platform::ScriptEdit>();
        platform::ScriptEdit* field = editor.get();
        bench::showAsQueryEditor(field);
        QGuiApplication::clipboard()->setText(lineOf(line));
        paste = meter.measure([&] { bench::pressKey(field, Qt::Key_V, Qt::ControlModifier); }, 3000);
        key = meter.measure([&] { bench::pressKey(field, Qt::Key_X, Qt::NoModifier, "x"); }, 3000);
    }
    std::printf("  %-46s %9.1f %9.1f %9.0f", qPrintable(name), first.loadMs, first.keyMs, peak.megabytes());
    if (!line.isEmpty())
        std::printf(" %9.1f %9.1f", paste, key);
    std::printf("\n");
    return 0;
}

void runOneFile(const QString& path, const QString& name, const char* line) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {"--one", path, name, line ? line : ""});
    child.waitForFinished(-1);
    std::printf("%s", child.readAllStandardOutput().constData());
    std::fflush(stdout);
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5 && QByteArray(argv[1]) == "--one")
        return oneFile(argv[2], argv[3], argv[4]);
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

    std::printf(
        "keywords files, one run each in a process of its own: load and stalls in ms, memory in MB\n");
    std::printf("  %-46s %9s %9s %9s %9s %9s\n", "", "load", "first key", "peak +", "paste", "key");
    runOneFile(largeFile, QString("the file of %1 lines above").arg(count), nullptr);
    const QString hostileFile = folder.filePath("hostile_Keywords.r10");
    for (const Hostile& hostile : hostileFiles(shipped)) {
        if (writeFile(hostileFile, hostile.file))
            runOneFile(hostileFile, hostile.name, hostile.line);
        else
            std::fprintf(stderr, "the keywords file could not be written to %s\n", qPrintable(hostileFile));
    }
    std::printf("load at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
