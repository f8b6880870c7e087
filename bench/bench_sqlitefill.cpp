// Fills the results grid from a SQLite query of N rows by 5 columns, the way Execute does, beside
// the sqlite3 shell writing the same rows as CSV to /dev/null. The table holds commas, quotes,
// non-ASCII text and NULLs. Runs alternate with the shell's; prints the median times and ratio,
// the longest gap between two turns of the event loop during a fill, and the memory the first fill
// adds against the CSV's size; then the session's work alone, the rows read into a row store with
// no window, beside the shell as well.
//
//   bench_sqlitefill [rows] [pairs]      (defaults 1000000 and 9; the database is made in a
//                                         temporary folder)
#include "BenchBigTable.h"
#include "BenchStart.h"
#include "BenchSupport.h"

#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/RowStore.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The shell writing the query's rows as CSV to `target`; returns its seconds.
double shellRun(const QString& file, const QString& target) {
    QElapsedTimer clock;
    clock.start();
    QProcess shell;
    shell.setStandardOutputFile(target);
    shell.start("sqlite3", {"-csv", file, bench::kBigQuery});
    shell.waitForFinished(-1);
    return clock.elapsed() / 1000.0;
}

} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;
    const int pairs = argc > 2 ? atoi(argv[2]) : 9;
    QTemporaryDir dir;
    bench::useFolders(dir.path());
    const QString file = dir.filePath("big.db");
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    std::printf("making %d rows ...\n", rows);
    bench::makeBigDatabase(file, rows);

    // The CSV's size, from a run that is not timed; it also brings the file into the page cache.
    shellRun(file, dir.filePath("big.csv"));
    const qint64 csvBytes = QFileInfo(dir.filePath("big.csv")).size();
    QFile::remove(dir.filePath("big.csv"));

    wMain* w = wMain::instance();
    w->sListSelected("SQLite", "Query the Database", 1);
    w->findChild<QLineEdit*>("edtIPAddress")->setText(file);
    mCodeBaseStd_SQLite::sConnect();
    bench::waitForWork();
    w->findChild<QPlainTextEdit*>("edtQuery")->setPlainText(bench::kBigQuery);
    QCoreApplication::processEvents();
    auto fill = [w] {
        return bench::timed([w] { Q_EMIT w->findChild<PillButton*>("pilExecute")->ButtonAction(); });
    };

    // The memory the first fill adds, against the CSV's size.
    const qint64 baseKiB = bench::statusKiB("VmRSS");
    bench::resetPeak();
    const bench::Timing first = fill();
    const qint64 growthBytes = (bench::statusKiB("VmHWM") - baseKiB) * 1024;
    const int listed = w->resultsGrid()->ListCount();
    const QString status = w->findChild<QLabel*>("sttInfo")->text();

    const bench::Pairs grid = bench::alternate(
        pairs, [&] { return shellRun(file, "/dev/null"); }, fill);

    std::printf("\n%d rows x 5 columns (commas, quotes, non-ASCII text, NULLs) into the results grid\n",
                rows);
    std::printf("  rows in the grid:                  %d (%s)\n", listed, qPrintable(status));
    bench::printPairs("fill of the results grid", "sqlite3 -csv to /dev/null", grid);
    std::printf("  first fill:                        %.3f s; the window's replies %.1f ms at the 99th "
                "percentile, %lld ms at worst (%zu requests)\n",
                first.seconds, first.replyP99Ms, static_cast<long long>(first.longestGapMs), first.requests);
    std::printf("  CSV size:                          %.1f MiB\n", csvBytes / 1048576.0);
    std::printf("  memory growth of the first fill:   %.1f MiB = %.2f x the CSV\n", growthBytes / 1048576.0,
                double(growthBytes) / double(csvBytes));

    int stored = 0;
    const bench::Pairs work = bench::alternate(
        pairs, [&] { return shellRun(file, "/dev/null"); },
        [&] {
            platform::RowStore store;
            SessionWork::RowStoreSink sink(store);
            const bench::Timing timing = bench::timed([&] {
                SQLiteWork::runQuery(*mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase(), bench::kBigQuery, sink);
            });
            stored = store.rowCount();
            return timing;
        });
    std::printf("\nthe session's work alone, no window (%d rows into a row store)\n", stored);
    std::printf("  %-34s %.3f s\n", "rows into a row store", work.programSeconds());
    std::printf("  %-34s %.3f s\n", "sqlite3 -csv to /dev/null", work.baselineSeconds());
    std::printf("  %-34s %.2f\n", "ratio", work.ratio());
    std::printf("\nload average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
