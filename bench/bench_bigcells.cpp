// The window's longest stall over a results grid that holds large values: a SQLite query (by Execute)
// of a row with a 10 MB text (5,000,000 two-byte letters) and a 100 MB random blob, then, each on a
// turn of the event loop that is watched, what a user does over it: the pointer over each large cell
// (the hover box follows it), a repaint of the grid, a resize of the window, the Query tab and the
// Results tab again, a click on the row, a double click (the single-row view) and a screen reader
// reading the cells. Prints the longest stall of each action over the rounds, and the characters
// the grid converted for them; bench/bigcells_in_window.sh measures the same from outside the
// program, beside another build.
//
//   bench_bigcells [rounds]      (default 5; the database is made in a temporary folder)
#include "BenchStall.h"
#include "BenchStart.h"
#include "BenchSupport.h"

#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/wMain.h"
#include "platform/ListBox.h"
#include "platform/RowStore.h"
#include "platform/SqliteDatabase.h"
#include "platform/TabPanel.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

// Long enough for the action and whatever it posts to the event loop.
constexpr int kWatchMs = 300;

void makeDatabase(const QString& path) {
    platform::SqliteDatabase db(path);
    db.createDatabaseFile();
    db.execute("CREATE TABLE b (id INTEGER, t TEXT, bl BLOB)");
    db.execute("INSERT INTO b VALUES (1, replace(printf('%.*c', 5000000, 'x'), 'x', 'é'), "
               "randomblob(100000000))");
    db.execute("INSERT INTO b VALUES (2, 'small', X'00FF41')");
}

QPoint pointerOver(platform::ListBox* grid, int row, int column) {
    const QPoint centre = grid->visualRect(grid->model()->index(row, column)).center();
    return grid->viewport()->mapTo(grid, centre);
}

} // namespace

int main(int argc, char** argv) {
    bench::setEnvironment();
    Vemo app(argc, argv);
    const int rounds = argc > 1 ? atoi(argv[1]) : 5;
    QTemporaryDir dir;
    bench::useFolders(dir.path());
    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    const QString file = dir.filePath("b.db");
    makeDatabase(file);

    wMain* w = wMain::instance();
    w->sListSelected("SQLite", "Query the Database", 1);
    w->findChild<QLineEdit*>("edtIPAddress")->setText(file);
    mCodeBaseStd_SQLite::sConnect();
    bench::waitForWork();
    w->findChild<QPlainTextEdit*>("edtQuery")->setPlainText("SELECT * FROM b");
    bench::timed([w] { Q_EMIT w->findChild<PillButton*>("pilExecute")->ButtonAction(); });
    platform::ListBox* grid = w->resultsGrid();
    auto* tabQR = w->findChild<platform::TabPanel*>("tabQR");
    tabQR->setValue(1);
    w->findChild<QCheckBox*>("chkHoverbox")->setChecked(true);
    QCoreApplication::processEvents();
    QString text;
    QByteArrayView bytes;
    const platform::ListBoxSnapshot rows = grid->Snapshot();
    rows.ReadCell(0, 2, text, bytes);
    const qsizetype letters = text.size();
    rows.ReadCell(0, 3, text, bytes);
    std::printf(
        "rows in the grid: %d; the first row holds a text of %lld characters and a blob of %lld bytes\n",
        grid->ListCount(), static_cast<long long>(letters), static_cast<long long>(bytes.size()));

    const QSize size = w->size();
    const std::pair<std::string, std::function<void()>> actions[] = {
        {"pointer over the 10 MB text",
         [grid] {
             const QPoint p = pointerOver(grid, 0, 2);
             Q_EMIT grid->MouseMove(p.x(), p.y());
         }},
        {"pointer over the 100 MB blob",
         [grid] {
             const QPoint p = pointerOver(grid, 0, 3);
             Q_EMIT grid->MouseMove(p.x(), p.y());
         }},
        {"repaint of the grid", [grid] { grid->viewport()->repaint(); }},
        {"resize of the window", [w, size] { w->resize(size - QSize(40, 30)); }},
        {"resize back", [w, size] { w->resize(size); }},
        {"Query tab", [tabQR] { tabQR->setValue(0); }},
        {"Results tab", [tabQR] { tabQR->setValue(1); }},
        {"click on the row", [grid] { grid->setListIndex(0); }},
        {"double click (single-row view)", [grid] { Q_EMIT grid->DoubleClick(); }},
        {"screen reader reads the row",
         [grid] {
             QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid);
             for (int column = 0; column < grid->ColumnCount(); ++column)
                 table->tableInterface()->cellAt(0, column)->text(QAccessible::Name);
         }},
        {"click elsewhere", [grid] { grid->setListIndex(1); }},
    };

    bench::StallMeter meter;
    std::map<std::string, double> longest;
    std::map<std::string, qint64> characters;
    for (int round = 0; round < rounds; ++round) {
        for (const auto& [name, action] : actions) {
            const qint64 before = platform::RowStore::convertedCharacters();
            const double stall = meter.measure(action, kWatchMs);
            longest[name] = std::max(longest[name], stall);
            characters[name] = std::max(characters[name], platform::RowStore::convertedCharacters() - before);
        }
    }
    std::printf(
        "\nthe longest stall of each action over %d rounds (the window's own thread; a 100 ms bound)\n",
        rounds);
    for (const auto& [name, action] : actions) {
        std::printf("  %-32s %7.1f ms   (characters converted: %lld)\n", name.c_str(), longest[name],
                    static_cast<long long>(characters[name]));
    }
    std::printf("\nload average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
