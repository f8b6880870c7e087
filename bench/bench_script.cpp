// A long script of single-row INSERTs run by Execute in the main window's SQLite query page, as the
// user runs it: the window started as the program starts (its SQL history drawer attached), shown,
// connected to a database file; the script put into the query editor; Execute clicked and the loop
// run until the status line shows the script's end. Beside it, the sqlite3 shell runs the same file
// inside one transaction (BEGIN, the file, COMMIT) on a database of its own; the runs alternate
// pair by pair. Every program run stays in the same session (its transaction rolled back after it,
// its SQL history kept), so that a later run meets what the earlier ones left behind.
// Prints, for each script length: the medians, the ratio to the shell, the first and the last run,
// the time per statement, the window's replies to requests made every 2 ms meanwhile, and the
// statements listed in the results grid and the SQL history; the load average at start and end.
//
//   bench_script [statements] [pairs]     (defaults 15616 and 5; the script is run at that length
//                                          and at twice it)
#include "BenchSupport.h"

#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/AppFolders.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SqliteSession.h"
#include "windows/wSQLHistory.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kTable =
    QStringLiteral("CREATE TABLE t (id INTEGER, name TEXT, note TEXT, amount REAL, extra TEXT)");

// One INSERT a line, about 70 bytes each, as a data load or a dump writes them.
QString writeScript(const QString& path, int statements) {
    QString script;
    script.reserve(statements * 72);
    for (int i = 1; i <= statements; ++i)
        script += QString("INSERT INTO t VALUES(%1, 'customer %1', 'note, with a comma', %2, NULL);\n")
                      .arg(i)
                      .arg(i * 1.25);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(script.toUtf8()) < 0)
        return {};
    return script;
}

bool makeDatabase(const QString& path) {
    QFile::remove(path);
    platform::SqliteDatabase db(path);
    return db.createDatabaseFile() && db.execute(kTable);
}

// The shell on a fresh database of its own, the script inside one transaction; its seconds, or -1.
double shellRun(const QString& shell, const QString& database, const QString& script) {
    if (!makeDatabase(database))
        return -1;
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(shell, {database});
    process.write(QString("BEGIN;\n.read '%1'\nCOMMIT;\n").arg(script).toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(-1);
    return process.exitCode() == 0 ? clock.elapsed() / 1000.0 : -1;
}

struct Window {
    wMain* main;
    QPlainTextEdit* editor;
    PillButton* execute;
    QLabel* status;
};

// One program run: Execute until the status line shows the end; then the transaction is rolled
// back, on the session's thread as the window's own Roll Back does, so that every run inserts into
// the same table.
bench::Timing programRun(const Window& w) {
    const bench::Timing timing = bench::timed([&w] { Q_EMIT w.execute->ButtonAction(); });
    SqliteSession& session = SqliteSession::current();
    session.start([&session] { (void)session.rollback(); });
    bench::waitForWork();
    while (session.working())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return timing;
}

int historyRows() {
    const wSQLHistory* drawer = wSQLHistory::existing();
    const auto* list = drawer ? drawer->findChild<platform::ListBox*>("lstSQLHistory") : nullptr;
    return list ? list->ListCount() : -1;
}

void runLength(const Window& w, const QTemporaryDir& dir, const QString& shell, int statements, int pairs) {
    const QString file = dir.filePath(QString("script-%1.sql").arg(statements));
    const QString script = writeScript(file, statements);
    if (script.isEmpty()) {
        std::printf("the script could not be written to %s\n", qPrintable(file));
        return;
    }
    w.editor->setPlainText(script);
    QCoreApplication::processEvents();
    const int historyBefore = historyRows();
    std::vector<double> runs;
    const auto program = [&] {
        const bench::Timing timing = programRun(w);
        runs.push_back(timing.seconds);
        return timing;
    };
    const QString shellDatabase = dir.filePath("shell.db");
    const auto baseline = [&] { return shell.isEmpty() ? 1.0 : shellRun(shell, shellDatabase, file); };
    const bench::Pairs measured = bench::alternate(pairs, baseline, program);

    std::printf("\n%d single-row INSERTs (%lld bytes) by Execute in the shown main window\n", statements,
                static_cast<long long>(script.toUtf8().size()));
    if (shell.isEmpty()) {
        std::printf("  %-34s %.3f s   (median of %d runs)\n", "the program", measured.programSeconds(),
                    pairs);
        std::printf("  %-34s %lld ms at worst\n", "window's replies",
                    static_cast<long long>(measured.worstGapMs()));
    } else {
        bench::printPairs("the program", "sqlite3 shell, one transaction", measured);
    }
    std::printf("  %-34s %.3f s, the last %.3f s\n", "the first run", runs.front(), runs.back());
    std::printf("  %-34s %.1f us\n", "per statement (median)", measured.programSeconds() * 1e6 / statements);
    std::printf("  %-34s %d rows; status: %s\n", "results grid", w.main->resultsGrid()->ListCount(),
                qPrintable(w.status->text()));
    std::printf("  %-34s %d rows added by the runs\n", "SQL history", historyRows() - historyBefore);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VEMO_UPDATE_BASE", "http://127.0.0.1:9");
    Vemo app(argc, argv);
    const int statements = argc > 1 ? std::max(1, atoi(argv[1])) : 15616;
    const int pairs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    QTemporaryDir dir;
    // Started as the program starts: its keywords read from the file beside it, its SQL history
    // drawer attached to the main window.
    platform::setDataFolder(dir.filePath("data"));
    app.SETpKeywordLoader(mSyntaxControl::LoadKeywordsFromFile);
    app.Event_Open();
    if (app.quitRequested()) {
        std::fprintf(stderr, "the program did not start (its keywords file beside it?)\n");
        return 1;
    }
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        std::printf("no sqlite3 shell on the PATH: the program's runs are shown alone\n");

    const QString database = dir.filePath("program.db");
    if (!makeDatabase(database)) {
        std::fprintf(stderr, "the database could not be made in %s\n", qPrintable(dir.path()));
        return 1;
    }
    wMain* main = wMain::instance();
    main->sListSelected("SQLite", "Query the Database", 1);
    main->findChild<QLineEdit*>("edtIPAddress")->setText(database);
    Q_EMIT main->findChild<PillButton*>("pilConnect")->ButtonAction();
    bench::waitForWork();
    const Window w{main, main->findChild<QPlainTextEdit*>("edtQuery"),
                   main->findChild<PillButton*>("pilExecute"), main->findChild<QLabel*>("sttInfo")};
    if (!main->isVisible() || !w.editor || !w.execute || !w.status || !SqliteSession::current().isOpen()) {
        std::fprintf(stderr, "no shown window connected to %s (%s)\n", qPrintable(database),
                     w.status ? qPrintable(w.status->text()) : "");
        return 1;
    }
    runLength(w, dir, shell, statements, pairs);
    runLength(w, dir, shell, statements * 2, pairs);
    std::printf("\nload average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
