// The main window's toolbar: its items, what a press on each does on each page and platform code,
// and the transparency slider.
#include "MainControls.h"
#include "TestSupport.h"

#include "SpeechRecorder.h"
#include "controls/SourceList.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mProgramInfo.h"
#include "mainwindow/tbMain.h"
#include "mainwindow/wMain.h"
#include "windows/wHelp.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Each test builds its own fixture. The cache database is created before the window is fetched,
// and pending events are processed so the window finishes starting. The greeting is then drained
// through heard() and the recorded dialogs are cleared. That way a test sees only the speech and
// dialogs its own steps cause.
struct Fixture {
    testsupport::Sandbox box;
    testsupport::SpeechRecorder voice;
    // A QPointer turns null if the window is deleted elsewhere, so the destructor's delete then
    // does nothing instead of deleting twice.
    QPointer<wMain> w;
    Fixture() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        QCoreApplication::processEvents();
        heard(); // the greeting, when speech is on
        box.dialogs.clear();
    }
    ~Fixture() {
        // The help window is deleted first, then the main window, so no help window outlives the
        // test into the next one.
        delete wHelp::existing();
        delete w.data();
    }
    // Every text spoken since the last call, once the speech requests made so far have arrived.
    QStringList heard() {
        // A marker text goes through the same speech path as everything else. Waiting for it to
        // show up stands in for waiting on every earlier request. If it never arrives, the single
        // placeholder entry makes any comparison of the result fail. Every entry equal to the
        // marker is removed before the rest is returned.
        mCodebaseStd::sSpeakText("end");
        if (!QTest::qWaitFor([this] { return voice.spoken.contains("end"); }))
            return {"(speech did not arrive)"};
        voice.spoken.removeAll("end");
        const QStringList spoken = voice.spoken;
        voice.spoken.clear();
        return spoken;
    }
    // Shows page 0 or 1 of the page panel as the sidebar's tasks do; -1 leaves it hidden.
    void showPage(int page) {
        // Any page other than 0 or 1, such as -1, selects nothing, so the page panel stays as the
        // fixture left it.
        if (page == 0)
            w->sListSelected("SQLite", "Database Overview", 1);
        else if (page == 1)
            w->sListSelected("SQLite", "Query the Database", 1);
    }
};

// Only visible top-level widgets count. A window pressed open twice must still give 1, which shows
// that a second press reuses the window rather than opening another.
int shownWindowsNamed(const QString& name) {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            ++count;
    return count;
}

// Window opacity goes to the display in 256 steps.
bool nearly(double a, double b) {
    // The tolerance of 0.005 is wider than one display step of 1/255, about 0.0039. For example,
    // 0.55 stored as 140/255 reads back as about 0.549 and still passes.
    return qAbs(a - b) < 0.005;
}

} // namespace

class TestToolbar : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void design();
    void items_data();
    void items();
    void zoomTwiceComesBack();
    void transparency_data();
    void transparency();
};

void TestToolbar::design() {
    Fixture f;
    struct Row {
        const char* name;
        const char* caption;
        const char* helpTag;
    };
    const Row rows[] = {{"tooServers", "Servers", "Maintain Servers List"},
                        {"tooScripts", "Scripts", "Maintain Scripts List"},
                        {"spc2", "Untitled", ""},
                        {"tooSpeak", "Speak", "Speak the Query"},
                        {"tooZoom", "Zoom", "Hides / Shows the Databases List"},
                        {"spc3", "Untitled", ""},
                        {"tooExport", "Export", "Export the Results Set"},
                        {"ToolItem1", "Untitled", ""},
                        {"tooHelp", "Help", "Open the Help Window"},
                        {"tooSupport", "Support", "Send an Email to Support"}};
    const QList<QAction*> actions = ui(f.w).tbMain1()->actions();
    // The count is checked first, so an extra or missing item fails here instead of indexing past
    // the rows table.
    QCOMPARE(actions.size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Row& row = rows[i];
        QAction* item = actions[i];
        QCOMPARE(item->objectName(), QString(row.name));
        QCOMPARE(item->text(), QString(row.caption));
        QVERIFY(item->isEnabled());
        // Spacing rows carry an empty help tag, and their tooltip is not compared.
        if (!QString(row.helpTag).isEmpty())
            QCOMPARE(item->toolTip(), QString(row.helpTag));
    }
    // The two spacing kinds look different: fixed spaces and one that grows.
    QWidget* fixed = ui(f.w).tbMain1()->widgetForAction(ui(f.w).tbMain1()->spc2);
    QWidget* growing = ui(f.w).tbMain1()->widgetForAction(ui(f.w).tbMain1()->ToolItem1);
    // A fixed spacing has equal minimum and maximum width, while the growing one takes spare room
    // through its Expanding policy.
    QCOMPARE(fixed->minimumWidth(), fixed->maximumWidth());
    QCOMPARE(growing->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void TestToolbar::items_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("page"); // -1: no task chosen
    QTest::addColumn<QString>("platformCode");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("window");     // the window it shows, once however often it is pressed
    QTest::addColumn<QStringList>("spoken"); // per press
    QTest::addColumn<QStringList>("asked");  // dialogs and links, per press
    // The expected link is built from the program's version at run time, so it follows whatever
    // version the program reports.
    const QString support =
        "openUrl mailto:vemo.m-" + mProgramInfo::GETpProgramVersion() + "-support@vemo-db.org";
    // A null text means "no window to check" in the window column and an empty editor in the query
    // column.
    const QString none;
    QTest::newRow("Servers") << "tooServers" << -1 << "M" << none << "wServers" << QStringList()
                             << QStringList();
    QTest::newRow("Scripts") << "tooScripts" << 0 << "M" << none << "wScripts" << QStringList()
                             << QStringList();
    QTest::newRow("Help") << "tooHelp" << 1 << "M" << none << "wHelp" << QStringList() << QStringList();
    QTest::newRow("Speak on the query page")
        << "tooSpeak" << 1 << "M"
        << "select 1 from t" << none << QStringList{"select 1 from t"} << QStringList();
    // An empty editor still speaks once per press; the expected entry is an empty string, not
    // nothing.
    QTest::newRow("Speak with an empty editor")
        << "tooSpeak" << 1 << "M" << QString() << none << QStringList{""} << QStringList();
    // Outside the query page, or before any task is chosen, Speak produces neither speech nor
    // dialogs.
    QTest::newRow("Speak on an overview page") << "tooSpeak" << 0 << "M"
                                               << "select 1" << none << QStringList() << QStringList();
    QTest::newRow("Speak before any task") << "tooSpeak" << -1 << "M"
                                           << "select 1" << none << QStringList() << QStringList();
    // Under platform code "L" a warning message replaces the speech on each press.
    QTest::newRow("Speak under L") << "tooSpeak" << 1 << "L"
                                   << "select 1" << none << QStringList()
                                   << QStringList{
                                          "message WARNING:\nSorry: Speech is Not Supported on Linux ..."};
    QTest::newRow("Support") << "tooSupport" << -1 << "M" << none << none << QStringList()
                             << QStringList{support};
    // A spacing item and a name that matches no item must both do nothing when pressed.
    QTest::newRow("a spacing item") << "spc2" << 1 << "M" << none << none << QStringList() << QStringList();
    QTest::newRow("an unknown name") << "tooNothing" << 1 << "M" << none << none << QStringList()
                                     << QStringList();
}

void TestToolbar::items() {
    QFETCH(QString, item);
    QFETCH(int, page);
    QFETCH(QString, platformCode);
    QFETCH(QString, query);
    QFETCH(QString, window);
    QFETCH(QStringList, spoken);
    QFETCH(QStringList, asked);
    Fixture f;
    // The platform code is set before the page is shown and before any press, so every step of the
    // row runs under it.
    mCodeBaseGlv::SETpPlatform(platformCode);
    f.showPage(page);
    ui(f.w).edtQuery()->setPlainText(query);
    // The lookup is null for a name with no matching item. The loop below then reaches the toolbar
    // only through its Action signal.
    QAction* button = ui(f.w).tbMain1()->findChild<QAction*>(item);
    // Two presses per row: the expected speech and dialogs are doubled below, while the window
    // count must stay at 1.
    for (int press = 0; press < 2; ++press) {
        // Pressed as the user does where the item is a button; by name otherwise.
        if (button && !ui(f.w).tbMain1()->widgetForAction(button)->inherits("QToolButton"))
            Q_EMIT ui(f.w).tbMain1()->Action(item);
        else if (button)
            button->trigger();
        else
            Q_EMIT ui(f.w).tbMain1()->Action(item);
        // Events are processed after each press so its queued effects land before the next press
        // and before the checks.
        QCoreApplication::processEvents();
    }
    if (!window.isEmpty())
        QCOMPARE(shownWindowsNamed(window), 1);
    QCOMPARE(f.heard(), spoken + spoken);
    QStringList got;
    for (const auto& entry : f.box.dialogs.entries)
        got << entry.kind + " " + (entry.kind == "openUrl" ? entry.text : entry.heading + "\n" + entry.text);
    QCOMPARE(got, asked + asked);
}

void TestToolbar::zoomTwiceComesBack() {
    Fixture f;
    // The first trigger zooms in and hides the databases list; the second restores both the status
    // and the list.
    ui(f.w).tbMain1()->tooZoom->trigger();
    QCOMPARE(App()->GETpZoomStatus(), QString("In"));
    QVERIFY(ui(f.w).qlistMain()->isHidden());
    ui(f.w).tbMain1()->tooZoom->trigger();
    QCOMPARE(App()->GETpZoomStatus(), QString("Out"));
    QVERIFY(!ui(f.w).qlistMain()->isHidden());
}

void TestToolbar::transparency_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown"); // the slider keeps to its range
    QTest::addColumn<double>("opacity");
    // The shown column is the value clamped to the slider's range of 10 to 100, and opacity is
    // that value divided by 100. For example, 0 shows 10 and gives 0.1; 150 shows 100 and gives
    // 1.0.
    QTest::newRow("left end") << 10 << 10 << 0.1;
    QTest::newRow("55") << 55 << 55 << 0.55;
    QTest::newRow("99") << 99 << 99 << 0.99;
    QTest::newRow("right end") << 100 << 100 << 1.0;
    QTest::newRow("below the range") << 0 << 10 << 0.1;
    QTest::newRow("above the range") << 150 << 100 << 1.0;
}

void TestToolbar::transparency() {
    QFETCH(int, value);
    QFETCH(int, shown);
    QFETCH(double, opacity);
    Fixture f;
    // From a value other than the one set, so that the slider reports a change.
    ui(f.w).slideTransparency()->setValue(value < 50 ? 80 : 20);
    ui(f.w).slideTransparency()->setValue(value);
    QCOMPARE(ui(f.w).slideTransparency()->value(), shown);
    // On failure, the message prints the opacity actually read back.
    QVERIFY2(nearly(f.w->windowOpacity(), opacity), qPrintable(QString::number(f.w->windowOpacity())));
    QCOMPARE(f.w->transparencyPercent(), shown);
}

VEMO_TEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
