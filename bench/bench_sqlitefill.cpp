// Fills the results grid from a SQLite query of N rows by 5 columns, the way Execute does, and sets
// it beside the sqlite3 shell writing the same query as CSV to /dev/null. Prints the times, their
// ratio, the peak memory against the CSV's size, and the longest gap between two turns of the
// event loop during the fill; then the session's work alone, the same rows read into a row store
// with no window.
//
//   bench_sqlitefill [rows]          (default 1000000; the database is made in a temporary folder)
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/ListBox.h"
#include "platform/RowStore.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "sessions/mCodeBaseStd_SQLite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

long peakKiB() {
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void makeDatabase(const QString& path, int rows) {
    platform::SqliteDatabase db(path);
    db.createDatabaseFile();
    db.execute("CREATE TABLE big (id INTEGER, name TEXT, amount REAL, code TEXT, note TEXT)");
    db.setAutoCommit(false);
    for (int i = 0; i < rows; ++i)
        db.execute("INSERT INTO big VALUES (?, ?, ?, ?, ?)",
                   {i, QString("name %1").arg(i), i * 1.25, QString("C%1").arg(i % 9973, 6, 10, QChar('0')),
                    (i % 7) ? QVariant(QString("note number %1").arg(i)) : QVariant()});
    db.commit();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main window's start-up update check stays on this machine.
    qputenv("VEMO_UPDATE_BASE", "http://127.0.0.1:9");
    Vemo app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    platform::setDataFolder(dir.path());
    mCodebaseStd::sSetFileNameConstants();
    mCodebaseStd::sSetPlatformVariable();
    mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
    const QString file = dir.filePath("big.db");
    std::printf("making %d rows ...\n", rows);
    makeDatabase(file, rows);
    const QString query = "SELECT id, name, amount, code, note FROM big";

    // The sqlite3 shell writing the same rows as CSV.
    QElapsedTimer shellClock;
    shellClock.start();
    QProcess shell;
    shell.setStandardOutputFile(dir.filePath("big.csv"));
    shell.start("sqlite3", {"-csv", file, query});
    shell.waitForFinished(-1);
    const double shellSeconds = shellClock.elapsed() / 1000.0;
    const qint64 csvBytes = QFileInfo(dir.filePath("big.csv")).size();

    wMain* w = wMain::instance();
    w->sListSelected("SQLite", "Query the Database", 1);
    w->edtIPAddress->setText(file);
    mCodeBaseStd_SQLite::sConnect();
    w->edtQuery->setPlainText(query);
    const long baseKiB = peakKiB();

    // A timer that notes the longest time between two of its turns while the grid fills.
    QElapsedTimer sinceTurn;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTurn.restart()); });
    QElapsedTimer fillClock;
    fillClock.start();
    sinceTurn.start();
    ticker.start();
    w->pilExecute_ButtonAction();
    QCoreApplication::processEvents();
    const double fillSeconds = fillClock.elapsed() / 1000.0;
    ticker.stop();
    const long peak = peakKiB();

    std::printf("rows in the grid:           %d (%s)\n", w->lstResults->ListCount(),
                qPrintable(w->sttInfo->text()));
    std::printf("fill of the results grid:   %.2f s\n", fillSeconds);
    std::printf("sqlite3 -csv to a file:     %.2f s\n", shellSeconds);
    std::printf("ratio (grid / shell):       %.2f   (target: within 1.5)\n", fillSeconds / shellSeconds);
    std::printf("CSV size:                   %.1f MiB\n", csvBytes / 1048576.0);
    std::printf("memory growth for the fill: %.1f MiB = %.2f x the CSV   (target: within 2)\n",
                (peak - baseKiB) / 1024.0, (peak - baseKiB) * 1024.0 / csvBytes);
    std::printf("longest event-loop gap:     %lld ms   (target: under 100)\n",
                static_cast<long long>(longestGap));

    platform::RowStore store;
    SessionWork::RowStoreSink sink(store);
    QElapsedTimer workClock;
    workClock.start();
    SQLiteWork::runQuery(*mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase(), query, sink);
    std::printf("the work alone, no window:  %.2f s  (%d rows into a row store)\n",
                workClock.elapsed() / 1000.0, store.rowCount());
    return 0;
}
