// How fast the shown main window answers while the SQLite session works on its own thread. Another
// thread asks the window something every 2 ms (bench::Requests) during
//   - Execute filling the results grid from a query of 1,000,000 rows by 5 columns;
//   - Connect to a file of 1,000 tables, each with an index, which fills the tables and indexes lists;
//   - a query that waits for another connection's lock: that connection holds the file with
//     BEGIN EXCLUSIVE and lets it go after the lock time, the wait ends and the query completes. The
//     lock goes 100 ms before the session's busy timeout of 3 s runs out, so that a holder's thread
//     that wakes late on a busy machine does not turn the wait into a failure.
//   - closing the window while work runs: the stop of a write that is let finish (an insert of
//     3,000,000 counted rows, stopped 200 ms after the click), and the stop of work that does not
//     end when asked (a function that ignores the engine's interrupt for 3 s), which is left behind
//     after the stop's 2 s; the close is called off afterwards (another window stays open), as the
//     stop is what is measured.
// Each is timed from the click to its end on the status line. The figures are absolute, so there is
// no baseline: each runs several rounds, and the median and the highest of the rounds are printed
// against the target of 16 ms at the 99th percentile and 50 ms at worst. The load average at the
// start and the end says how busy the machine was.
//
//   bench_replies [rounds] [rows] [tables] [lock ms]     (defaults 5, 1000000, 1000 and 2900; the
//                                                         files are made in a temporary folder)
#include "BenchBigTable.h"
#include "BenchStart.h"
#include "BenchSupport.h"

#include "DialogRecorder.h"
#include "SpeechRecorder.h"
#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"
#include "sessions/mCodeBaseRdb_SQLite.h"

#include <sqlite3.h>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace {

constexpr double kTargetP99Ms = 16;
constexpr double kTargetWorstMs = 50;
const QString kCatalogueQuery = QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY name");

void makeCatalogue(const QString& path, int tables) {
    platform::SqliteDatabase db(path);
    db.createDatabaseFile();
    db.setAutoCommit(false);
    for (int i = 1; i <= tables; ++i) {
        const QString table = QString("t%1").arg(i, 5, 10, QChar('0'));
        db.execute("CREATE TABLE " + table + " (id INTEGER, name TEXT)");
        db.execute("CREATE INDEX " + table + "_name ON " + table + " (name)");
    }
    db.commit();
}

// Another connection holding the file with BEGIN EXCLUSIVE from its own thread, for `hold`.
class LockHolder {
  public:
    LockHolder(const QString& path, std::chrono::milliseconds hold) {
        std::promise<bool> taken;
        std::future<bool> answer = taken.get_future();
        mThread = std::thread([path, hold, taken = std::move(taken)]() mutable {
            platform::SqliteDatabase other(path);
            const bool held = other.connect() && other.execute("BEGIN EXCLUSIVE");
            taken.set_value(held);
            if (!held)
                return;
            std::this_thread::sleep_for(hold);
            other.execute("ROLLBACK");
        });
        mHeld = answer.get();
    }
    ~LockHolder() { mThread.join(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool held() const { return mHeld; }

  private:
    std::thread mThread;
    bool mHeld = false;
};

// The rounds of one kind of work: each a click timed to its end on the status line.
class Rounds {
  public:
    explicit Rounds(const char* title) { std::printf("\n%s\n", title); }

    // Times the click; the status line is read once the work has ended.
    void run(wMain* w, const std::function<void()>& click) {
        const bench::Timing timing = bench::timed(click);
        const QString status = w->findChild<QLabel*>("sttInfo")->text();
        mRuns.push_back(timing);
        std::printf("  round %zu: %.3f s to \"%s\"; %zu requests, replies %.1f ms at the 99th percentile, "
                    "%.1f ms at worst\n",
                    mRuns.size(), timing.seconds, qPrintable(status.simplified()), timing.requests,
                    timing.replyP99Ms, timing.replyWorstMs);
        std::fflush(stdout);
    }

    void print() const {
        std::vector<double> seconds, requests, p99s, worsts;
        int p99Met = 0, worstMet = 0;
        for (const bench::Timing& run : mRuns) {
            seconds.push_back(run.seconds);
            requests.push_back(double(run.requests));
            p99s.push_back(run.replyP99Ms);
            worsts.push_back(run.replyWorstMs);
            p99Met += run.replyP99Ms <= kTargetP99Ms;
            worstMet += run.replyWorstMs <= kTargetWorstMs;
        }
        const auto highest = [](const std::vector<double>& values) {
            return *std::max_element(values.begin(), values.end());
        };
        std::printf("  median of %zu rounds:  %.3f s, %.0f requests, %.1f ms at the 99th percentile, %.1f ms "
                    "at worst\n",
                    mRuns.size(), bench::median(seconds), bench::median(requests), bench::median(p99s),
                    bench::median(worsts));
        std::printf("  highest of the rounds: %.3f s, %.1f ms at the 99th percentile, %.1f ms at worst\n",
                    highest(seconds), highest(p99s), highest(worsts));
        std::printf("  target %.0f ms at the 99th percentile: met in %d of %zu rounds; %.0f ms at worst: "
                    "met in %d of %zu rounds\n",
                    kTargetP99Ms, p99Met, mRuns.size(), kTargetWorstMs, worstMet, mRuns.size());
    }

  private:
    std::vector<bench::Timing> mRuns;
};

// Ignores the engine's interrupt for 3 s: work that does not stop when asked.
void deaf(sqlite3_context* context, int, sqlite3_value**) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    sqlite3_result_int(context, 1);
}

// A window that stays open: the close of the main window is called off after its stop.
class KeptOpen : public QWidget {
  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Executes `sql`, and closes the window `afterMs` later.
void executeThenClose(wMain* w, const QString& sql, int afterMs) {
    w->findChild<QPlainTextEdit*>("edtQuery")->setPlainText(sql);
    Q_EMIT w->findChild<PillButton*>("pilExecute")->ButtonAction();
    QTimer::singleShot(afterMs, w, [w] { w->close(); });
}

} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int rounds = argc > 1 ? atoi(argv[1]) : 5;
    const int rows = argc > 2 ? atoi(argv[2]) : 1000000;
    const int tables = argc > 3 ? atoi(argv[3]) : 1000;
    const std::chrono::milliseconds lockTime(argc > 4 ? atoi(argv[4]) : SQLiteWork::kBusyTimeoutMs - 100);
    QTemporaryDir dir;
    bench::useFolders(dir.path());
    // A failure is reported on the status line and in the recorded dialogs, never in a dialog that
    // would wait for a click; the spoken success stays silent.
    testsupport::DialogRecorder dialogs;
    testsupport::SpeechRecorder quiet;
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));

    const QString bigFile = dir.filePath("big.db");
    const QString catalogueFile = dir.filePath("catalogue.db");
    std::printf("making %d rows and %d tables ...\n", rows, tables);
    bench::makeBigDatabase(bigFile, rows);
    makeCatalogue(catalogueFile, tables);

    wMain* w = wMain::instance();
    QCoreApplication::processEvents();

    w->sListSelected("SQLite", "Query the Database", 1);
    w->findChild<QLineEdit*>("edtIPAddress")->setText(bigFile);
    Q_EMIT w->findChild<PillButton*>("pilConnect")->ButtonAction();
    bench::waitForWork();
    w->findChild<QPlainTextEdit*>("edtQuery")->setPlainText(bench::kBigQuery);
    QCoreApplication::processEvents();
    Rounds fills(qPrintable(QString("Execute: %1 rows x 5 columns into the results grid").arg(rows)));
    for (int i = 0; i < rounds; ++i)
        fills.run(w, [w] { Q_EMIT w->findChild<PillButton*>("pilExecute")->ButtonAction(); });
    fills.print();

    w->sListSelected("SQLite", "Database Overview", 1);
    w->findChild<QLineEdit*>("edtIPAddress")->setText(catalogueFile);
    Rounds connects(qPrintable(
        QString("Connect: a file of %1 tables and as many indexes, both lists filled").arg(tables)));
    for (int i = 0; i < rounds; ++i) {
        Q_EMIT w->findChild<PillButton*>("pilDisconnect")->ButtonAction();
        QCoreApplication::processEvents();
        connects.run(w, [w] { Q_EMIT w->findChild<PillButton*>("pilConnect")->ButtonAction(); });
    }
    std::printf("  lists: %d tables, %d indexes\n",
                w->catalogueList(CatalogueList::SQLiteTables)->ListCount(),
                w->catalogueList(CatalogueList::SQLiteIndexes)->ListCount());
    connects.print();

    w->sListSelected("SQLite", "Query the Database", 1);
    w->findChild<QPlainTextEdit*>("edtQuery")->setPlainText(kCatalogueQuery);
    Rounds waits(
        qPrintable(QString("Execute waiting for another connection's BEGIN EXCLUSIVE, let go after %1 ms")
                       .arg(lockTime.count())));
    for (int i = 0; i < rounds; ++i) {
        const LockHolder lock(catalogueFile, lockTime);
        if (!lock.held()) {
            std::printf("the other connection could not take the file\n");
            return 1;
        }
        waits.run(w, [w] { Q_EMIT w->findChild<PillButton*>("pilExecute")->ButtonAction(); });
    }
    waits.print();

    KeptOpen kept;
    kept.show();
    w->findChild<QPlainTextEdit*>("edtQuery")
        ->setPlainText("CREATE TABLE IF NOT EXISTS counted (a TEXT, n INTEGER)");
    Q_EMIT w->findChild<PillButton*>("pilExecute")->ButtonAction();
    bench::waitForWork();
    Rounds writes(
        "Close while a write runs: the write (3,000,000 counted rows) is let finish, then the close "
        "is called off");
    for (int i = 0; i < rounds; ++i)
        writes.run(w, [w] {
            executeThenClose(
                w,
                "INSERT INTO counted WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c "
                "WHERE i < 3000000) SELECT 'counted', count(*) FROM c",
                200);
        });
    writes.print();
    Rounds leftBehind("Close while work runs that does not stop: left behind after the stop's wait, then the "
                      "close is called off");
    for (int i = 0; i < rounds; ++i) {
        // The session of the round before was left with its work: a new one each round.
        Q_EMIT w->findChild<PillButton*>("pilConnect")->ButtonAction();
        bench::waitForWork();
        sqlite3_create_function(mCodeBaseRdb_SQLite::GETpDBSQLiteDatabase()->handle(), "deaf", 0, SQLITE_UTF8,
                                nullptr, deaf, nullptr, nullptr);
        leftBehind.run(w, [w] { executeThenClose(w, "SELECT deaf()", 100); });
    }
    leftBehind.print();
    // The work left behind ends on its own before the program does.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (const QString& message : dialogs.messages())
        std::printf("  a message was shown: %s\n", qPrintable(message.simplified()));

    std::printf("\nload average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
