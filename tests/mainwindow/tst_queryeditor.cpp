// The query editor: what leaving it does to its text, dropped text and files, and its keyword
// highlighting as the main window wires it. Large texts put in (a history pick, a drop, a stored
// script) and a large paste or deletion go over turns of the event loop and show on the status line.
#include "MainControls.h"
#include "TestSupport.h"
#include "WorkWait.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "core/mCodeBaseSQL_Cache.h"
#include "mainwindow/SessionTask.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/ScriptEdit.h"
#include "windows/wSQLHistory.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>

namespace {
struct Editor {
    testsupport::Sandbox box;
    wMain* w;
    Editor() {
        // No keywords read: texts stay as they are set unless a test gives keywords.
        mSyntaxControl::SETpKeywords({});
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        box.dialogs.clear();
    }
    ~Editor() { delete w; }
    void select(int start, int length) const {
        QTextCursor selection = ui(w).edtQuery()->textCursor();
        selection.setPosition(start);
        selection.setPosition(start + length, QTextCursor::KeepAnchor);
        ui(w).edtQuery()->setTextCursor(selection);
    }
    // Pastes the text through the clipboard, as the Edit menu's Paste does.
    void paste(const QString& text) const {
        QGuiApplication::clipboard()->setText(text);
        ui(w).edtQuery()->paste();
    }
    QUrl file(const QString& name, const QByteArray& content) const {
        box.writeDataFile(name, content);
        return QUrl::fromLocalFile(box.dataFile(name));
    }
};

// Drags the data onto the query editor and drops it there, as a drag from another program ends; the
// drop follows only when the editor takes the drag.
void drop(wMain* w, const QMimeData& data) {
    QWidget* target = ui(w).edtQuery()->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

// A script of lines of about 100 characters, `megabytes` long, ending in ";".
QString largeScript(int megabytes) {
    const QString line =
        "insert into t values (1, 'customer 000001', 'a note on the customer', 12.50, null);";
    QStringList lines;
    for (qsizetype size = 0; size < qsizetype(megabytes) * 1000000; size += line.size() + 1)
        lines << line;
    return lines.join(u'\n');
}

platform::ScriptEdit* editorOf(wMain* w) {
    return qobject_cast<platform::ScriptEdit*>(ui(w).edtQuery());
}

// The window's turns of the event loop while the editor's change goes on, and the status lines shown
// meanwhile.
struct Watch {
    QTimer beat;
    int turns = 0;
    QStringList statuses;
    explicit Watch(wMain* w) {
        beat.setInterval(0);
        QObject::connect(&beat, &QTimer::timeout, [this, w] {
            if (!editorOf(w)->changeUnderWay())
                return;
            ++turns;
            const QString status = ui(w).sttInfo()->text();
            if (statuses.isEmpty() || statuses.last() != status)
                statuses << status;
        });
        beat.start();
    }
};

} // namespace

class TestQueryEditor : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void leavingTheEditorFiltersItsText_data();
    void leavingTheEditorFiltersItsText();
    void undoAfterLeavingTheEditor_data();
    void undoAfterLeavingTheEditor();
    void leavingKeepsTheSelectionAndFormats_data();
    void leavingKeepsTheSelectionAndFormats();
    void droppedTextReplacesTheText();
    void keywordsFollowTheCheckBoxes();
    void fontOfASelectionStays_data();
    void fontOfASelectionStays();
    void pasteIsOneUndoStep_data();
    void pasteIsOneUndoStep();
    void pastedTextGoesInAsItIs_data();
    void pastedTextGoesInAsItIs();
    void pasteTakesThePlaceOfTheSelection_data();
    void pasteTakesThePlaceOfTheSelection();
    void oneUndoTakesBackThePaste_data();
    void oneUndoTakesBackThePaste();
    void droppedFiles_data();
    void droppedFiles();
    void largeTextLoadsOverTurns_data();
    void largeTextLoadsOverTurns();
    void largeTextPutInIsNoUndoStep();
    void largePasteShowsAndExecuteWaits();
    void largeDeletionOverTurns_data();
    void largeDeletionOverTurns();
    void leavingDuringAPasteFiltersTheWholeText();
};

void TestQueryEditor::leavingTheEditorFiltersItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing semicolon and blanks") << "select 1;  \n"
                                                   << "select 1";
    QTest::newRow("script keeps inner semicolons") << "insert a; insert b;"
                                                   << "insert a; insert b";
    QTest::newRow("literal keeps its semicolon") << "insert into t values ('a;b')"
                                                 << "insert into t values ('a;b')";
    QTest::newRow("empty") << ""
                           << "";
}

void TestQueryEditor::leavingTheEditorFiltersItsText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    Editor e;
    ui(e.w).edtQuery()->setPlainText(text);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(ui(e.w).edtQuery(), &out);
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), expected);
}

// Leaving the editor takes out a trailing ";" as one undo step of its own: the typing before it stays
// in the history, and a text without one gains no step.
void TestQueryEditor::undoAfterLeavingTheEditor_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("afterLeaving");
    QTest::addColumn<QString>("undone"); // after one undo, where leaving changed the text
    const QStringList none;
    QTest::newRow("trailing semicolon") << "select 1 from t;" << none << "select 1 from t"
                                        << "select 1 from t;";
    QTest::newRow("semicolon and blanks after it") << "select 1 from t;   " << none << "select 1 from t"
                                                   << "select 1 from t;   ";
    QTest::newRow("keywords upper-cased")
        << "select 1 from t;" << QStringList{"SELECT", "FROM"} << "SELECT 1 FROM t"
        << "SELECT 1 FROM t;";
    QTest::newRow("only a semicolon") << ";" << none << ""
                                      << ";";
    QTest::newRow("no semicolon") << "select 1 from t" << none << "select 1 from t"
                                  << "";
    QTest::newRow("semicolons inside only") << "insert a; insert b" << none << "insert a; insert b"
                                            << "";
}

void TestQueryEditor::undoAfterLeavingTheEditor() {
    QFETCH(QString, typed);
    QFETCH(QStringList, keywords);
    QFETCH(QString, afterLeaving);
    QFETCH(QString, undone);
    Editor e;
    mSyntaxControl::SETpKeywords(keywords);
    QPlainTextEdit* editor = ui(e.w).edtQuery();
    QTest::keyClicks(editor, typed);

    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(editor, &out);
    QCOMPARE(editor->toPlainText(), afterLeaving);

    editor->undo();
    if (afterLeaving != typed) {
        QCOMPARE(editor->toPlainText(), undone);
        editor->undo();
    }
    // The typing is still there to take back.
    QVERIFY(editor->toPlainText().size() < typed.size());
    QVERIFY(typed.startsWith(editor->toPlainText(), Qt::CaseInsensitive));
}

// The size given to the text and the selection stay when the ";" goes, so that a size chosen next
// from the font menu reaches the selection.
void TestQueryEditor::leavingKeepsTheSelectionAndFormats_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("lengthAfter");
    // The editor holds "select 1 from t; " in size 24.
    QTest::newRow("everything selected") << 0 << 17 << 15;
    QTest::newRow("a word selected") << 9 << 4 << 4;
    QTest::newRow("the semicolon selected") << 15 << 1 << 0;
    QTest::newRow("insertion point in the text") << 7 << 0 << 0;
}

void TestQueryEditor::leavingKeepsTheSelectionAndFormats() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, lengthAfter);
    Editor e;
    QPlainTextEdit* editor = ui(e.w).edtQuery();
    QTextCharFormat large;
    large.setFontPointSize(24);
    editor->mergeCurrentCharFormat(large);
    QTest::keyClicks(editor, "select 1 from t; ");
    e.select(start, length);

    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(editor, &out);
    QCOMPARE(editor->toPlainText(), QString("select 1 from t"));
    QCOMPARE(editor->textCursor().selectionStart(), std::min(start, 15));
    QCOMPARE(editor->textCursor().selectionEnd() - editor->textCursor().selectionStart(), lengthAfter);

    QTextCharFormat small;
    small.setFontPointSize(8);
    editor->mergeCurrentCharFormat(small);
    for (int at = 0; at < 15; ++at) {
        e.select(at, 1);
        const bool selected = at >= start && at < start + lengthAfter;
        QCOMPARE(editor->textCursor().charFormat().fontPointSize(), selected ? 8.0 : 24.0);
    }
}

void TestQueryEditor::droppedTextReplacesTheText() {
    Editor e;
    ui(e.w).edtQuery()->setPlainText("old text");
    QMimeData data;
    data.setText("select * from dropped");
    QVERIFY(wMain::fAcceptsDrop(&data));
    drop(e.w, data);
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), QString("select * from dropped"));
}

void TestQueryEditor::keywordsFollowTheCheckBoxes() {
    Editor e;
    mSyntaxControl::SETpKeywords({"SELECT", "FROM"});
    ui(e.w).edtQuery()->setPlainText("select name from t where x = 'from' ");
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), QString("SELECT name FROM t where x = 'from' "));
    ui(e.w).chkCap()->setChecked(false);
    ui(e.w).edtQuery()->setPlainText("select 1 ");
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), QString("select 1 "));
}

// The font menus give the editor's selection a font or a size; switching Caps on after typing does not
// take it away, and one undo step takes back the font with the upper-casing that came with it.
void TestQueryEditor::fontOfASelectionStays_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QTextCharFormat>("format");
    QTextCharFormat size;
    size.setFontPointSize(24);
    QTextCharFormat family;
    family.setFontFamilies({"Serif"});
    QTest::newRow("size of a word") << 7 << 1 << size;
    QTest::newRow("size of a keyword") << 9 << 4 << size;
    QTest::newRow("font of a keyword and a word") << 0 << 8 << family;
}

void TestQueryEditor::fontOfASelectionStays() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QTextCharFormat, format);
    Editor e;
    mSyntaxControl::SETpKeywords({"SELECT", "FROM"});
    ui(e.w).chkCap()->setChecked(false);
    QTest::keyClicks(ui(e.w).edtQuery(), "select a from b");
    ui(e.w).chkCap()->setChecked(true);
    e.select(start, length);

    ui(e.w).edtQuery()->mergeCurrentCharFormat(format);
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), QString("SELECT a FROM b"));
    for (int at = 0; at < 15; ++at) {
        e.select(at, 1);
        const QTextCharFormat got = ui(e.w).edtQuery()->textCursor().charFormat();
        const bool given = at >= start && at < start + length;
        QCOMPARE(got.fontPointSize(), given ? format.fontPointSize() : 0.0);
        QCOMPARE(got.hasProperty(QTextFormat::FontFamilies),
                 given && format.hasProperty(QTextFormat::FontFamilies));
    }

    ui(e.w).edtQuery()->undo();
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), QString("select a from b"));
    e.select(start, length);
    QCOMPARE(ui(e.w).edtQuery()->textCursor().charFormat().fontPointSize(), 0.0);
}

// A long script pasted through the clipboard: every keyword upper-cased, and one undo step takes back
// the paste with its upper-casing, also when the paste goes in over several turns.
void TestQueryEditor::pasteIsOneUndoStep_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("in one go") << 3000;
    QTest::newRow("over several turns") << 10000;
}

void TestQueryEditor::pasteIsOneUndoStep() {
    QFETCH(int, count);
    Editor e;
    mSyntaxControl::SETpKeywords({"SELECT", "FROM"});
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString("select c%1 from t").arg(i);
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    ui(e.w).edtQuery()->paste();
    const QString upper = lines.join(u'\n').replace("select", "SELECT").replace("from", "FROM");
    QTRY_COMPARE(ui(e.w).edtQuery()->toPlainText(), upper);

    ui(e.w).edtQuery()->undo();
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), QString());
    ui(e.w).edtQuery()->redo();
    QTRY_COMPARE(ui(e.w).edtQuery()->toPlainText(), upper);
}

// A paste puts the clipboard's text in as it stands: the editor has no length limit, and its input
// filter waits until the focus leaves the editor. Line ends of every kind become line ends.
void TestQueryEditor::pastedTextGoesInAsItIs_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("afterLeaving");
    QStringList script;
    for (int i = 0; i < 10000; ++i)
        script << QString("insert into t values (%1, 'row %1', 'some text to fill the line');").arg(i);
    const QString longScript = script.join(u'\n');
    QTest::newRow("700 KB script, whole") << longScript << longScript << longScript.chopped(1);
    QTest::newRow("trailing semicolon until leaving") << "select 1;  "
                                                      << "select 1;  "
                                                      << "select 1";
    QTest::newRow("line ends of every kind") << "a\r\nb\rc\nd"
                                             << "a\nb\nc\nd"
                                             << "a\nb\nc\nd";
    QTest::newRow("tabs, control characters, non-ASCII")
        << QString::fromUtf8("x\t'Größe'\x01 ;\u2029y") << QString::fromUtf8("x\t'Größe'\x01 ;\ny")
        << QString::fromUtf8("x\t'Größe'\x01 ;\ny");
    QTest::newRow("empty clipboard") << ""
                                     << ""
                                     << "";
}

void TestQueryEditor::pastedTextGoesInAsItIs() {
    QFETCH(QString, pasted);
    QFETCH(QString, inserted);
    QFETCH(QString, afterLeaving);
    Editor e;
    e.paste(pasted);
    QTRY_COMPARE(ui(e.w).edtQuery()->toPlainText(), inserted);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(ui(e.w).edtQuery(), &out);
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), afterLeaving);
}

// The pasted text takes the place of the selection, and the insertion point ends after it with
// nothing selected. An empty clipboard leaves the text and its selection alone.
void TestQueryEditor::pasteTakesThePlaceOfTheSelection_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selected");
    // The editor holds "select x from t".
    QTest::newRow("at the insertion point") << 7 << 0 << "a, "
                                            << "select a, x from t" << 10 << 0;
    QTest::newRow("in place of a word") << 7 << 1 << "a,\nb"
                                        << "select a,\nb from t" << 11 << 0;
    QTest::newRow("in place of everything") << 0 << 15 << "select 2\n"
                                            << "select 2\n"
                                            << 9 << 0;
    QTest::newRow("at the end") << 15 << 0 << ";"
                                << "select x from t;" << 16 << 0;
    QTest::newRow("nothing pasted") << 7 << 1 << ""
                                    << "select x from t" << 8 << 1;
}

void TestQueryEditor::pasteTakesThePlaceOfTheSelection() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, selected);
    Editor e;
    ui(e.w).edtQuery()->setPlainText("select x from t");
    e.select(start, length);
    e.paste(pasted);
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), text);
    QCOMPARE(ui(e.w).edtQuery()->textCursor().position(), caret);
    QCOMPARE(ui(e.w).edtQuery()->textCursor().selectedText().size(), selected);
}

// Typed text, then a paste: one undo takes back the paste alone, whatever it replaced, and puts the
// insertion point after what it brings back, with nothing selected; redo makes the paste again.
void TestQueryEditor::oneUndoTakesBackThePaste_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    // "select x from t" is typed first.
    QTest::newRow("one line after the typing") << 15 << 0 << " where y"
                                               << "select x from t where y";
    QTest::newRow("lines after the typing") << 15 << 0 << "\nwhere y\nand z"
                                            << "select x from t\nwhere y\nand z";
    QTest::newRow("one line in place of a word") << 7 << 1 << "a"
                                                 << "select a from t";
    QTest::newRow("lines in place of everything") << 0 << 15 << "a\r\nb\n"
                                                  << "a\nb\n";
}

void TestQueryEditor::oneUndoTakesBackThePaste() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    Editor e;
    const QString typed = "select x from t";
    QTest::keyClicks(ui(e.w).edtQuery(), typed);
    e.select(start, length);
    e.paste(pasted);
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), text);
    ui(e.w).edtQuery()->undo();
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), typed);
    QCOMPARE(ui(e.w).edtQuery()->textCursor().position(), start + length);
    QVERIFY(!ui(e.w).edtQuery()->textCursor().hasSelection());
    ui(e.w).edtQuery()->redo();
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), text);
}

void TestQueryEditor::droppedFiles_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<QByteArray>>("contents");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("messages");
    QTest::newRow("last file wins") << QStringList{"a.sql.txt", "b.txt"}
                                    << QList<QByteArray>{"first", "second"} << true << "second" << 0;
    QTest::newRow("not a text type") << QStringList{"data.db"} << QList<QByteArray>{"x"} << false << "old"
                                     << 0;
    QTest::newRow("binary content") << QStringList{"image.txt"}
                                    << QList<QByteArray>{QByteArray("PNG\0\x01", 5)} << true << "old" << 1;
    QTest::newRow("unicode text") << QStringList{"u.txt"} << QList<QByteArray>{QByteArray("select 'Größe'")}
                                  << true << QString::fromUtf8("select 'Größe'") << 0;
}

void TestQueryEditor::droppedFiles() {
    QFETCH(QStringList, names);
    QFETCH(QList<QByteArray>, contents);
    QFETCH(bool, accepted);
    QFETCH(QString, text);
    QFETCH(int, messages);
    Editor e;
    ui(e.w).edtQuery()->setPlainText("old");
    QList<QUrl> urls;
    for (int i = 0; i < names.size(); ++i)
        urls << e.file(names[i], contents[i]);
    QMimeData data;
    data.setUrls(urls);
    QCOMPARE(wMain::fAcceptsDrop(&data), accepted);
    drop(e.w, data);
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), text);
    QCOMPARE(e.box.dialogs.entries.size(), messages);
    if (messages)
        QVERIFY(e.box.dialogs.entries.first().text.startsWith("WARNING: \nThe File Does Not Hold Text ..."));
}

// A history pick, a dropped text or file and a stored script put a large text in over turns: the
// window answers meanwhile, the status line says it loads and then shows what it showed before, and
// the editor holds exactly the text.
void TestQueryEditor::largeTextLoadsOverTurns_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("history pick") << "history";
    QTest::newRow("dropped text") << "text";
    QTest::newRow("dropped file") << "file";
    QTest::newRow("stored script") << "script";
}

void TestQueryEditor::largeTextLoadsOverTurns() {
    QFETCH(QString, how);
    Editor e;
    const QString text = largeScript(2);
    if (how == "script") {
        mCodeBaseSQL_Cache::SQL_s_Cache_UpdateScriptsRecord("large", text);
        e.w->sListSelected("SQLite", "Query The Database", 1);
        QVERIFY(testsupport::waitForScriptsWork());
    }
    ui(e.w).edtQuery()->setPlainText("old text");
    e.w->showStatus("Before");
    Watch watch(e.w);

    QMimeData data;
    if (how == "history") {
        Q_EMIT wSQLHistory::instance()->EntryChosen(text);
    } else if (how == "text") {
        data.setText(text);
        drop(e.w, data);
    } else if (how == "file") {
        data.setUrls({e.file("large.sql.txt", text.toUtf8())});
        drop(e.w, data);
    } else {
        ui(e.w).popupSCRIPTS()->setCurrentIndex(0);
    }
    QVERIFY(editorOf(e.w)->changeUnderWay());
    QTRY_VERIFY(!editorOf(e.w)->changeUnderWay());

    QVERIFY(watch.turns > 0);
    QVERIFY(!watch.statuses.isEmpty());
    for (const QString& status : watch.statuses)
        QVERIFY2(status.startsWith("Loading ... ") && status.endsWith(" %"), qPrintable(status));
    QCOMPARE(ui(e.w).sttInfo()->text(), QString("Before"));
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), text);
    QVERIFY(e.box.dialogs.entries.isEmpty());
}

// A large text put in with its keywords upper-cased, during the load and after it, leaves no undo
// step, neither of the text nor of the upper-casing: an undo after typing takes back the typing alone.
void TestQueryEditor::largeTextPutInIsNoUndoStep() {
    Editor e;
    mSyntaxControl::SETpKeywords({"INSERT", "INTO", "VALUES", "NULL"});
    ui(e.w).chkCap()->setChecked(true);
    QPlainTextEdit* editor = ui(e.w).edtQuery();
    QTest::keyClicks(editor, "select 1");
    const QString text = largeScript(2);
    QString upper = text;
    for (const QString& keyword : QStringList{"insert", "into", "values", "null"})
        upper.replace(QRegularExpression("\\b" + keyword + "\\b"), keyword.toUpper());

    Q_EMIT wSQLHistory::instance()->EntryChosen(text);
    QVERIFY(editorOf(e.w)->changeUnderWay());
    QTRY_VERIFY(!editorOf(e.w)->changeUnderWay());
    QTRY_COMPARE(editor->document()->characterCount() - 1, upper.size());
    // The highlighting upper-cases over later turns; each look copies the whole text, so the looks
    // are a second apart, and a loaded machine under the sanitizers may take minutes.
    QElapsedTimer sinceLook;
    sinceLook.start();
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (sinceLook.elapsed() < 1000)
                return false;
            sinceLook.restart();
            return editor->toPlainText() == upper;
        },
        600000));

    QVERIFY(!editor->document()->isUndoAvailable());
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, " x");
    editor->undo();
    QCOMPARE(editor->toPlainText(), upper);
    QVERIFY(!editor->document()->isUndoAvailable());
}

// While a large paste goes on, the status line shows its progress; Execute is refused with the
// short note, never run on half the text, and the status comes back once the paste is in.
void TestQueryEditor::largePasteShowsAndExecuteWaits() {
    Editor e;
    e.w->sListSelected("SQLite", "Query The Database", 1);
    e.w->showStatus("Before");
    Watch watch(e.w);
    const QString text = largeScript(2);
    e.paste(text);
    QVERIFY(editorOf(e.w)->changeUnderWay());
    QTRY_VERIFY(watch.statuses.size() > 1);
    for (const QString& status : watch.statuses)
        QVERIFY2(status.startsWith("Pasting ... ") && status.endsWith(" %"), qPrintable(status));

    testsupport::press(ui(e.w).pilExecute());
    QVERIFY(editorOf(e.w)->changeUnderWay());
    QCOMPARE(ui(e.w).sttInfo()->text(), SessionTask::kWaitForWork);
    QTRY_VERIFY(!editorOf(e.w)->changeUnderWay());

    QCOMPARE(ui(e.w).sttInfo()->text(), QString("Before"));
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), text);
    QVERIFY(e.box.dialogs.entries.isEmpty());
}

// A large selection taken out, or typed over, with the keywords highlighted, by a key or by the Edit
// menu's Delete: the window answers meanwhile, a keyword the typing completes is upper-cased, and one
// undo brings the text back. The end is awaited on the editor's own signal, with room for a loaded
// machine.
void TestQueryEditor::largeDeletionOverTurns_data() {
    QTest::addColumn<QString>("before"); // ahead of the selection
    QTest::addColumn<int>("key");        // 0: the Edit menu's Delete
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("status");
    QTest::newRow("Select All and Delete") << "" << int(Qt::Key_Delete) << ""
                                           << "Deleting ... ";
    QTest::newRow("a blank typed after a keyword") << "values" << int(Qt::Key_Space) << "VALUES "
                                                   << "Deleting ... ";
    QTest::newRow("Select All and the Edit menu's Delete") << "" << 0 << ""
                                                           << "Deleting ... ";
}

void TestQueryEditor::largeDeletionOverTurns() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, result);
    QFETCH(QString, status);
    Editor e;
    // The menu acts on the field that has the focus.
    ui(e.w).edtQuery()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(e.w));
    ui(e.w).edtQuery()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ui(e.w).edtQuery());
    mSyntaxControl::SETpKeywords({"INSERT", "INTO", "VALUES"});
    const QString script = largeScript(2);
    const QString text = before + script;
    ui(e.w).edtQuery()->setPlainText(text);
    // The first "insert" joined to a word ahead of it is no keyword.
    QString upper = QString(script).replace("insert into", "INSERT INTO").replace("values (", "VALUES (");
    if (!before.isEmpty())
        upper.replace(0, 6, "insert");
    upper.prepend(before);
    QTRY_COMPARE_WITH_TIMEOUT(ui(e.w).edtQuery()->toPlainText(), upper, 60000);
    e.select(int(before.size()), int(text.size() - before.size()));
    Watch watch(e.w);
    QSignalSpy ended(editorOf(e.w), &platform::ScriptEdit::changeEnded);

    if (key)
        QTest::keyClick(ui(e.w).edtQuery(), Qt::Key(key));
    else
        e.w->EditClear()->trigger();
    QVERIFY(editorOf(e.w)->changeUnderWay());
    QVERIFY(ended.wait(120000));

    QVERIFY(watch.turns > 0);
    QVERIFY(watch.statuses.first().startsWith(status));
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), result);
    ui(e.w).edtQuery()->undo();
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), upper);
}

// The focus leaves the editor while a paste goes on: the filter of its end waits for the whole text.
void TestQueryEditor::leavingDuringAPasteFiltersTheWholeText() {
    Editor e;
    const QString text = largeScript(1);
    e.paste(text + ";  ");
    QVERIFY(editorOf(e.w)->changeUnderWay());
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(ui(e.w).edtQuery(), &out);
    QTRY_VERIFY(!editorOf(e.w)->changeUnderWay());
    QCOMPARE(ui(e.w).edtQuery()->toPlainText(), text);
}

VEMO_TEST_MAIN(TestQueryEditor)
#include "tst_queryeditor.moc"
