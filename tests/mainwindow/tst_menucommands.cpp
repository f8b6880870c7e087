// The menu bar: its items and the windows' accessors to them, the seven commands the main window
// handles, the Edit items on the focused field, and Quit with its shortcut in every window.
#include "MainControls.h"
#include "TestSupport.h"
#include "WorkWait.h"

#include "../windows/PlacementRows.h"
#include "SpeechRecorder.h"
#include "core/Vemo.h"
#include "core/mCodeBaseGlv.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodebaseStd.h"
#include "core/mGeneralSettings.h"
#include "core/mProgramInfo.h"
#include "mainwindow/mCodeBaseStd_SQLite.h"
#include "mainwindow/mMenu.h"
#include "mainwindow/wMain.h"
#include "platform/ActivityGuard.h"
#include "platform/ScriptEdit.h"
#include "platform/SqliteDatabase.h"
#include "sessions/mCodeBaseRdb_SQLite.h"
#include "windows/cAutoUpdate.h"
#include "windows/wAbout.h"
#include "windows/wGeneralSettings.h"
#include "windows/wHelp.h"
#include "windows/wSQLHistory.h"
#include "windows/wScripts.h"
#include "windows/wServers.h"
#include "windows/wViewWinSettings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

// The update check goes on once its page has come (or failed): the event loop runs until it has
// ended, deferred deletes delivered as in the program's.
bool checkEnded() {
    // Returns false if the check is still running after 60 seconds, which makes the caller's
    // QVERIFY fail.
    return QTest::qWaitFor([] { return !cAutoUpdate::fChecking(); }, 60000);
}

// The members are built in order, so the sandbox and the speech recorder exist before the window
// opens. w is a QPointer: it turns null when Quit deletes the window, and the Quit tests check
// that.
struct Fixture {
    testsupport::Sandbox box;
    testsupport::SpeechRecorder voice; // the main window's greeting, if speech is on
    QPointer<wMain> w;
    Fixture() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        QCoreApplication::processEvents();
        // Dialogs recorded while the window opened are dropped, so each test counts only the
        // dialogs it causes itself.
        box.dialogs.clear();
    }
    ~Fixture() {
        // The mail domain is reset so a domain set by one test does not carry into later ones.
        // Deleting null pointers does nothing, so the help window and the main window may already
        // be gone. Deferred deletes are flushed so windows closed with deleteLater are gone before
        // the next test.
        mCodebaseStd::SETpMailDomain(QString());
        delete wHelp::existing();
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Finds a menu action by its object name through the main window's menu bar.
    QAction* item(const QString& name) const { return fMenuItemIn(w->menuBar(), name); }
};

// The shown windows of the program with this object name.
int shownWindowsNamed(const QString& name) {
    // Counts only visible top-level widgets. The commands test uses this to show that choosing an
    // item twice leaves exactly one window.
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            ++count;
    return count;
}

QString mailTo(const QString& ending) {
    // For example, an ending of "feedback" gives "mailto:vemo.m-" followed by the program version,
    // then "-feedback@vemo-db.org".
    return "mailto:vemo.m-" + mProgramInfo::GETpProgramVersion() + "-" + ending + "@vemo-db.org";
}

// Records the order in which windows receive their close event.
class CloseOrder : public QObject {
  public:
    // Holds object names in the order their Hide events arrived. A window hidden twice would
    // appear twice, and the Quit test expects exactly three entries.
    QStringList closed;
    void watch(QWidget* window) { window->installEventFilter(this); }

  protected:
    // A window is closed when it goes from the screen: the main window's close asks the others to
    // close before it goes itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            closed << watched->objectName();
        // Returns false so every event still reaches the window.
        return false;
    }
};

using Accessor = QAction* (MenuItemAccessors<wMain>::*)() const;
using HelpAccessor = QAction* (MenuItemAccessors<wHelp>::*)() const;

// Pairs a menu item name with the pointers-to-member for the same accessor on wMain and on wHelp.
struct AccessorRow {
    const char* name;
    Accessor main;
    HelpAccessor help;
};

// Stringizes the name and takes the accessor's address from both windows' accessor sets; the
// spaces inside the template brackets are formatting only.
#define ACCESSOR(name)                                                                                       \
    { #name, &MenuItemAccessors < wMain> ::name, &MenuItemAccessors < wHelp> ::name }
// Holds 22 rows, and accessorsReachTheSharedItems checks that count so a row cannot go missing
// unnoticed.
const AccessorRow kAccessors[] = {
    ACCESSOR(HelpMenu),
    ACCESSOR(HelpVemoHelp),
    ACCESSOR(UntitledSeparator0),
    ACCESSOR(HelpVisitOurWebsite),
    ACCESSOR(UntitledSeparator),
    ACCESSOR(HelpSendFeedback),
    ACCESSOR(TovPreferences),
    ACCESSOR(HelpAboutVemo),
    ACCESSOR(EnvironmentMenu),
    ACCESSOR(EnvironmentViewWindowSettings),
    ACCESSOR(EditMenu),
    ACCESSOR(EditSelectAll),
    ACCESSOR(UntitledMenu0),
    ACCESSOR(EditClear),
    ACCESSOR(EditPaste),
    ACCESSOR(EditCopy),
    ACCESSOR(EditCut),
    ACCESSOR(UntitledMenu1),
    ACCESSOR(EditUndo),
    ACCESSOR(FileMenu),
    ACCESSOR(FileQuit),
    ACCESSOR(FileCheckForUpdates),
};
#undef ACCESSOR

} // namespace

class TestMenuCommands : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // As the program does at start-up: the update check sits above the main window.
    void initTestCase() { cAutoUpdate::sRegisterUpdateCheck(); }
    void menuBarDesign_data();
    void menuBarDesign();
    void accessorsReachTheSharedItems();
    void commands_data();
    void commands();
    void commandChosenInTheHelpWindow();
    void websiteFollowsTheMailDomain_data();
    void websiteFollowsTheMailDomain();
    void updateCheckAtStartIsSilent();
    void editItemsActOnTheFocusedField_data();
    void editItemsActOnTheFocusedField();
    void editItemsFollowAChangeUnderWay_data();
    void editItemsFollowAChangeUnderWay();
    void quitClosesEveryWindowMainLast_data();
    void quitClosesEveryWindowMainLast();
    void ctrlQInEveryWindow_data();
    void ctrlQInEveryWindow();
    void quitWhileAQueryFillsTheGrid();
    void quitEndsTheEventLoop();
};

// Each row lists one menu's items in order: object names, captions with "-" for separators, and
// shortcuts. QStringList(7) gives the Help menu seven empty shortcuts.
void TestMenuCommands::menuBarDesign_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("shortcuts");
    QTest::newRow("File") << "FileMenu" << QStringList{"FileCheckForUpdates", "FileQuit"}
                          << QStringList{"Check For Updates ...", "&Quit"} << QStringList{"", "Ctrl+Q"};
    QTest::newRow("Edit") << "EditMenu"
                          << QStringList{"EditUndo",  "UntitledMenu1", "EditCut",       "EditCopy",
                                         "EditPaste", "EditClear",     "UntitledMenu0", "EditSelectAll"}
                          << QStringList{"&Undo",  "-",       "Cu&t", "&Copy",
                                         "&Paste", "&Delete", "-",    "Select &All"}
                          << QStringList{"Ctrl+Z", "", "Ctrl+X", "Ctrl+C", "Ctrl+V", "", "", "Ctrl+A"};
    QTest::newRow("Environment") << "EnvironmentMenu" << QStringList{"EnvironmentViewWindowSettings"}
                                 << QStringList{"View Window Settings"} << QStringList{""};
    QTest::newRow("Help") << "HelpMenu"
                          << QStringList{"HelpAboutVemo",     "TovPreferences",      "HelpSendFeedback",
                                         "UntitledSeparator", "HelpVisitOurWebsite", "UntitledSeparator0",
                                         "HelpVemoHelp"}
                          << QStringList{"About Vemo",        "Preferences", "Send Feedback", "-",
                                         "Visit Our Website", "-",           "Vemo Help"}
                          << QStringList(7);
}

void TestMenuCommands::menuBarDesign() {
    QFETCH(QString, menu);
    QFETCH(QStringList, names);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shortcuts);
    Fixture f;
    QStringList menus;
    for (QAction* top : f.w->menuBar()->actions())
        menus << top->objectName();
    // The order of the top-level menus is checked again in every row.
    QCOMPARE(menus, QStringList({"FileMenu", "EditMenu", "EnvironmentMenu", "HelpMenu"}));
    QMenu* items = f.item(menu)->menu();
    QVERIFY(items);
    QStringList gotNames, gotCaptions, gotShortcuts;
    for (QAction* a : items->actions()) {
        gotNames << a->objectName();
        gotCaptions << (a->isSeparator() ? QString("-") : a->text());
        // PortableText writes "Ctrl+Q" the same way on every platform, whatever the native
        // modifier names are.
        gotShortcuts << a->shortcut().toString(QKeySequence::PortableText);
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotCaptions, captions);
    QCOMPARE(gotShortcuts, shortcuts);
}

// The main window and the help window share one set of actions. Each accessor, reached through
// either window, gives the same QAction that mMenu holds under that name.
void TestMenuCommands::accessorsReachTheSharedItems() {
    Fixture f;
    wHelp* help = wHelp::instance();
    QCOMPARE(int(std::size(kAccessors)), 22);
    for (const AccessorRow& row : kAccessors) {
        QAction* viaMain = (f.w->*row.main)();
        QVERIFY2(viaMain, row.name);
        QCOMPARE(viaMain->objectName(), QString(row.name));
        QCOMPARE(viaMain, mMenu::instance()->item(row.name));
        // Calls the matching accessor through the help window's pointer-to-member; it must give
        // the same action as the main window's.
        QCOMPARE((help->*row.help)(), viaMain);
    }
    QVERIFY(f.w->EditMenu()->menu());
    // With these roles, Qt can move Quit and Preferences into the application menu on macOS.
    QCOMPARE(f.w->FileQuit()->menuRole(), QAction::QuitRole);
    QCOMPARE(f.w->TovPreferences()->menuRole(), QAction::PreferencesRole);
}

// A row either names the window its item shows, or gives the dialog kind and text that each choice
// records.
void TestMenuCommands::commands_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("window"); // the window shown, once however often it is chosen
    QTest::addColumn<QString>("kind");   // the dialog or link each choice asks for
    QTest::addColumn<QString>("text");
    QTest::newRow("Preferences") << "TovPreferences"
                                 << "wGeneralSettings" << QString() << QString();
    QTest::newRow("About") << "HelpAboutVemo"
                           << "wAbout" << QString() << QString();
    QTest::newRow("Help") << "HelpVemoHelp"
                          << "wHelp" << QString() << QString();
    QTest::newRow("Window Settings") << "EnvironmentViewWindowSettings"
                                     << "wViewWinSettings" << QString() << QString();
    QTest::newRow("Send Feedback") << "HelpSendFeedback" << QString() << "openUrl" << mailTo("feedback");
    QTest::newRow("Visit Our Website") << "HelpVisitOurWebsite" << QString() << "openUrl"
                                       << "https://vemo-db.org/";
    // The update server of the tests does not answer: the check asked for says so.
    QTest::newRow("Check For Updates") << "FileCheckForUpdates" << QString() << "choose"
                                       << "Version Download for VEMO_OSX\nCurrently Unavailable ...";
}

// Each item is chosen twice. Window items must leave one shown window, and the others must record
// two identical entries, one per choice. For openUrl entries the link is compared; for other
// entries the heading is compared.
void TestMenuCommands::commands() {
    QFETCH(QString, item);
    QFETCH(QString, window);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    Fixture f;
    for (int time = 0; time < 2; ++time) {
        f.item(item)->trigger();
        QCoreApplication::processEvents();
        // Waits after each choice, because Check For Updates runs until its page has come or
        // failed.
        QVERIFY(checkEnded());
    }
    if (!window.isEmpty())
        QCOMPARE(shownWindowsNamed(window), 1);
    QStringList asked;
    for (const auto& entry : f.box.dialogs.entries)
        asked << entry.kind + ": " + (entry.kind == "openUrl" ? entry.text : entry.heading);
    const QStringList expected =
        kind.isEmpty() ? QStringList() : QStringList{kind + ": " + text, kind + ": " + text};
    QCOMPARE(asked, expected);
}

// The help window's accessors run the same commands. About shows wAbout, and Send Feedback records
// a single link to the feedback address.
void TestMenuCommands::commandChosenInTheHelpWindow() {
    Fixture f;
    wHelp* help = wHelp::instance();
    help->HelpAboutVemo()->trigger();
    QCOMPARE(shownWindowsNamed("wAbout"), 1);
    help->HelpSendFeedback()->trigger();
    QCOMPARE(f.box.dialogs.entries.size(), 1);
    QCOMPARE(f.box.dialogs.entries.at(0).text, mailTo("feedback"));
}

// The address follows the mail domain; when no browser takes it, a warning gives the address instead.
void TestMenuCommands::websiteFollowsTheMailDomain_data() {
    // When the domain is not a host name, nothing is recorded at all: neither a link nor a
    // warning.
    QTest::addColumn<QString>("domain");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("default") << QString() << true << QStringList{"openUrl: https://vemo-db.org/"};
    QTest::newRow("set") << "example.org" << true << QStringList{"openUrl: https://example.org/"};
    QTest::newRow("not a host name") << "evil.example/x?y=1" << true << QStringList();
    QTest::newRow("no browser") << "example.org" << false
                                << QStringList{"openUrl: https://example.org/",
                                               "message: WARNING: No Web Browser Could Be Opened ...\n"
                                               "Please Visit:  https://example.org/"};
}

void TestMenuCommands::websiteFollowsTheMailDomain() {
    QFETCH(QString, domain);
    QFETCH(bool, browser);
    QFETCH(QStringList, asked);
    Fixture f;
    // Set to false only in the "no browser" row, which is the row that expects the warning after
    // the link.
    f.box.dialogs.urlsOpen = browser;
    mCodebaseStd::SETpMailDomain(domain);
    f.w->HelpVisitOurWebsite()->trigger();
    QStringList got;
    for (const auto& entry : f.box.dialogs.entries)
        got << entry.kind + ": " + (entry.kind == "openUrl" ? entry.text : entry.heading + " " + entry.text);
    QCOMPARE(got, asked);
}

// The saved settings start with "TRUE", the value that the lifecycle test's update flag rows treat
// as checking at start. The check fired by the timer records no dialog. The same check chosen from
// the File menu records exactly one, the "unavailable" message.
void TestMenuCommands::updateCheckAtStartIsSilent() {
    Fixture f;
    mGeneralSettings::sSavePrefs({"TRUE", "FALSE", "FALSE", "FALSE"});
    QVERIFY(testsupport::fire(ui(f.w).timCheckUpdates()));
    QVERIFY(checkEnded());
    QCOMPARE(f.box.dialogs.entries.size(), 0);
    f.w->FileCheckForUpdates()->trigger();
    QVERIFY(checkEnded());
    QCOMPARE(f.box.dialogs.entries.size(), 1);
}

// In the undo row, undo brings back "select 1", because the clear is a single undo step.
void TestMenuCommands::editItemsActOnTheFocusedField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("expected");
    QTest::newRow("editor: select all, delete")
        << "edtQuery" << QStringList{"EditSelectAll", "EditClear"} << "";
    QTest::newRow("editor: delete, undo")
        << "edtQuery" << QStringList{"EditSelectAll", "EditClear", "EditUndo"} << "select 1";
    QTest::newRow("line field: select all, delete")
        << "line" << QStringList{"EditSelectAll", "EditClear"} << "";
}

void TestMenuCommands::editItemsActOnTheFocusedField() {
    QFETCH(QString, field);
    QFETCH(QStringList, items);
    QFETCH(QString, expected);
    Fixture f;
    f.w->sListSelected("SQLite", "Query the Database", 1);
    ui(f.w).chkCap()->setChecked(false);
    // The line field is a separate top-level window, so the Edit items must follow the
    // application's focus rather than the main window.
    QLineEdit line;
    QWidget* target = ui(f.w).edtQuery();
    if (field == "line") {
        line.setObjectName("line");
        target = &line;
        line.setText("select 1");
        line.show();
    } else {
        ui(f.w).edtQuery()->setPlainText("select 1");
    }
    // Focus only goes to a widget in the active window, so the window is activated first.
    // QTRY_COMPARE then waits until the focus has arrived.
    target->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(target->window()));
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // The actions are triggered directly here; the menus themselves are opened in
    // editItemsFollowAChangeUnderWay.
    for (const QString& item : items)
        f.item(item)->trigger();
    QCOMPARE(field == "line" ? line.text() : ui(f.w).edtQuery()->toPlainText(), expected);
}

// The Edit menu chosen while a paste or a text put in (a history pick) goes on over turns: its items
// wait for the change as the keys do and follow it in order, whether chosen from the menu bar or from
// the editor's right-click menu; one undo then takes back one whole change. The clipboard holds "x"
// once the change has begun. In the expected texts, "whole" is the text the change ends with, and
// "change undone" what one undo of the change gives (a text put in has no undo step).
void TestMenuCommands::editItemsFollowAChangeUnderWay_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("afterUndo"); // one more undo after everything
    struct Row {
        const char* name;
        QStringList items;
        const char* text;
        const char* clipboard;
        const char* afterUndo;
    };
    // Two routes, two kinds of change and five rows give 20 test rows. For example, Select All,
    // Copy leaves the whole text and copies it, and one more undo then takes back the change.
    const Row rows[] = {
        {"Select All, Delete", {"EditSelectAll", "EditClear"}, "", "x", "whole"},
        {"Select All, Cut", {"EditSelectAll", "EditCut"}, "", "whole", "whole"},
        {"Select All, Copy", {"EditSelectAll", "EditCopy"}, "whole", "whole", "change undone"},
        {"Select All, Paste", {"EditSelectAll", "EditPaste"}, "x", "x", "whole"},
        {"Undo", {"EditUndo"}, "change undone", "x", "change undone"},
    };
    for (const char* route : {"menu bar", "right-click menu"})
        for (const char* change : {"paste", "put"})
            for (const Row& row : rows)
                QTest::addRow("%s, %s: %s", route, change, row.name)
                    << route << change << row.items << row.text << row.clipboard << row.afterUndo;
}

namespace {
// Chooses an Edit menu item as the user does: the menu opened from the menu bar, or by a right click
// in the query editor, and the item clicked.
bool chooseFromTheEditMenu(wMain* w, const QString& route, const QString& name) {
    // Both routes must open the same shared Edit menu. The function returns false if the menu did
    // not appear, and true only if clicking the item closed the menu again.
    QMenu* edit = mMenu::instance()->menu(QStringLiteral("EditMenu"));
    if (route == "menu bar") {
        QMenuBar* bar = w->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    } else {
        QWidget* viewport = ui(w).edtQuery()->viewport();
        const QPoint at(20, 20);
        QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &menuAsked);
    }
    if (!edit->isVisible())
        return false;
    // The action from the menu bar is the same object as the one in the Edit menu, so its place in
    // that menu finds where to click.
    QAction* item = fMenuItemIn(w->menuBar(), name);
    const QPoint at = edit->actionGeometry(item).center();
    QTest::mouseClick(edit, Qt::LeftButton, {}, at);
    return !edit->isVisible();
}
} // namespace

void TestMenuCommands::editItemsFollowAChangeUnderWay() {
    QFETCH(QString, route);
    QFETCH(QString, change);
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    QFETCH(QString, afterUndo);
    Fixture f;
    f.w->sListSelected("SQLite", "Query the Database", 1);
    ui(f.w).chkCap()->setChecked(false);
    auto* editor = qobject_cast<platform::ScriptEdit*>(ui(f.w).edtQuery());
    QVERIFY(editor);
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.w));
    editor->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), editor);

    QStringList lines;
    // 100000 lines make the change big enough to still be running when the menu items are chosen.
    for (int i = 0; i < 100000; ++i)
        lines << QString("select %1 from t").arg(i);
    const QString script = lines.join(u'\n');
    const QString before = "select 1\n";
    editor->setPlainText(before);
    editor->moveCursor(QTextCursor::End);
    // A paste inserts the clipboard at the cursor, which has been moved to the end. A put sends
    // the script as if it had been picked in the SQL history.
    if (change == "paste") {
        QApplication::clipboard()->setText(script);
        editor->paste();
    } else {
        Q_EMIT wSQLHistory::instance()->EntryChosen(script);
    }
    // The clipboard is set to "x" only after the change has begun, so a later Paste inserts "x"
    // and not the script.
    QApplication::clipboard()->setText("x");
    QVERIFY(editor->changeUnderWay());
    // A paste adds the script after "select 1\n", and undoing it gives that line back. A put
    // replaces all of the text, and since it has no undo step, undoing leaves the script.
    const QString whole = change == "paste" ? before + script : script;
    const QString changeUndone = change == "paste" ? before : script;
    auto expand = [&](const QString& expected) {
        return expected == "whole" ? whole : expected == "change undone" ? changeUndone : expected;
    };

    for (const QString& item : items)
        QVERIFY2(chooseFromTheEditMenu(f.w, route, item), qPrintable(item));
    // The change is still running after every item was chosen, which shows the items waited for it
    // rather than ending it early.
    QVERIFY(editor->changeUnderWay());
    QVERIFY(QTest::qWaitFor([editor] { return !editor->changeUnderWay(); }, 120000));

    QCOMPARE(editor->toPlainText(), expand(text));
    QCOMPARE(QApplication::clipboard()->text(), expand(clipboard));
    // One more undo, after everything, checks how far a single undo goes back.
    editor->undo();
    QCOMPARE(editor->toPlainText(), expand(afterUndo));
}

void TestMenuCommands::quitClosesEveryWindowMainLast_data() {
    QTest::addColumn<QString>("platformCode");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("keys"); // their placement keys
    QTest::newRow("help and window settings")
        << "M" << QStringList{"wHelp", "wViewWinSettings"} << QStringList{"wHelp", "wIViewWinSettings"};
    QTest::newRow("servers and scripts, kept under L")
        << "L" << QStringList{"wServers", "wScripts"} << QStringList{"wServers", "wScripts"};
}

void TestMenuCommands::quitClosesEveryWindowMainLast() {
    QFETCH(QString, platformCode);
    QFETCH(QStringList, others);
    QFETCH(QStringList, keys);
    Fixture f;
    mCodeBaseGlv::SETpPlatform(platformCode);
    CloseOrder order;
    QList<QPointer<QWidget>> windows;
    for (const QString& name : others) {
        // The last branch serves every name that is not listed before it, which here is only
        // wScripts.
        QWidget* window = name == "wHelp"              ? static_cast<QWidget*>(wHelp::instance())
                          : name == "wViewWinSettings" ? static_cast<QWidget*>(wViewWinSettings::instance())
                          : name == "wServers"         ? static_cast<QWidget*>(wServers::instance())
                                                       : static_cast<QWidget*>(wScripts::instance());
        window->show();
        // The other windows go to x 130 and 170 at y 140, and the main window to 200, 150. The
        // places are read back after events have run, so the test compares against where the
        // windows really are.
        window->move(130 + 40 * int(windows.size()), 140);
        order.watch(window);
        windows << window;
    }
    order.watch(f.w);
    f.w->move(200, 150);
    QCoreApplication::processEvents();
    QList<QPoint> places;
    for (const auto& window : windows)
        places << window->pos();

    f.w->FileQuit()->trigger();
    QVERIFY(testsupport::waitForClose());

    // Three Hide events are expected: the two other windows first, then the main window.
    QCOMPARE(order.closed.size(), 3);
    QCOMPARE(order.closed.last(), QString("wMain"));
    for (int i = 0; i < keys.size(); ++i) {
        // Each window's stored placement row must match the place it was shown at before Quit.
        const auto row = placementrows::stored(keys[i]);
        QVERIFY2(row, qPrintable(keys[i]));
        QCOMPARE(QPoint(row->left, row->top), places[i]);
    }
    QVERIFY(f.box.readDataFile("Vemo_ScreenSettings.r10").contains("<pWinLeft>200</pWinLeft>"));
    // Deferred deletes are delivered first, so the null pointers show that the windows were
    // deleted, not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.w);
    for (const auto& window : windows)
        QVERIFY(!window);
}

void TestMenuCommands::ctrlQInEveryWindow_data() {
    QTest::addColumn<QString>("window");
    for (const char* name :
         {"wMain", "wHelp", "wServers", "wScripts", "wViewWinSettings", "wGeneralSettings"})
        QTest::newRow(name) << name;
}

// Ctrl+Q is sent to the active window in each row. The main window must be hidden, and the other
// window either deleted or hidden.
void TestMenuCommands::ctrlQInEveryWindow() {
    QFETCH(QString, window);
    Fixture f;
    QWidget* target = f.w;
    if (window == "wHelp")
        target = wHelp::instance();
    else if (window == "wServers")
        target = wServers::instance();
    else if (window == "wScripts")
        target = wScripts::instance();
    else if (window == "wViewWinSettings")
        target = wViewWinSettings::instance();
    else if (window == "wGeneralSettings")
        target = wGeneralSettings::instance();
    target->show();
    target->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(target));
    QTRY_COMPARE(QApplication::activeWindow(), target);
    QPointer<QWidget> other(target);
    QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!f.w->isVisible());
    // The pointer is null if the window was deleted during the close, so either outcome passes.
    QVERIFY(!other || !other->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.w);
}

// The fill lets the event loop run, and Quit is chosen then: every window closes as usual, the fill
// ends where it stands and nothing is left running.
void TestMenuCommands::quitWhileAQueryFillsTheGrid() {
    Fixture f;
    const QString file = f.box.dataFile("user.db");
    {
        // The 20000 rows are inserted in one transaction. The block closes the database before the
        // program opens the same file.
        platform::SqliteDatabase db(file);
        QVERIFY(db.createDatabaseFile());
        QVERIFY(db.execute("CREATE TABLE big (id INTEGER, name TEXT)"));
        db.setAutoCommit(false);
        for (int i = 0; i < 20000; ++i)
            QVERIFY(db.execute("INSERT INTO big VALUES (?, ?)", {i, QString("name %1").arg(i)}));
        QVERIFY(db.commit());
    }
    f.w->sListSelected("SQLite", "Query the Database", 1);
    // The database file's path is put in the address field before connecting, and the connection
    // must succeed before the query runs.
    ui(f.w).edtIPAddress()->setText(file);
    mCodeBaseStd_SQLite::sConnect();
    testsupport::waitForWork();
    QVERIFY(mCodeBaseRdb_SQLite::GETpDBSQLiteConnectStatus());
    // The help window is opened so that Quit has one more window to close.
    QPointer<wHelp> help = wHelp::instance();
    ui(f.w).edtQuery()->setPlainText("select * from big");
    // Quit is chosen the first time the event loop runs after the query began, while it works.
    bool quitChosen = false;
    bool quitDuringWork = false;
    // A zero timer fires on the first event-loop turn after this point. The fill runs the event
    // loop, so that turn happens while the query is still filling the grid, and busy() records
    // that.
    QTimer::singleShot(0, qApp, [&] {
        quitChosen = true;
        quitDuringWork = platform::ActivityGuard::busy();
        f.w->FileQuit()->trigger();
    });
    // waitForWork returns once the work has ended, which the fill must do after Quit.
    testsupport::press(ui(f.w).pilExecute());
    QVERIFY(testsupport::waitForWork());
    QVERIFY(quitChosen);
    QVERIFY(quitDuringWork);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!f.w);
    QVERIFY(!help);
    QVERIFY(!platform::ActivityGuard::busy());
    QVERIFY(placementrows::stored("wHelp"));
    QVERIFY(f.box.readDataFile("Vemo_ScreenSettings.r10").contains("<pWinLeft>"));
    // The SQLite connection state is reset so later tests start without a connection.
    mCodeBaseRdb_SQLite::sReset();
}

// Run with the program's event loop, as a user's Quit is: the loop ends with code 0 once every
// window has closed.
void TestMenuCommands::quitEndsTheEventLoop() {
    Fixture f;
    QPointer<wHelp> help = wHelp::instance();
    QPointer<wViewWinSettings> settings = wViewWinSettings::instance();
    settings->Show();
    // The Quit is queued so that it runs only once exec() has started the program's event loop.
    QTimer::singleShot(0, f.w, [&f] { f.w->FileQuit()->trigger(); });
    QTimer failsafe;
    failsafe.setSingleShot(true);
    // If the loop has not ended after 20 seconds, it is ended with code 1, so the comparison below
    // fails instead of the test hanging.
    connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failsafe.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!f.w);
    QVERIFY(!help);
    QVERIFY(!settings);
    // Both windows' placements were stored on the way out, the view settings window under
    // "wIViewWinSettings".
    QVERIFY(placementrows::stored("wHelp"));
    QVERIFY(placementrows::stored("wIViewWinSettings"));
}

VEMO_TEST_MAIN(TestMenuCommands)
#include "tst_menucommands.moc"
