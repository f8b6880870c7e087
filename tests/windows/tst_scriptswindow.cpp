// The stored scripts window: Write with its check, loading (a large script over turns), Delete and
// Clear, the typing limits of its two fields (pastes included), and the main window's script popup
// refilled after changes.
#include "MainControls.h"
#include "TestSupport.h"
#include "WorkWait.h"

#include "controls/PillButton.h"
#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "mainwindow/wMain.h"
#include "platform/LimitedTextEdit.h"
#include "platform/ListBox.h"
#include "windows/wSQLHistory.h"
#include "windows/wScripts.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

namespace {

struct Fixture {
    testsupport::Sandbox box;
    QPointer<wMain> main;
    QPointer<wScripts> w;

    Fixture() { mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist(); }
    ~Fixture() {
        delete w;
        delete main;
        delete wSQLHistory::existing();
    }
    wScripts* open() {
        w = wScripts::instance();
        // Its list is read on the store's own thread.
        QTest::qVerify(settled(), "settled()", "the list was not read", __FILE__, __LINE__);
        box.dialogs.clear();
        return w;
    }
    void press(PillButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 9)); }
    void select(const QString& name) {
        for (int row = 0; row < w->lstScripts->ListCount(); ++row)
            if (w->lstScripts->Cell(row, 0) == name)
                w->lstScripts->setListIndex(row);
    }
    // The store's work for the scripts asked for so far has ended and the window has followed it
    // (reads and writes go in order on the store's thread).
    [[nodiscard]] static bool settled() { return testsupport::waitForScriptsWork(); }
    // Chooses the script and waits until it is in its field.
    [[nodiscard]] bool choose(const QString& name) {
        select(name);
        return settled() && QTest::qWaitFor([this] { return !w->edtScript->changeUnderWay(); }, 120000);
    }
    // Presses the button and waits for the store's work it starts.
    [[nodiscard]] bool pressAndSettle(PillButton* button) {
        press(button);
        return settled();
    }
    QStringList listRows() const {
        QStringList rows;
        for (int r = 0; r < w->lstScripts->ListCount(); ++r)
            rows << w->lstScripts->Cell(r, 0);
        return rows;
    }
    QStringList mainPopup() const {
        QStringList names;
        for (int i = 0; i < ui(main).popupSCRIPTS()->count(); ++i)
            names << ui(main).popupSCRIPTS()->itemText(i);
        return names;
    }
    // The user pastes into the script field.
    void pasteScript(const QString& text) {
        QApplication::clipboard()->setText(text);
        w->edtScript->paste();
    }
};

// The stored scripts of a name, fields joined by "|".
QStringList stored(const QString& name) {
    QStringList rows;
    auto rs = mCodeBaseSQL_Cache::SQL_f_Cache_FetchScriptsRecord(name);
    for (; rs && !rs->eof(); rs->moveNext())
        rows << rs->idxText(1) + "|" + rs->idxText(2);
    return rows;
}

int storedCount() {
    auto rs = mCodeBaseSQL_Cache::SQL_f_Cache_FetchAllScriptRecords();
    return rs ? rs->recordCount() : 0;
}

// About 2 MB of lines (by default) that read from the table.
QString largeScript(const QString& table, int lineCount = 100000) {
    QStringList lines;
    for (int i = 0; i < lineCount; ++i)
        lines << QString("select %1 from %2").arg(i).arg(table);
    return lines.join(u'\n');
}

// The window's turns while its script field takes a text in, and the captions of the box around the
// fields meanwhile.
struct LoadWatch {
    QTimer beat;
    int turns = 0;
    QStringList captions;
    explicit LoadWatch(wScripts* w) {
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [this, w] {
            if (!w->edtScript->changeUnderWay())
                return;
            ++turns;
            const QString caption = w->grpServer->title();
            if (captions.isEmpty() || captions.last() != caption)
                captions << caption;
        });
        beat.start();
    }
};
} // namespace

class TestScriptsWindow : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void opensEmptyAtDesign();
    void write_data();
    void write();
    void selectingLoadsTheScript();
    void nameTypedDuringTheReadStays();
    void selectionTakenAwayDuringTheRead();
    void largeScriptLoadsOverTurns_data();
    void largeScriptLoadsOverTurns();
    void editsDuringALoadKeepTheirOrder_data();
    void editsDuringALoadKeepTheirOrder();
    void whatComesDuringAWriteFollowsIt_data();
    void whatComesDuringAWriteFollowsIt();
    void renamingWritesASecondScript();
    void clearKeepsSelection();
    void deleteRemovesSelectedScript();
    void deleteWithoutSelectionOnlyRebuilds();
    void nameLimitBindsTypingAndPasting();
    void scriptLimitBindsTypingPastingAndDropping();
    void mainPopupFollowsEveryChange();
    void toolbarShowsOneWindow();
};

void TestScriptsWindow::opensEmptyAtDesign() {
    Fixture f;
    wScripts* w = f.open();
    QCOMPARE(w->windowTitle(), QString("Scripts"));
    QCOMPARE(w->size(), QSize(800, 468));
    QCOMPARE(w->minimumSize(), QSize(605, 468));
    QCOMPARE(w->lstScripts->ListCount(), 0);
    QVERIFY(w->edtName->text().isEmpty() && w->edtScript->toPlainText().isEmpty());
    auto place = [w](QWidget* c) { return QRect(c->mapTo(w, QPoint(0, 0)), c->size()); };
    QCOMPARE(place(w->lstScripts), QRect(28, 36, 742, 139));
    QCOMPARE(place(w->edtName), QRect(101, 210, 669, 22));
    QCOMPARE(place(w->edtScript), QRect(101, 244, 669, 163));
    QCOMPARE(place(w->pilWrite), QRect(213, 428, 100, 18));
    QCOMPARE(place(w->btnClose), QRect(690, 428, 80, 20));
    QVERIFY(w->edtScript->tabChangesFocus());
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestScriptsWindow::write_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message"); // empty: stored as typed
    QTest::newRow("empty name") << ""
                                << "SELECT 1" << wScripts::kNoName;
    QTest::newRow("empty name and script") << ""
                                           << "" << wScripts::kNoName;
    QTest::newRow("name of blanks") << "   "
                                    << "SELECT 1"
                                    << "";
    QTest::newRow("empty script") << "Empty"
                                  << ""
                                  << "";
    QTest::newRow("quotes") << "O'Brien's \"report\""
                            << "SELECT 'it''s' FROM dual"
                            << "";
    QTest::newRow("letters beyond ASCII") << "Größe 東京"
                                          << "SELECT 'Grüße' AS ü"
                                          << "";
    QTest::newRow("lines, tabs and blanks kept") << " daily "
                                                 << "SELECT a,\n\tb\nFROM t;  \n\n"
                                                 << "";
    QTest::newRow("no-break space kept") << "nbsp" << QString("SELECT '") + QChar(0xA0) + "'"
                                         << "";
    QTest::newRow("name at its limit") << QString(40, 'n') << "x"
                                       << "";
    QTest::newRow("script at its limit") << "long" << QString(4000, 's') << "";
}

void TestScriptsWindow::write() {
    QFETCH(QString, name);
    QFETCH(QString, script);
    QFETCH(QString, message);
    Fixture f;
    wScripts* w = f.open();
    w->edtName->insert(name);
    w->edtScript->insertPlainText(script);
    QVERIFY(f.pressAndSettle(w->pilWrite));
    if (message.isEmpty()) {
        QVERIFY(f.box.dialogs.entries.isEmpty());
        QCOMPARE(stored(name), QStringList{name + "|" + script});
        QCOMPARE(f.listRows(), QStringList{name});
        QCOMPARE(w->lstScripts->ListIndex(), -1);
        QVERIFY(w->edtName->text().isEmpty() && w->edtScript->toPlainText().isEmpty());
    } else {
        QCOMPARE(f.box.dialogs.messages(), QStringList{message});
        QCOMPARE(f.box.dialogs.entries.first().heading, QString("INFORMATION:"));
        QCOMPARE(storedCount(), 0);
        QCOMPARE(w->edtScript->toPlainText(), script);
    }
}

// The chosen script is read off the window's thread: a name typed meanwhile, for a Write under a
// new name, stays.
void TestScriptsWindow::nameTypedDuringTheReadStays() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("first", "select 1");
    wScripts* w = f.open();
    f.select("first");
    QCOMPARE(w->edtName->text(), QString("first"));
    w->edtName->setText("typed");
    QVERIFY(f.settled());
    QTRY_VERIFY(!w->edtScript->changeUnderWay());
    QCOMPARE(w->edtName->text(), QString("typed"));
    QCOMPARE(w->edtScript->toPlainText(), QString("select 1"));
}

void TestScriptsWindow::selectingLoadsTheScript() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("b", "SELECT 2");
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("A", "SELECT 1\nFROM dual");
    wScripts* w = f.open();
    QCOMPARE(f.listRows(), QStringList({"A", "b"}));
    QVERIFY(f.choose("A"));
    QCOMPARE(w->edtName->text(), QString("A"));
    QCOMPARE(w->edtScript->toPlainText(), QString("SELECT 1\nFROM dual"));
    // No selection leaves the fields as they are.
    w->lstScripts->setListIndex(-1);
    QVERIFY(f.settled());
    QCOMPARE(w->edtName->text(), QString("A"));
    // A script longer than the typing limit is loaded whole.
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("b", QString(5000, 'x'));
    QVERIFY(f.choose("b"));
    QCOMPARE(w->edtScript->toPlainText().size(), 5000);
}

// The script is read off the window's thread: a selection taken away meanwhile leaves the choice
// standing, and its script comes in.
void TestScriptsWindow::selectionTakenAwayDuringTheRead() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("a", "SELECT 1");
    wScripts* w = f.open();
    f.select("a");
    QVERIFY(w->edtScript->changeUnderWay());
    w->lstScripts->setListIndex(-1);
    QVERIFY(f.settled());
    QVERIFY(!w->edtScript->changeUnderWay());
    QCOMPARE(w->edtName->text(), QString("a"));
    QCOMPARE(w->edtScript->toPlainText(), QString("SELECT 1"));
}

// A large stored script chosen goes in over turns, as a history pick goes into the query editor: the
// window answers meanwhile, the box around the fields says "Loading ... N %" and then nothing, and the
// field ends with the whole script. What the user does meanwhile: a second choice replaces the first;
// Clear empties the fields; Write (under a name typed meanwhile) stores the whole script once it is in,
// unless Clear calls it off first.
void TestScriptsWindow::largeScriptLoadsOverTurns_data() {
    QTest::addColumn<QString>("during");
    QTest::addColumn<QString>("name");   // in the name field at last
    QTest::addColumn<QString>("script"); // in the script field at last: "first", "second" or empty
    QTest::newRow("nothing") << ""
                             << "first"
                             << "first";
    QTest::newRow("a second choice") << "choose second"
                                     << "second"
                                     << "second";
    QTest::newRow("Clear") << "clear"
                           << ""
                           << "";
    QTest::newRow("Write under a new name") << "write"
                                            << ""
                                            << "";
    QTest::newRow("Write, called off by Clear") << "write, clear"
                                                << ""
                                                << "";
}

void TestScriptsWindow::largeScriptLoadsOverTurns() {
    QFETCH(QString, during);
    QFETCH(QString, name);
    QFETCH(QString, script);
    Fixture f;
    const QMap<QString, QString> scripts{{"first", largeScript("a")}, {"second", largeScript("b")}};
    for (auto it = scripts.begin(); it != scripts.end(); ++it)
        mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord(it.key(), it.value());
    wScripts* w = f.open();
    LoadWatch watch(w);

    f.select("first");
    QVERIFY(w->edtScript->changeUnderWay());
    QTRY_COMPARE(w->edtName->text(), QString("first"));
    // What the user does comes once a share of the script is in.
    QSignalSpy progress(w->edtScript, &platform::ScriptEdit::changeProgress);
    QVERIFY(progress.wait(120000));
    QVERIFY(w->edtScript->changeUnderWay());
    if (during == "choose second") {
        f.select("second");
        QTRY_COMPARE(w->edtName->text(), QString("second"));
    } else if (during == "clear") {
        f.press(w->pilClear);
        QCOMPARE(w->edtName->text(), QString());
    } else if (during.startsWith("write")) {
        w->edtName->setText("copy");
        f.press(w->pilWrite);
        if (during.endsWith("clear"))
            f.press(w->pilClear);
    }
    const QString expected = scripts.value(script);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !w->edtScript->changeUnderWay() && w->edtName->text() == name &&
                   w->edtScript->document()->characterCount() == expected.size() + 1;
        },
        120000));

    QCOMPARE(w->edtScript->toPlainText(), expected);
    QVERIFY(watch.turns > 0);
    QVERIFY(!watch.captions.isEmpty());
    // A Write reads the script out of its field once it is in.
    for (const QString& caption : watch.captions)
        QVERIFY2((caption.startsWith("Loading ... ") ||
                  (during == "write" && caption.startsWith("Writing ... "))) &&
                     caption.endsWith(" %"),
                 qPrintable(caption));
    QCOMPARE(watch.captions.filter("Writing ... ").isEmpty(), during != "write");
    QCOMPARE(w->grpServer->title(), QString());
    QVERIFY(f.settled());
    if (during == "write")
        QCOMPARE(stored("copy"), QStringList{"copy|" + scripts.value("first")});
    QCOMPARE(storedCount(), during == "write" ? 3 : 2);
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

namespace {
// Chooses, by its caption, an item of the menu that a right click in the script field pops up, as the
// user clicks it; false when no such menu or item showed.
bool chooseFromTheRightClickMenu(wScripts* w, const QString& caption) {
    QWidget* viewport = w->edtScript->viewport();
    const QPoint at(20, 20);
    QContextMenuEvent asked(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &asked);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    for (QAction* item : menu->actions()) {
        if (item->text().remove(u'&').section(u'\t', 0, 0) == caption) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return !menu->isVisible();
        }
    }
    menu->close();
    return false;
}

// The opened window made active with its script field focused (the script `name` chosen first, when
// given), and "x" on the clipboard.
[[nodiscard]] bool focusTheScript(Fixture& f, const QString& name = {}) {
    f.w->activateWindow();
    if (!QTest::qWaitForWindowActive(f.w) || (!name.isEmpty() && !f.choose(name)))
        return false;
    f.w->edtScript->setFocus();
    if (!QTest::qWaitFor([&f] { return QApplication::focusWidget() == f.w->edtScript; }))
        return false;
    QApplication::clipboard()->setText("x");
    return true;
}
} // namespace

// While a large stored script goes in, what the user does to it keeps the order it was done in, from
// the keys, the right-click menu or Write: a Write stores the script with what was done before it and
// nothing done after it (a Write's list rebuild then empties the fields, and later keys act there).
void TestScriptsWindow::editsDuringALoadKeepTheirOrder_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("stored"); // "whole", "whole less 1", "" or "none"
    QTest::addColumn<QString>("field");  // at last: "" or "whole"
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Write, then three Deletes")
        << QStringList{"write", "Delete", "Delete", "Delete"} << "whole"
        << ""
        << "x";
    QTest::newRow("Write, then Ctrl+A and Delete") << QStringList{"write", "Ctrl+A", "Delete"} << "whole"
                                                   << ""
                                                   << "x";
    QTest::newRow("Delete, then Write") << QStringList{"Delete", "write"} << "whole less 1"
                                        << ""
                                        << "x";
    QTest::newRow("Ctrl+A and Delete, then Write") << QStringList{"Ctrl+A", "Delete", "write"} << ""
                                                   << ""
                                                   << "x";
    QTest::newRow("Write, then the right-click menu's Select All and Delete")
        << QStringList{"write", "menu Select All", "menu Delete"} << "whole"
        << ""
        << "x";
    QTest::newRow("the right-click menu's Select All and Delete, then Write")
        << QStringList{"menu Select All", "menu Delete", "write"} << ""
        << ""
        << "x";
    QTest::newRow("the right-click menu's Select All and Cut")
        << QStringList{"menu Select All", "menu Cut"} << "none"
        << ""
        << "whole";
    QTest::newRow("the right-click menu's Select All and Copy")
        << QStringList{"menu Select All", "menu Copy"} << "none"
        << "whole"
        << "whole";
}

void TestScriptsWindow::editsDuringALoadKeepTheirOrder() {
    QFETCH(QStringList, actions);
    QFETCH(QString, stored);
    QFETCH(QString, field);
    QFETCH(QString, clipboard);
    Fixture f;
    f.main = wMain::instance();
    const QString whole = largeScript("a");
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("first", whole);
    wScripts* w = f.open();
    QVERIFY(focusTheScript(f));
    auto expand = [&](const QString& expected) {
        return expected == "whole" ? whole : expected == "whole less 1" ? whole.mid(1) : expected;
    };

    f.select("first");
    QVERIFY(w->edtScript->changeUnderWay());
    QSignalSpy progress(w->edtScript, &platform::ScriptEdit::changeProgress);
    QVERIFY(progress.wait(120000));
    w->edtName->setText("copy");
    for (const QString& action : actions) {
        QVERIFY(w->edtScript->changeUnderWay());
        if (action == "write")
            f.press(w->pilWrite);
        else if (action.startsWith("menu "))
            QVERIFY2(chooseFromTheRightClickMenu(w, action.mid(5)), qPrintable(action));
        else
            QTest::keySequence(w->edtScript, QKeySequence(action));
    }
    QVERIFY(w->edtScript->changeUnderWay());
    QVERIFY(QTest::qWaitFor([&] { return !w->edtScript->changeUnderWay(); }, 120000));
    QVERIFY(f.settled());

    QCOMPARE(w->edtScript->toPlainText(), expand(field));
    if (stored == "none")
        QCOMPARE(storedCount(), 1);
    else
        QCOMPARE(::stored("copy"), QStringList{"copy|" + expand(stored)});
    QCOMPARE(QApplication::clipboard()->text(), expand(clipboard));
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

// Whether the window's Write is reading its script out of the field.
bool readsForAWrite(const QPointer<wScripts>& w) {
    return w && w->edtScript->changeUnderWay() &&
           w->edtScript->changeKind() == platform::ScriptEdit::Change::Take;
}

// A Write of a large script reads it out of its field over turns, the box around the fields saying
// "Writing ... N %": what the user does meanwhile follows the Write, which stores the whole script as
// it stood, and nothing done after it, while the read goes on over turns. Keys, the right-click
// menu, Clear and another choice act on the field the Write emptied; Delete deletes the script
// selected as it was pressed, once the Write is stored; a closed window is hidden at once and goes
// once the Write is stored, and the toolbar opens a new one meanwhile, whose list then shows it. At
// the program's end (the main window gone) the rest is read at once, and what waited follows.
// "actions": keys, "type X", "menu X", "clear", "choose X", "delete X", "close", "reopen", "end".
void TestScriptsWindow::whatComesDuringAWriteFollowsIt_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("name");  // at last
    QTest::addColumn<QString>("field"); // at last: "" , "second" or a text typed
    QTest::newRow("three Deletes") << QStringList{"Delete", "Delete", "Delete"} << ""
                                   << "";
    QTest::newRow("Ctrl+A and Delete") << QStringList{"Ctrl+A", "Delete"} << ""
                                       << "";
    QTest::newRow("typed text") << QStringList{"type x", "type y"} << ""
                                << "xy";
    QTest::newRow("the right-click menu's Select All and Delete")
        << QStringList{"menu Select All", "menu Delete"} << ""
        << "";
    QTest::newRow("the right-click menu's Paste") << QStringList{"menu Paste"} << ""
                                                  << "x";
    QTest::newRow("typed text, then Clear") << QStringList{"type x", "clear"} << ""
                                            << "";
    QTest::newRow("another choice") << QStringList{"choose second"} << "second"
                                    << "second";
    QTest::newRow("another choice, then Ctrl+A and Delete")
        << QStringList{"choose second", "Ctrl+A", "Delete"} << "second"
        << "";
    QTest::newRow("Delete of another script") << QStringList{"delete second"} << ""
                                              << "";
    QTest::newRow("another choice, then Delete of it") << QStringList{"choose second", "delete second"} << ""
                                                       << "";
    QTest::newRow("the window closed") << QStringList{"type x", "close"} << ""
                                       << "";
    QTest::newRow("another choice written anew, then Delete of it")
        << QStringList{"choose second", "name third", "write", "delete second"} << ""
        << "";
    QTest::newRow("Delete, then the window closed") << QStringList{"delete second", "close"} << ""
                                                    << "";
    QTest::newRow("the window closed and opened again") << QStringList{"close", "reopen"} << ""
                                                        << "";
    QTest::newRow("Delete, then the program's end") << QStringList{"delete second", "end"} << ""
                                                    << "";
}

void TestScriptsWindow::whatComesDuringAWriteFollowsIt() {
    QFETCH(QStringList, actions);
    QFETCH(QString, name);
    QFETCH(QString, field);
    Fixture f;
    f.main = wMain::instance();
    // A choice during the read waits for the list the Write emptied, a read of the store on its own
    // thread, which on a loaded machine may come late: the script read then is longer.
    const bool choosesDuringTheRead = !actions.filter(QRegularExpression("^(choose|delete) ")).isEmpty();
    const QString whole = largeScript("a", choosesDuringTheRead ? 300000 : 100000);
    const QString second = largeScript("b");
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("first", whole);
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("second", second);
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("copy", "old");
    wScripts* w = f.open();
    QVERIFY(focusTheScript(f, "first"));
    w->edtName->setText("copy");

    f.press(w->pilWrite);
    QCOMPARE(w->grpServer->title(), QString("Writing ... 0 %"));
    const QPointer<wScripts> writing = w;
    QStringList rows{"copy", "first", "second"};
    QString written; // by a second Write, the chosen script
    for (const QString& action : actions) {
        QVERIFY2(readsForAWrite(writing), qPrintable(action));
        if (action == "clear")
            f.press(w->pilClear);
        else if (action.startsWith("name "))
            w->edtName->setText(action.mid(5));
        else if (action == "write") {
            written = w->edtName->text();
            rows << written;
            f.press(w->pilWrite);
        } else if (action.startsWith("choose ") || action.startsWith("delete ")) {
            const QString chosen = action.section(u' ', 1);
            // The list the Write emptied shows its names again a moment later.
            QVERIFY(QTest::qWaitFor([&] { return f.listRows().contains(chosen); }, 120000));
            QVERIFY(readsForAWrite(writing));
            if (f.w->lstScripts->Text() != chosen)
                f.select(chosen);
            if (action.startsWith("delete ")) {
                f.press(w->pilDelete);
                rows.removeAll(chosen);
            }
        } else if (action == "close") {
            w->close();
            QVERIFY(!w->isVisible());
        } else if (action == "end") {
            delete f.main.data();
            QVERIFY(!writing);
        } else if (action == "reopen") {
            ui(f.main).tbMain1()->tooScripts->trigger();
            f.w = wScripts::existing();
            QVERIFY(f.w && f.w != writing && f.w->isVisible());
        } else if (action.startsWith("menu "))
            QVERIFY2(chooseFromTheRightClickMenu(w, action.mid(5)), qPrintable(action));
        else if (action.startsWith("type "))
            QTest::keyClicks(w->edtScript, action.mid(5));
        else
            QTest::keySequence(w->edtScript, QKeySequence(action));
    }
    // The window answers while the read goes on: it is never done at once.
    int turnsReading = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] { turnsReading += readsForAWrite(writing); });
    beat.start();
    if (actions.contains("close") || actions.contains("end")) {
        QVERIFY(QTest::qWaitFor([&] { return writing.isNull(); }, 120000));
    } else {
        QVERIFY(QTest::qWaitFor([&] { return !w->edtScript->changeUnderWay() && w->edtName->text() == name; },
                                120000));
    }
    QVERIFY(f.settled());
    QVERIFY2(turnsReading >= 2 || actions.contains("end"), qPrintable(QString::number(turnsReading)));

    QCOMPARE(stored("copy"), QStringList{"copy|" + whole});
    QCOMPARE(stored("second"), rows.contains("second") ? QStringList{"second|" + second} : QStringList());
    if (!written.isEmpty())
        QCOMPARE(stored(written), QStringList{written + "|" + second});
    if (f.main)
        QCOMPARE(f.mainPopup(), rows);
    QVERIFY2(f.box.dialogs.entries.isEmpty(), qPrintable(f.box.dialogs.messages().join("/")));
    if (!f.w)
        return;
    if (f.w == writing)
        QCOMPARE(w->edtScript->toPlainText(), QString(field).replace("second", second));
    QCOMPARE(f.listRows(), rows);
}

void TestScriptsWindow::renamingWritesASecondScript() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("old", "SELECT 1");
    wScripts* w = f.open();
    QVERIFY(f.choose("old"));
    w->edtName->selectAll();
    w->edtName->insert("new");
    QVERIFY(f.pressAndSettle(w->pilWrite));
    QCOMPARE(f.listRows(), QStringList({"new", "old"}));
    QCOMPARE(stored("new"), QStringList{"new|SELECT 1"});
    // Writing a stored name replaces its text; the list keeps one row of that name.
    w->edtName->insert("old");
    w->edtScript->insertPlainText("SELECT 2");
    QVERIFY(f.pressAndSettle(w->pilWrite));
    QCOMPARE(f.listRows(), QStringList({"new", "old"}));
    QCOMPARE(stored("old"), QStringList{"old|SELECT 2"});
}

void TestScriptsWindow::clearKeepsSelection() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("a", "SELECT 1");
    wScripts* w = f.open();
    QVERIFY(f.choose("a"));
    f.press(w->pilClear);
    QVERIFY(w->edtName->text().isEmpty() && w->edtScript->toPlainText().isEmpty());
    QCOMPARE(w->lstScripts->ListIndex(), 0);
}

void TestScriptsWindow::deleteRemovesSelectedScript() {
    Fixture f;
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("a", "SELECT 1");
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("b", "SELECT 2");
    wScripts* w = f.open();
    QVERIFY(f.choose("a"));
    QVERIFY(f.pressAndSettle(w->pilDelete));
    QCOMPARE(f.listRows(), QStringList{"b"});
    QCOMPARE(stored("a"), QStringList());
    QCOMPARE(w->lstScripts->ListIndex(), -1);
    QVERIFY(w->edtName->text().isEmpty());
    QVERIFY(f.box.dialogs.entries.isEmpty());
}

void TestScriptsWindow::deleteWithoutSelectionOnlyRebuilds() {
    Fixture f;
    f.main = wMain::instance();
    mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("a", "SELECT 1");
    wScripts* w = f.open();
    w->edtName->insert("typed");
    QVERIFY(f.pressAndSettle(w->pilDelete));
    QCOMPARE(f.listRows(), QStringList{"a"});
    QVERIFY(w->edtName->text().isEmpty());
    QCOMPARE(f.mainPopup(), QStringList{"a"});
}

void TestScriptsWindow::nameLimitBindsTypingAndPasting() {
    Fixture f;
    wScripts* w = f.open();
    QTest::keyClicks(w->edtName, QString(45, 'n'));
    QCOMPARE(w->edtName->text(), QString(40, 'n'));
    w->edtName->clear();
    w->edtName->insert(QString(41, 'p'));
    QCOMPARE(w->edtName->text(), QString());
    w->edtName->insert(QString(40, 'p'));
    QCOMPARE(w->edtName->text().size(), 40);
}

void TestScriptsWindow::scriptLimitBindsTypingPastingAndDropping() {
    Fixture f;
    wScripts* w = f.open();
    platform::LimitedTextEdit* edit = w->edtScript;
    f.pasteScript(QString(3998, 's'));
    QCOMPARE(edit->toPlainText().size(), 3998);
    QTest::keyClicks(edit, "abc");
    QCOMPARE(edit->toPlainText().size(), 4000);
    QVERIFY(edit->toPlainText().endsWith("ab"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->toPlainText().size(), 4000);
    // Deleting makes room again; a paste that does not fit is refused whole.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(edit->toPlainText().endsWith("a\n"));
    f.pasteScript("xy");
    QCOMPARE(edit->toPlainText().size(), 4000);
    QVERIFY(edit->toPlainText().endsWith("a\n"));
    // Replacing a selection counts what the selection frees.
    edit->selectAll();
    f.pasteScript(QString(4000, 'r'));
    QCOMPARE(edit->toPlainText(), QString(4000, 'r'));
    edit->selectAll();
    f.pasteScript(QString(4001, 'q'));
    QCOMPARE(edit->toPlainText(), QString(4000, 'r'));
    // A drop goes the same way as a paste.
    edit->clear();
    auto drop = [edit](const QString& text) {
        QMimeData dropped;
        dropped.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &enter);
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &move);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit->viewport(), &event);
    };
    drop(QString(4001, 'd'));
    QCOMPARE(edit->toPlainText(), QString());
    drop("dd");
    QCOMPARE(edit->toPlainText(), QString("dd"));
}

void TestScriptsWindow::mainPopupFollowsEveryChange() {
    Fixture f;
    f.main = wMain::instance();
    wScripts* w = f.open();
    for (const char* name : {"zed", "Alpha", "beta"}) {
        w->edtName->insert(name);
        QVERIFY(f.pressAndSettle(w->pilWrite));
        QCOMPARE(f.mainPopup(), f.listRows());
    }
    QCOMPARE(f.mainPopup(), QStringList({"Alpha", "beta", "zed"}));
    QCOMPARE(ui(f.main).popupSCRIPTS()->currentIndex(), -1);
    QVERIFY(f.choose("beta"));
    QVERIFY(f.pressAndSettle(w->pilDelete));
    QCOMPARE(f.mainPopup(), QStringList({"Alpha", "zed"}));
}

void TestScriptsWindow::toolbarShowsOneWindow() {
    Fixture f;
    f.main = wMain::instance();
    ui(f.main).tbMain1()->tooScripts->trigger();
    QPointer<wScripts> first = wScripts::existing();
    QVERIFY(first && first->isVisible());
    first->hide();
    ui(f.main).tbMain1()->tooScripts->trigger();
    QCOMPARE(wScripts::existing(), first.data());
    QVERIFY(first->isVisible());
    f.w = first;
}

VEMO_TEST_MAIN(TestScriptsWindow)
#include "tst_scriptswindow.moc"
