// Export of the results grid from the main window: the bytes of each kind, the save dialog, the status
// line and progress bar, the busy rule, files that cannot be written, values too large to export,
// and a close or quit mid-way.
#include "MainControls.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mProgramInfo.h"
#include "mainwindow/eExcelOutput.h"
#include "mainwindow/mExport.h"
#include "mainwindow/tExport.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/JdbcResultSet.h"
#include "platform/ListBox.h"
#include "platform/Modals.h"
#include "platform/TabPanel.h"
#include "sessions/BlockSink.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace {
// Where a test holds an export's thread (see holdTheExport).
QSemaphore gExportGate;
std::atomic_bool gExportHeld{false};
} // namespace

namespace {

using Rows = QList<QStringList>;

const QStringList kQueryHeadings{"Row", "A", "B"};

// Stands in a table for a value the Oracle reader cut: it hands such a cell as a view of its own text
// for it (see Grid::fillAsAQuery).
const QString kCut = QStringLiteral("<cut>");

struct Grid {
    testsupport::Sandbox box;
    QTemporaryDir out;
    QPointer<wMain> w;

    Grid(const QStringList& headings, const Rows& rows) {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        w->sListSelected("SQLite", "Query the Database", 1);
        ui(w).tabQR()->setValue(1);
        fill(headings, rows);
    }
    ~Grid() {
        waitUntilDone();
        delete w.data();
    }
    void fill(const QStringList& headings, const Rows& rows) {
        setRows(headings, rows);
        QCoreApplication::processEvents();
    }
    // Fills the grid without letting the event loop run: nothing queued meanwhile, such as the end of
    // an export whose thread has finished, is handled.
    void setRows(const QStringList& headings, const Rows& rows) {
        ui(w).lstResults()->DeleteAllRows();
        ui(w).lstResults()->setColumnCount(int(headings.size()));
        for (int column = 0; column < headings.size(); ++column)
            ui(w).lstResults()->setHeading(column, headings.at(column));
        ui(w).lstResults()->AddRows(rows);
    }
    // Fills the grid as an Oracle query does: the reader hands each row's cells as views, a value it
    // cut as a view of JdbcResultSet::kTooLargeToShow, to the session's sink, which numbers the rows
    // and hands them to the grid a block at a time.
    void fillAsAQuery(const QStringList& names, const Rows& values) {
        platform::ListBox* list = ui(w).lstResults();
        list->DeleteAllRows();
        BlockSink sink(
            true, [this](const QStringList& columns) { setRows(QStringList{"Row"} + columns, {}); },
            [list](platform::RowStore&& block) { list->AddRows(std::move(block)); });
        sink.columns(names);
        for (const QStringList& row : values) {
            std::vector<QStringView> cells;
            for (const QString& cell : row)
                cells.push_back(cell == kCut ? QStringView(platform::JdbcResultSet::kTooLargeToShow) : cell);
            sink.row(cells.data(), int(cells.size()));
        }
        sink.flush();
        QCoreApplication::processEvents();
    }
    QString target(const QString& name) const { return out.filePath(name); }
    // Answers the next save dialog with the file.
    void choose(const QString& file) { box.dialogs.saveAnswers << file; }
    static bool waitUntilDone() {
        return QTest::qWaitFor([] { return !mExport::fIsBusy(); }, 60000);
    }
    // Exports and returns the file's bytes.
    QByteArray exported(const QString& kind, const QString& name) {
        choose(target(name));
        mExport::sExportChoice(kind);
        if (!waitUntilDone())
            return "still writing";
        return read(target(name));
    }
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("no file");
    }
    QStringList saveDialogs() const {
        QStringList suggestions;
        for (const auto& entry : box.dialogs.entries)
            if (entry.kind == "saveFile")
                suggestions << entry.text;
        return suggestions;
    }
    QStringList outFiles() const { return QDir(out.path()).entryList(QDir::Files | QDir::Hidden); }
};

Rows numbered(int count, int width = 40) {
    Rows rows;
    rows.reserve(count);
    const QString padding(width, u'p');
    for (int r = 0; r < count; ++r)
        rows << QStringList{QString::number(r + 1), "cell " + QString::number(r), padding};
    return rows;
}

QByteArray xlsTitle() {
    return "Output from Vemo by Dravimo Version: " + mProgramInfo::GETpProgramVersion().toUtf8() + "\r\r";
}

// Reads delimited text as a spreadsheet reader does: a field in double quotes may hold anything, its
// quotes doubled; outside quotes a line ends at CR, LF or CR LF.
Rows readDelimited(const QByteArray& bytes, QChar separator) {
    const QString text = QString::fromUtf8(bytes);
    auto next = [&text](qsizetype i) { return i + 1 < text.size() ? text.at(i + 1) : QChar(); };
    Rows lines;
    QStringList fields;
    QString field;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"' && next(i) == u'"') {
                field += c;
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            inQuotes = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && next(i) == u'\n')
                ++i;
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    if (!fields.isEmpty() || !field.isEmpty())
        lines << (fields << field);
    return lines;
}

// Every line of an export ends with a separator: the reader finds one empty field after the cells.
Rows withoutClosingField(Rows lines) {
    for (QStringList& line : lines) {
        if (line.isEmpty() || !line.last().isEmpty())
            return {{"a line without its closing separator"}};
        line.removeLast();
    }
    return lines;
}

Rows withoutColumn0(Rows rows) {
    for (QStringList& row : rows)
        row.removeFirst();
    return rows;
}

// Keeps the files this process writes under a size, as a full disk would; writes past it fail.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mSaved);
        mSavedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = mSaved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &mSaved);
        std::signal(SIGXFSZ, mSavedHandler);
    }

  private:
    rlimit mSaved{};
    void (*mSavedHandler)(int) = nullptr;
};

// Holds the export's thread where it tells its progress, until the test lets it go (gExportGate).
// What it shares with the test outlives the case (an export left behind may still tell its progress
// after it), and the slot holds nothing of its own: it is connected while the thread runs.
void holdTheExport(tExport* job) {
    gExportHeld = false;
    gExportGate.tryAcquire(gExportGate.available());
    QObject::connect(
        job, &tExport::rowReached, job,
        [](int) {
            gExportHeld = true;
            gExportGate.acquire();
        },
        Qt::DirectConnection);
}

// Runs `then` once, when the window hides: the moment its close is carried out.
class WhenHidden : public QObject {
  public:
    WhenHidden(QWidget* window, std::function<void()> then) : mThen(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide && mThen)
            std::exchange(mThen, {})();
        return false;
    }

  private:
    std::function<void()> mThen;
};

} // namespace

class TestExport : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void formats_data();
    void formats();
    void everyColumnButTheRowNumbers_data();
    void everyColumnButTheRowNumbers();
    void readBackEveryCell_data();
    void readBackEveryCell();
    void saveDialogSuggestsTheKindsName_data();
    void saveDialogSuggestsTheKindsName();
    void toolbarExportsTheChosenKindOnTheQueryPage_data();
    void toolbarExportsTheChosenKindOnTheQueryPage();
    void statusTexts_data();
    void statusTexts();
    void statusLineAndBarDuringAndAfter();
    void nothingHappens_data();
    void nothingHappens();
    void secondRequestWhileOneRunsIsDropped();
    void refusedWhileConnectOrExecuteRuns();
    void statementMayRunDuringAnExport();
    void replacesAnEarlierFile();
    void unwritableTargets_data();
    void unwritableTargets();
    void fullDiskKeepsTheEarlierFile();
    void tooLargeValuesAreCounted_data();
    void tooLargeValuesAreCounted();
    void closingTheWindowWaitsForTheExport_data();
    void closingTheWindowWaitsForTheExport();
    void closeWithoutAnExportGoesOnAtOnce();
    void closeWaitsForTheExportWrittenWhole();
    void closeAskedBehindTheSaveDialogWaitsForTheExport_data();
    void closeAskedBehindTheSaveDialogWaitsForTheExport();
    void programEndStopsARunningExport();
    void exportPastTheCloseDeadline_data();
    void exportPastTheCloseDeadline();
};

void TestExport::formats_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("expected");

    const Rows oneRow{{"1", "x", "y"}};
    QTest::newRow("CSV query") << "CSV" << kQueryHeadings << oneRow << QByteArray("x,y,\r");
    QTest::newRow("TAB query") << "TAB" << kQueryHeadings << oneRow << QByteArray("x\ty\t\r");
    QTest::newRow("XLS query") << "XLS" << kQueryHeadings << oneRow << xlsTitle() + "A\tB\t\rx\ty\t\r";

    QTest::newRow("CSV empty cells") << "CSV" << kQueryHeadings << Rows{{"1", "", ""}} << QByteArray(",,\r");
    QTest::newRow("XLS empty headings")
        << "XLS" << QStringList{"Row", "", ""} << oneRow << xlsTitle() + "\t\t\rx\ty\t\r";

    const Rows awkward{{"1", "a,b\tc", "say \"hi\"\r\nnext"}};
    QTest::newRow("CSV quoting") << "CSV" << kQueryHeadings << awkward
                                 << QByteArray("\"a,b\tc\",\"say \"\"hi\"\"\r\nnext\",\r");
    QTest::newRow("TAB quoting") << "TAB" << kQueryHeadings << awkward
                                 << QByteArray("\"a,b\tc\"\t\"say \"\"hi\"\"\r\nnext\"\t\r");
    QTest::newRow("XLS quoting") << "XLS" << QStringList{"Row", "x\ty", "B"} << awkward
                                 << xlsTitle() + "\"x\ty\"\tB\t\r\"a,b\tc\"\t\"say \"\"hi\"\"\r\nnext\"\t\r";

    const Rows unicode{{"1", QString::fromUtf8("Zoë"), QString::fromUtf8("東京 €")}};
    const QByteArray unicodeBytes("Zo\xC3\xAB,\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x82\xAC,\r");
    QTest::newRow("CSV UTF-8") << "CSV" << kQueryHeadings << unicode << unicodeBytes;
    QTest::newRow("XLS UTF-8") << "XLS" << QStringList{"Row", QString::fromUtf8("Ä"), "B"} << unicode
                               << xlsTitle() +
                                      "\xC3\x84\tB\t\rZo\xC3\xAB\t\xE6\x9D\xB1\xE4\xBA\xAC \xE2\x82\xAC\t\r";
}

void TestExport::formats() {
    QFETCH(QString, kind);
    QFETCH(QStringList, headings);
    QFETCH(Rows, rows);
    QFETCH(QByteArray, expected);
    Grid grid(headings, rows);
    QCOMPARE(grid.exported(kind, "out"), expected);
    QCOMPARE(grid.outFiles(), QStringList{"out"});
}

// Every column the grid shows is written but a query's row numbers, its first column headed "Row":
// a script's list writes its commands beside their results, a LOB's text its one column.
void TestExport::everyColumnButTheRowNumbers_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("expected");

    struct Shape {
        const char* name;
        QStringList headings;
        Rows rows;
        // The file's lines after the XLS kind's title, "|" for the separator.
        QByteArray headingsLine;
        QByteArray lines;
    };
    const Shape shapes[] = {
        {"query", kQueryHeadings, {{"1", "x", "y"}, {"2", "z", ""}}, "A|B|\r", "x|y|\rz||\r"},
        {"explain plan",
         {"Row", "Operation", "Object"},
         {{"1", "SELECT STATEMENT ()", ""}},
         "Operation|Object|\r",
         "SELECT STATEMENT ()||\r"},
        {"script",
         {"Command", "Result"},
         {{"CREATE TABLE t (a)", "Success"}, {"INSERT INTO t VALUES (1)", "1 Row(s) Affected"}},
         "Command|Result|\r",
         "CREATE TABLE t (a)|Success|\rINSERT INTO t VALUES (1)|1 Row(s) Affected|\r"},
        {"script whose commands look like row numbers",
         {"Command", "Result"},
         {{"1", "Success"}},
         "Command|Result|\r",
         "1|Success|\r"},
        {"LOB", {"Result"}, {{"a long text"}, {"second"}}, "Result|\r", "a long text|\rsecond|\r"},
    };
    for (const QString kind : {"CSV", "TAB", "XLS"}) {
        const char separator = kind == "CSV" ? ',' : '\t';
        for (const Shape& shape : shapes) {
            QByteArray expected = kind == "XLS" ? xlsTitle() + shape.headingsLine + shape.lines : shape.lines;
            QTest::addRow("%s, %s", qPrintable(kind), shape.name)
                << kind << shape.headings << shape.rows << expected.replace('|', separator);
        }
    }
}

void TestExport::everyColumnButTheRowNumbers() {
    QFETCH(QString, kind);
    QFETCH(QStringList, headings);
    QFETCH(Rows, rows);
    QFETCH(QByteArray, expected);
    Grid grid(headings, rows);
    QCOMPARE(grid.exported(kind, "out"), expected);
}

void TestExport::readBackEveryCell_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("titled");
    QTest::newRow("CSV") << "CSV"
                         << "," << false;
    QTest::newRow("TAB") << "TAB"
                         << "\t" << false;
    QTest::newRow("XLS") << "XLS"
                         << "\t" << true;
}

void TestExport::readBackEveryCell() {
    QFETCH(QString, kind);
    QFETCH(QString, separator);
    QFETCH(bool, titled);
    const QStringList headings{"Row", "Name", "Notes", "Amount"};
    const Rows rows{
        {"1", "plain", "", "12.50"},
        {"2", "comma, inside", "tab\tinside", "-3"},
        {"3", "\"quoted\"", "a \"b\" c", "\""},
        {"4", "line\nfeed", "carriage\rreturn", "both\r\nends"},
        {"5", QString::fromUtf8("Ærøskøbing"), QString::fromUtf8("日本語のテキスト"),
         QString::fromUtf8("😀 emoji")},
        {"6", "  blanks  ", QString(20000, u'L'), "=1+2"},
        {"7", "", "", ""},
    };
    Grid grid(headings, rows);
    Rows lines = readDelimited(grid.exported(kind, "back"), separator.at(0));
    if (titled) {
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines.takeFirst(), QStringList{eExcelOutput::kTitle + mProgramInfo::GETpProgramVersion()});
        QCOMPARE(lines.takeFirst(), QStringList{""});
    }
    lines = withoutClosingField(lines);
    if (titled)
        QCOMPARE(lines.takeFirst(), headings.mid(1));
    QCOMPARE(lines, withoutColumn0(rows));
}

void TestExport::saveDialogSuggestsTheKindsName_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("XLS") << "XLS"
                         << "Vemo.xls";
    QTest::newRow("TAB") << "TAB"
                         << "Vemo.txt";
    QTest::newRow("CSV") << "CSV"
                         << "Vemo.csv";
    QTest::newRow("letter case ignored") << "csv"
                                         << "Vemo.csv";
}

void TestExport::saveDialogSuggestsTheKindsName() {
    QFETCH(QString, kind);
    QFETCH(QString, name);
    Grid grid(kQueryHeadings, {{"1", "x", "y"}});
    mExport::sExportChoice(kind);
    QCOMPARE(grid.saveDialogs().size(), 1);
    QCOMPARE(QFileInfo(grid.saveDialogs().first()).fileName(), name);
    QCOMPARE(grid.box.dialogs.entries.first().heading, mExport::kSaveDialogCaption);
}

void TestExport::toolbarExportsTheChosenKindOnTheQueryPage_data() {
    QTest::addColumn<int>("radio");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("queryTab");
    QTest::addColumn<QString>("suggested");
    QTest::newRow("XLS, Results tab") << 0 << 1 << 1 << "Vemo.xls";
    QTest::newRow("TAB, Results tab") << 1 << 1 << 1 << "Vemo.txt";
    QTest::newRow("CSV, Results tab") << 2 << 1 << 1 << "Vemo.csv";
    QTest::newRow("CSV, Query tab") << 2 << 1 << 0 << "Vemo.csv";
    QTest::newRow("overview page") << 2 << 3 << 0 << "";
    QTest::newRow("Oracle overview page") << 1 << 0 << 0 << "";
}

void TestExport::toolbarExportsTheChosenKindOnTheQueryPage() {
    QFETCH(int, radio);
    QFETCH(int, page);
    QFETCH(int, queryTab);
    QFETCH(QString, suggested);
    Grid grid(kQueryHeadings, {{"1", "x", "y"}});
    testsupport::radio(grid.w, "rbExport", radio)->setChecked(true);
    ui(grid.w).pagPanel1()->setCurrentIndex(page);
    ui(grid.w).tabQR()->setValue(queryTab);
    ui(grid.w).tbMain1()->tooExport->trigger();
    const QStringList dialogs = grid.saveDialogs();
    QCOMPARE(dialogs.isEmpty() ? QString() : QFileInfo(dialogs.first()).fileName(), suggested);
    QVERIFY(grid.box.dialogs.messages().isEmpty());
}

void TestExport::statusTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first row") << mExport::fProgressText(0) << "Please Wait ... Saving Data ... 0";
    QTest::newRow("later row") << mExport::fProgressText(123456) << "Please Wait ... Saving Data ... 123456";
    QTest::newRow("CSV done") << mExport::fCompletionText(mExport::kCSVComplete, 2)
                              << "CSV Save Complete ...  [2s]";
    QTest::newRow("TAB done") << mExport::fCompletionText(mExport::kTABComplete, 0)
                              << "TAB Save Complete ...  [0s]";
    QTest::newRow("XLS done") << mExport::fCompletionText(mExport::kXLSComplete, 75)
                              << "XLS Save Complete ...  [75s]";
    QTest::newRow("values too large") << mExport::fTooLargeText(3)
                                      << "Warning:  3 Value(s) Too Large to Export ...\n"
                                         "The File Holds \"Value Too Large to Show ...\" in Their Place ...";
    QTest::newRow("not written at a close")
        << mExport::kExportNotWritten
        << "Warning:  The Export Did Not End in Time and Was Stopped ...\nIts File Was Not Written ...";
}

void TestExport::statusTexts() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestExport::statusLineAndBarDuringAndAfter() {
    Grid grid(kQueryHeadings, numbered(1000));
    grid.choose(grid.target("status.txt"));
    mExport::sExportChoice("TAB");
    QCOMPARE(ui(grid.w).sttInfo()->text(), mExport::kPleaseWait);
    QVERIFY(ui(grid.w).proBar1()->isVisible());
    QCOMPARE(ui(grid.w).proBar1()->maximum(), 0);
    QVERIFY(mExport::fIsBusy());
    QVERIFY(Grid::waitUntilDone());
    QVERIFY(!ui(grid.w).proBar1()->isVisible());
    QVERIFY2(QRegularExpression(R"(^TAB Save Complete \.\.\.  \[\d+s\]$)")
                 .match(ui(grid.w).sttInfo()->text())
                 .hasMatch(),
             qPrintable(ui(grid.w).sttInfo()->text()));
    QVERIFY(grid.box.dialogs.messages().isEmpty());
}

void TestExport::nothingHappens_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("empty grid") << "CSV" << false << false << 0;
    QTest::newRow("empty grid, XLS") << "XLS" << false << false << 0;
    QTest::newRow("save dialog cancelled") << "TAB" << true << true << 1;
    QTest::newRow("unknown kind") << "PDF" << true << false << 0;
}

void TestExport::nothingHappens() {
    QFETCH(QString, kind);
    QFETCH(bool, rows);
    QFETCH(bool, cancel);
    QFETCH(int, dialogs);
    Grid grid(kQueryHeadings, rows ? Rows{{"1", "x", "y"}} : Rows{});
    const QString status = ui(grid.w).sttInfo()->text(); // what choosing the query task showed
    QVERIFY(!status.isEmpty());
    if (!cancel)
        grid.choose(grid.target("never"));
    mExport::sExportChoice(kind);
    QCOMPARE(grid.saveDialogs().size(), dialogs);
    QVERIFY(!mExport::fIsBusy());
    QCoreApplication::processEvents();
    QCOMPARE(ui(grid.w).sttInfo()->text(), status);
    QVERIFY(!ui(grid.w).proBar1()->isVisible());
    QVERIFY(grid.outFiles().isEmpty());
}

void TestExport::secondRequestWhileOneRunsIsDropped() {
    Grid grid(kQueryHeadings, numbered(20000));
    grid.choose(grid.target("first.csv"));
    grid.choose(grid.target("second.txt"));
    mExport::sExportChoice("CSV");
    tExport* first = mExport::fRunningExport();
    QVERIFY(first);
    mExport::sExportChoice("TAB");
    ui(grid.w).tbMain1()->tooExport->trigger();
    QCOMPARE(grid.saveDialogs().size(), 1);
    QCOMPARE(mExport::fRunningExport(), first);
    QVERIFY(Grid::waitUntilDone());
    QCOMPARE(grid.outFiles(), QStringList{"first.csv"});
    QCOMPARE(Grid::read(grid.target("first.csv")).count('\r'), 20000);
    QVERIFY(grid.box.dialogs.messages().isEmpty());
}

void TestExport::refusedWhileConnectOrExecuteRuns() {
    Grid grid(kQueryHeadings, {{"1", "x", "y"}});
    grid.choose(grid.target("never.csv"));
    {
        platform::ActivityGuard statement;
        QVERIFY(statement.acquired());
        mExport::sExportChoice("CSV");
    }
    QVERIFY(grid.saveDialogs().isEmpty());
    QVERIFY(!mExport::fIsBusy());
    mExport::sExportChoice("CSV");
    QCOMPARE(grid.saveDialogs().size(), 1);
}

void TestExport::statementMayRunDuringAnExport() {
    const Rows before = numbered(5000);
    Grid grid(kQueryHeadings, before);
    grid.choose(grid.target("snapshot.csv"));
    mExport::sExportChoice("CSV");
    QVERIFY(mExport::fIsBusy());
    // An export ends on the GUI thread, from its event loop: until the loop runs again, the export has
    // not ended however soon its thread finishes writing.
    {
        // A statement starts, refills the grid and hides the bar as it ends.
        platform::ActivityGuard statement;
        QVERIFY(statement.acquired());
        grid.setRows({"Row", "Other"}, {{"1", "new"}});
        grid.w->showBusy(false);
    }
    // The bar hidden does not mean the export is done.
    mExport::sExportChoice("CSV");
    QCOMPARE(grid.saveDialogs().size(), 1);
    QVERIFY(mExport::fIsBusy());
    QVERIFY(Grid::waitUntilDone());
    QCOMPARE(withoutClosingField(readDelimited(Grid::read(grid.target("snapshot.csv")), u',')),
             withoutColumn0(before));
    // Afterwards the grid as the statement left it is exported.
    QCOMPARE(grid.exported("CSV", "after.csv"), QByteArray("new,\r"));
}

void TestExport::replacesAnEarlierFile() {
    Grid grid(kQueryHeadings, {{"1", "x", "y"}});
    QFile earlier(grid.target("again.csv"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier, longer export of another grid\r");
    earlier.close();
    QCOMPARE(grid.exported("CSV", "again.csv"), QByteArray("x,y,\r"));
    QCOMPARE(grid.outFiles(), QStringList{"again.csv"});
}

void TestExport::unwritableTargets_data() {
    QTest::addColumn<QString>("place");
    QTest::newRow("missing folder") << "missing/out.csv";
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("parent is a file") << "plain/out.csv";
    QTest::newRow("place no one may write") << "/proc/vemo-export-test.csv";
}

void TestExport::unwritableTargets() {
    QFETCH(QString, place);
    Grid grid(kQueryHeadings, numbered(100));
    QDir(grid.out.path()).mkdir("folder");
    QFile plain(grid.target("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString target = place.startsWith('/') ? place : grid.target(place);
    grid.choose(target);
    mExport::sExportChoice("CSV");
    QVERIFY(Grid::waitUntilDone());

    QVERIFY(!QFileInfo(target).isFile());
    QCOMPARE(grid.outFiles(), QStringList{"plain"});
    QVERIFY(QDir(grid.target("folder")).isEmpty());
    QCOMPARE(ui(grid.w).sttInfo()->text(), mExport::kFailedStatus);
    QVERIFY(!ui(grid.w).proBar1()->isVisible());
    const QStringList messages = grid.box.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    const QStringList lines = messages.first().split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), mExport::kCouldNotWrite);
    QCOMPARE(lines.at(1), target);
    QVERIFY2(!lines.at(2).isEmpty(), "the reason is given");
}

void TestExport::fullDiskKeepsTheEarlierFile() {
    Grid grid(kQueryHeadings, numbered(20000));
    QFile earlier(grid.target("full.txt"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export\r");
    earlier.close();
    grid.choose(grid.target("full.txt"));
    {
        FileSizeLimit disk(64 * 1024);
        mExport::sExportChoice("XLS");
        QVERIFY(Grid::waitUntilDone());
    }
    QCOMPARE(Grid::read(grid.target("full.txt")), QByteArray("earlier export\r"));
    QCOMPARE(grid.outFiles(), QStringList{"full.txt"});
    QCOMPARE(ui(grid.w).sttInfo()->text(), mExport::kFailedStatus);
    const QStringList messages = grid.box.dialogs.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().endsWith('\n' + QString::fromLocal8Bit(strerror(EFBIG))),
             qPrintable(messages.first()));
}

// A value too large to show is exported as the grid shows it, and the user is told how many: only
// the values the reader cut, never a text that merely reads the same words.
void TestExport::tooLargeValuesAreCounted_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Rows>("values");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("cut");

    // The words as a database's text holds them, not the reader's own.
    const QString words = QString::fromUtf8(platform::JdbcResultSet::kTooLargeToShow.toUtf8());
    struct Case {
        const char* name;
        Rows values;
        // The file's rows, "|" for the separator and "#" for the words.
        QByteArray lines;
        int cut;
    };
    const Case cases[] = {
        {"values cut", {{kCut, "x"}, {"y", kCut}}, "#|x|\ry|#|\r", 2},
        {"a text that reads the words", {{words, "x"}}, "#|x|\r", 0},
        {"a value cut beside the words", {{kCut, words}, {words, "y"}}, "#|#|\r#|y|\r", 1},
        {"a longer text", {{words + " ", "x"}}, "# |x|\r", 0},
        {"a value cut beside other scripts",
         {{kCut, QString::fromUtf8("Zoë 東京 😀")}},
         "#|Zo\xC3\xAB \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80|\r",
         1},
        // A text that is not valid UTF-16 is written as UTF-8 writes it, the value cut counted all the same.
        {"a value cut beside a lone surrogate",
         {{kCut, QString(QChar(char16_t(0xD800)))}},
         "#|\xEF\xBF\xBD|\r",
         1},
    };
    for (const QString kind : {"CSV", "TAB", "XLS"}) {
        const char separator = kind == "CSV" ? ',' : '\t';
        for (const Case& c : cases) {
            QByteArray lines = kind == "XLS" ? xlsTitle() + "A|B|\r" + c.lines : c.lines;
            lines.replace('|', separator).replace('#', platform::JdbcResultSet::kTooLargeToShow.toUtf8());
            QTest::addRow("%s, %s", qPrintable(kind), c.name) << kind << c.values << lines << c.cut;
        }
    }
}

void TestExport::tooLargeValuesAreCounted() {
    QFETCH(QString, kind);
    QFETCH(Rows, values);
    QFETCH(QByteArray, lines);
    QFETCH(int, cut);
    Grid grid(kQueryHeadings, {});
    grid.fillAsAQuery({"A", "B"}, values);
    QCOMPARE(grid.exported(kind, "large"), lines);
    QCOMPARE(grid.box.dialogs.messages(), cut ? QStringList{mExport::fTooLargeText(cut)} : QStringList());
    QVERIFY2(ui(grid.w).sttInfo()->text().contains("Save Complete"),
             qPrintable(ui(grid.w).sttInfo()->text()));
}

// Closing the window, or Quit, while an export writes: the close waits for the export, so that the
// window goes only once the file is whole, and nothing is said.
void TestExport::closingTheWindowWaitsForTheExport_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("the window's close") << "close";
    QTest::newRow("Quit") << "quit";
}

void TestExport::closingTheWindowWaitsForTheExport() {
    QFETCH(QString, how);
    // Enough rows that the export tells its progress again after the hold is in place.
    constexpr int kRows = 1000000;
    Grid grid(kQueryHeadings, numbered(kRows, 8));
    QVERIFY(grid.w->isVisible());
    grid.choose(grid.target("closing.csv"));
    mExport::sExportChoice("CSV");
    const QPointer<tExport> job = mExport::fRunningExport();
    QVERIFY(job);
    // The export is held until the close has been asked.
    holdTheExport(job);
    const auto letGo = [] { gExportGate.release(1 << 20); };
    auto lettingGoAtTheEnd = qScopeGuard(letGo);
    QTRY_VERIFY(gExportHeld);

    // What the file held when the window went.
    int rowsWhenHidden = -1;
    bool busyWhenHidden = true;
    WhenHidden hidden(grid.w, [&] {
        rowsWhenHidden = int(Grid::read(grid.target("closing.csv")).count('\r'));
        busyWhenHidden = mExport::fIsBusy();
    });
    if (how == "close")
        grid.w->close();
    else
        grid.w->FileQuit()->trigger();
    QVERIFY(grid.w && grid.w->isVisible());
    QVERIFY(platform::fCloseUnderWay());
    letGo();
    QTRY_VERIFY_WITH_TIMEOUT(!grid.w, 60000);
    QCOMPARE(rowsWhenHidden, kRows);
    QVERIFY(!busyWhenHidden);
    QVERIFY(!platform::fCloseUnderWay());
    QCOMPARE(grid.outFiles(), QStringList{"closing.csv"});
    QVERIFY(grid.box.dialogs.messages().isEmpty());
}

void TestExport::closeWithoutAnExportGoesOnAtOnce() {
    Grid grid(kQueryHeadings, numbered(10));
    int ran = 0;
    mExport::sEndForQuit([&ran] { ++ran; });
    QCOMPARE(ran, 1);
    QCoreApplication::processEvents();
    QCOMPARE(ran, 1);
}

// A close while an export writes goes on once the file is whole; a second close meanwhile waits
// for the same end, and each goes on once.
void TestExport::closeWaitsForTheExportWrittenWhole() {
    constexpr int kRows = 300000;
    Grid grid(kQueryHeadings, numbered(kRows, 60));
    grid.choose(grid.target("whole.csv"));
    mExport::sExportChoice("CSV");
    QVERIFY(mExport::fRunningExport());
    QStringList ran;
    mExport::sEndForQuit([&ran] { ran << "first"; });
    mExport::sEndForQuit([&ran] { ran << "second"; });
    QVERIFY(ran.isEmpty());
    QVERIFY(mExport::fIsBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!ran.isEmpty(), 60000);
    QCOMPARE(ran, (QStringList{"first", "second"}));
    QVERIFY(!mExport::fIsBusy());
    QCOMPARE(Grid::read(grid.target("whole.csv")).count('\r'), kRows);
    QVERIFY(grid.box.dialogs.messages().isEmpty());
    QVERIFY2(ui(grid.w).sttInfo()->text().startsWith(mExport::kCSVComplete),
             qPrintable(ui(grid.w).sttInfo()->text()));
    QTest::qWait(50);
    QCOMPARE(ran.size(), 2);
}

namespace {
// The desktop's close of the window, asked while the save dialog shows: kept behind the dialog and
// carried out once it has closed, or carried out inside it (by a handler that runs meanwhile).
class CloseDuringTheSaveDialog : public testsupport::DialogRecorder {
  public:
    std::function<void()> close;
    bool closesInside = false;
    QString saveFile(QWidget* owner, const QString& caption, const QString& suggestedName) override {
        if (closesInside)
            close();
        else
            QTimer::singleShot(0, qApp, close);
        return DialogRecorder::saveFile(owner, caption, suggestedName);
    }
};
} // namespace

void TestExport::closeAskedBehindTheSaveDialogWaitsForTheExport_data() {
    QTest::addColumn<bool>("closesInside");
    QTest::addColumn<bool>("fileChosen");
    QTest::newRow("close kept for the dialog's end") << false << true;
    QTest::newRow("close carried out inside the dialog") << true << true;
    QTest::newRow("close inside, the dialog cancelled") << true << false;
}

void TestExport::closeAskedBehindTheSaveDialogWaitsForTheExport() {
    QFETCH(bool, closesInside);
    QFETCH(bool, fileChosen);
    constexpr int kRows = 200000;
    Grid grid(kQueryHeadings, numbered(kRows, 60));
    CloseDuringTheSaveDialog dialogs;
    dialogs.closesInside = closesInside;
    int ran = 0;
    dialogs.close = [&ran] { mExport::sEndForQuit([&ran] { ++ran; }); };
    if (fileChosen)
        dialogs.saveAnswers << grid.target("chosen.csv");
    mExport::sExportChoice("CSV");
    QTRY_VERIFY_WITH_TIMEOUT(ran > 0, 60000);
    QVERIFY(!mExport::fIsBusy());
    QCOMPARE(Grid::read(grid.target("chosen.csv")).count('\r'), fileChosen ? kRows : 0);
    QVERIFY(dialogs.messages().isEmpty());
    QTest::qWait(50);
    QCOMPARE(ran, 1);
}

// An export that has not ended by the close's deadline is stopped; one that has not stopped by the
// stop's limit either (its thread held here) is left to its thread. Either way its file is not
// written, the user is told once, and the close goes on after that.
void TestExport::exportPastTheCloseDeadline_data() {
    QTest::addColumn<bool>("stops");
    QTest::addColumn<QString>("message");
    QTest::newRow("stopped") << true << mExport::kExportNotWritten;
    QTest::newRow("left behind") << false << mExport::kExportLeftBehind;
}

void TestExport::exportPastTheCloseDeadline() {
    QFETCH(bool, stops);
    QFETCH(QString, message);
    Grid grid(kQueryHeadings, numbered(1000000, 8));
    grid.choose(grid.target("late.csv"));
    mExport::sExportChoice("CSV");
    const QPointer<tExport> job = mExport::fRunningExport();
    QVERIFY(job);
    holdTheExport(job);
    const auto letGo = [] { gExportGate.release(1 << 20); };
    auto lettingGoAtTheEnd = qScopeGuard(letGo);
    QTRY_VERIFY(gExportHeld);
    int ran = 0;
    QStringList toldBefore;
    mExport::sEndForQuit(
        [&] {
            ++ran;
            toldBefore = grid.box.dialogs.messages();
        },
        0, stops ? 30000 : 100);
    QTRY_VERIFY(job->wasCancelled());
    if (stops)
        letGo();
    QTRY_VERIFY_WITH_TIMEOUT(ran > 0, 60000);
    QCOMPARE(toldBefore, QStringList{message});
    QVERIFY(!mExport::fIsBusy());
    QVERIFY(!mExport::fRunningExport());
    QCOMPARE(ui(grid.w).sttInfo()->text(), mExport::kFailedStatus);
    letGo();
    QTRY_VERIFY(!job);
    QCOMPARE(ran, 1);
    QCOMPARE(grid.box.dialogs.messages(), QStringList{message});
    QVERIFY(grid.outFiles().isEmpty());
}

// The program's end (after its event loop) finds an export still running when nothing waited for
// it: it is stopped there, so that no export thread runs while static objects are destroyed.
void TestExport::programEndStopsARunningExport() {
    Grid grid(kQueryHeadings, numbered(1000000, 8));
    grid.choose(grid.target("end.csv"));
    mExport::sExportChoice("CSV");
    const QPointer<tExport> job = mExport::fRunningExport();
    QVERIFY(job);
    QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
    QVERIFY(!job);
    QVERIFY(!mExport::fIsBusy());
    QVERIFY(grid.outFiles().isEmpty());
    QVERIFY(grid.box.dialogs.messages().isEmpty());
}

VEMO_TEST_MAIN(TestExport)
#include "tst_export.moc"
