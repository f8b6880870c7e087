// Fills a list box the way the query routines fill the results grid (add a row, then set its other
// cells, letting the event loop run about every 50 ms) and prints the time and memory it takes.
//
//   bench_listbox [rows] [columns] [--batch]
//
// --batch fills through AddRows in blocks of 1000 rows instead of AddRow and setCell.

#include "BenchSupport.h"
#include "platform/ListBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QStringList>

#include <cstdio>

namespace {

// A cell of about ten characters that differs from row to row.
QString cellText(int row, int column) {
    // Gives "c", the column, "-" and the row padded with zeros to seven digits: column 2, row 42
    // gives "c2-0000042", ten characters while the column has one digit and the row fewer than
    // eight.
    return QStringLiteral("c%1-%2").arg(column).arg(row, 7, 10, QLatin1Char('0'));
}

double mib(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Only arguments made wholly of digits count as numbers, in order, so "--batch" may stand
    // anywhere; "bench_listbox --batch 5000" gives 5000 rows and the default 5 columns.
    const QStringList numbers = args.filter(QRegularExpression(QStringLiteral("^\\d+$")));
    const int rows = numbers.value(0, QStringLiteral("1000000")).toInt();
    const int columns = numbers.value(1, QStringLiteral("5")).toInt();
    const bool batch = args.contains(QStringLiteral("--batch"));

    std::printf("load average at the start: %s\n", qPrintable(bench::loadAverage()));
    platform::ListBox list;
    list.resize(669, 378);
    list.setColumnCount(columns);
    list.setDefaultRowHeight(20);
    // The list is shown and the event loop run once, so the fill starts on a list that is already
    // laid out and visible.
    list.show();
    app.processEvents();

    // What making the texts alone costs, to be told apart from the list's own work.
    QElapsedTimer clock;
    clock.start();
    // Counted by the same cellText as the fill, so the two counts can be checked against each
    // other later.
    qint64 madeCharacters = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            madeCharacters += cellText(row, column).size();
    }
    const double textSeconds = clock.elapsed() / 1000.0;

    // Taken after the texts were made once and dropped, so the growth printed later starts from
    // the memory resident just before the fill.
    const qint64 baseKiB = bench::statusKiB("VmRSS");
    qint64 characters = 0;
    clock.restart();
    QElapsedTimer slice;
    slice.start();
    if (batch) {
        QList<QStringList> block;
        for (int row = 0; row < rows; ++row) {
            QStringList cells;
            for (int column = 0; column < columns; ++column) {
                cells.append(cellText(row, column));
                characters += cells.last().size();
            }
            block.append(cells);
            // A block goes to the list at 1000 rows or at the last row, so a short final block is
            // not lost: 2500 rows go as 1000, 1000 and 500.
            if (block.size() == 1000 || row == rows - 1) {
                list.AddRows(block);
                block.clear();
                // In this mode the event loop gets a turn only between blocks, so a block that
                // itself takes longer than 50 ms delays it that much.
                if (slice.elapsed() >= 50) {
                    app.processEvents();
                    slice.restart();
                }
            }
        }
    } else {
        for (int row = 0; row < rows; ++row) {
            const QString first = cellText(row, 0);
            characters += first.size();
            list.AddRow(first);
            for (int column = 1; column < columns; ++column) {
                const QString text = cellText(row, column);
                characters += text.size();
                // LastIndex is the row AddRow has just added, so each cell lands in that row.
                list.setCell(list.LastIndex(), column, text);
            }
            if (slice.elapsed() >= 50) {
                app.processEvents();
                slice.restart();
            }
        }
    }
    // A last turn of the event loop, so work the list left pending is counted in the fill time.
    app.processEvents();
    const double fillSeconds = clock.elapsed() / 1000.0;
    const int shownRows = list.model()->rowCount();

    clock.restart();
    // repaint paints at once rather than queuing a paint, so the time covers drawing the rows at
    // the end.
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
    list.viewport()->repaint();
    const double paintSeconds = clock.elapsed() / 1000.0;

    const qint64 peakKiB = bench::statusKiB("VmHWM");
    const qint64 growthBytes = (peakKiB - baseKiB) * 1024;
    // Two bytes for each UTF-16 code unit; every cell is ASCII, so characters and code units are
    // the same count.
    const qint64 utf16Bytes = characters * 2;

    clock.restart();
    list.DeleteAllRows();
    app.processEvents();
    const double clearSeconds = clock.elapsed() / 1000.0;

    std::printf("fill mode            %s\n", batch ? "AddRows, blocks of 1000" : "AddRow + setCell");
    std::printf("rows x columns       %d x %d (%lld characters)\n", rows, columns, (long long)characters);
    // Printed only when the two counts differ.
    if (madeCharacters != characters)
        std::printf("(text count mismatch: %lld)\n", (long long)madeCharacters);
    std::printf("text size            %.1f MiB as UTF-16, %.1f MiB as one byte a character\n",
                mib(utf16Bytes), mib(characters));
    std::printf("fill time            %.2f s (making the texts alone: %.2f s)\n", fillSeconds, textSeconds);
    std::printf("rows in the view     %d\n", shownRows);
    std::printf("scroll to end+paint  %.3f s\n", paintSeconds);
    std::printf("delete all rows      %.3f s\n", clearSeconds);
    std::printf("memory before fill   %.1f MiB (VmRSS)\n", baseKiB / 1024.0);
    std::printf("peak memory          %.1f MiB (VmHWM)\n", peakKiB / 1024.0);
    std::printf("growth to peak       %.1f MiB = %.2f x the UTF-16 text, %.2f x one byte a character\n",
                mib(growthBytes), double(growthBytes) / double(utf16Bytes),
                double(growthBytes) / double(characters));
    std::printf("load average at the end: %s\n", qPrintable(bench::loadAverage()));
    return 0;
}
