// Exports a results grid of N rows by 5 columns (filled from SQLite the way Execute fills it) to a
// comma-separated file, the way the toolbar's Export does, and sets it beside the sqlite3 shell writing
// the same rows as CSV to a file. Prints both times and their ratio, the memory the export added, and
// the longest gap between two turns of the window's event loop while the export wrote.
//
//   bench_export [rows]          (default 1000000; everything is made in a temporary folder)
#include "BenchStart.h"
#include "BenchSupport.h"
#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/mExport.h"
#include "mainwindow/wMain.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

void makeDatabase(const QString& path, int rows) {
    platform::SqliteDatabase db(path);
    db.createDatabaseFile();
    db.execute("CREATE TABLE big (id INTEGER, name TEXT, amount REAL, code TEXT, note TEXT)");
    db.setAutoCommit(false);
    for (int i = 0; i < rows; ++i)
        db.execute("INSERT INTO big VALUES (?, ?, ?, ?, ?)",
                   {i, QString("name %1").arg(i), i * 1.25, QString("C%1").arg(i % 9973, 6, 10, QChar('0')),
                    (i % 7) ? QVariant(QString("note number %1, with a comma").arg(i)) : QVariant()});
    db.commit();
}

// Answers the save dialog with one file, as a user would.
class ChosenFile : public platform::DialogHandler {
  public:
    explicit ChosenFile(QString file) : mFile(std::move(file)) {}
    void message(platform::MessageIcon, const QString&, const QString& text) override {
        std::printf("message: %s\n", qPrintable(text));
    }
    int choose(QWidget*, platform::MessageIcon, const QString&, const QString&, const QStringList&) override {
        return -1;
    }
    QString openFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&) override { return mFile; }
    bool openUrl(const QUrl&) override { return false; }
    bool print(QWidget*, QPrinter*) override { return false; }

  private:
    QString mFile;
};

qint64 linesIn(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    qint64 lines = 0;
    while (!f.atEnd())
        lines += f.read(1 << 20).count('\r');
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    bench::useFolders(dir.path());
    const QString database = dir.filePath("big.db");
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    std::printf("making %d rows ...\n", rows);
    makeDatabase(database, rows);
    const QString query = "SELECT id, name, amount, code, note FROM big";

    wMain* w = wMain::instance();
    w->sListSelected("SQLite", "Query the Database", 1);
    w->findChild<QLineEdit*>("edtIPAddress")->setText(database);
    mCodeBaseStd_SQLite::sConnect();
    bench::waitForWork();
    w->findChild<QPlainTextEdit*>("edtQuery")->setPlainText(query);
    Q_EMIT w->findChild<PillButton*>("pilExecute")->ButtonAction();
    bench::waitForWork();

    // The sqlite3 shell writing the same rows as CSV to a file.
    const QString shellFile = dir.filePath("shell.csv");
    QElapsedTimer shellClock;
    shellClock.start();
    QProcess shell;
    shell.setStandardOutputFile(shellFile);
    shell.start("sqlite3", {"-csv", database, query});
    shell.waitForFinished(-1);
    const double shellSeconds = shellClock.elapsed() / 1000.0;

    const QString exportFile = dir.filePath("export.csv");
    ChosenFile dialogs(exportFile);
    platform::setDialogHandler(&dialogs);
    const qint64 baseKiB = bench::statusKiB("VmRSS");

    // A timer that notes the longest time between two of its turns, and the memory, while the
    // export writes.
    QElapsedTimer exportClock;
    QElapsedTimer sinceTurn;
    qint64 longestGap = 0;
    qint64 peakKiB = baseKiB;
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTurn.restart());
        peakKiB = std::max(peakKiB, bench::statusKiB("VmRSS"));
        if (!mExport::fIsBusy())
            loop.quit();
    });
    exportClock.start();
    sinceTurn.start();
    mExport::sExportChoice("CSV");
    ticker.start();
    loop.exec();
    const double exportSeconds = exportClock.elapsed() / 1000.0;
    ticker.stop();
    platform::setDialogHandler(nullptr);

    std::printf("rows in the grid:             %d\n", w->resultsGrid()->ListCount());
    std::printf("status line:                  %s\n", qPrintable(w->findChild<QLabel*>("sttInfo")->text()));
    std::printf("lines in the export:          %lld\n", static_cast<long long>(linesIn(exportFile)));
    std::printf("export to CSV:                %.2f s\n", exportSeconds);
    std::printf("sqlite3 -csv to a file:       %.2f s\n", shellSeconds);
    std::printf("ratio (export / shell):       %.2f   (target: within 1.2)\n", exportSeconds / shellSeconds);
    std::printf("file sizes (export / shell):  %.1f / %.1f MiB\n", QFileInfo(exportFile).size() / 1048576.0,
                QFileInfo(shellFile).size() / 1048576.0);
    std::printf("memory added by the export:   %.1f MiB (the snapshot shares the grid's rows)\n",
                (peakKiB - baseKiB) / 1024.0);
    std::printf("longest event-loop gap:       %lld ms   (target: under 50)\n",
                static_cast<long long>(longestGap));
    std::printf("load average at the end: %s\n", qPrintable(bench::loadAverage()));
    delete w;
    return 0;
}
