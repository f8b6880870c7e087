// The script field's wrapping: lines wrap at word boundaries, except while a line too long for that
// is in the text, when they wrap at the edge; the long line itself stays whole and in sight.
// A long paste, a long text put in and the removal of a long selection: they go over several turns of
// the event loop and end as a change in one go would; input meanwhile is answered at once, and what
// the user does to the text follows the change in order.
#include "TestMain.h"

#include "platform/ScriptEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

using platform::ScriptEdit;

namespace {
constexpr int kLong = ScriptEdit::kLongLine;
constexpr auto kAtWords = QTextOption::WrapAtWordBoundaryOrAnywhere;
constexpr auto kAtTheEdge = QTextOption::WrapAnywhere;

// Pastes through the clipboard and waits until the paste is all in; false if it never is.
[[nodiscard]] bool paste(ScriptEdit& edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit.paste();
    return QTest::qWaitFor([&] { return !edit.changeUnderWay(); });
}

void select(ScriptEdit& edit, int start, int length) {
    QTextCursor selection = edit.textCursor();
    selection.setPosition(start);
    selection.setPosition(start + length, QTextCursor::KeepAnchor);
    edit.setTextCursor(selection);
}

QString shortLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString("select %1 from t").arg(i);
    return lines.join(u'\n');
}

// Lines of the given length, each "select 'xx...'" cut or padded to it.
QString linesOf(int length, int count) {
    const QString line = ("select '" + QString(length, u'x')).left(length);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    return lines.join(u'\n');
}

// Notes the first delivery of an event of one type to one object, and whether the field's change was
// still going on at that moment.
class Delivery : public QObject {
  public:
    explicit Delivery(const ScriptEdit& edit) : mEdit(edit) {}
    void watch(QObject* target, QEvent::Type type) {
        mType = type;
        target->installEventFilter(this);
    }
    bool delivered = false;
    bool duringTheChange = false;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == mType && !delivered) {
            delivered = true;
            duringTheChange = mEdit.changeUnderWay();
        }
        return false;
    }

  private:
    const ScriptEdit& mEdit;
    QEvent::Type mType = QEvent::None;
};

// What a change reports: its progress from 0, never back, up to its end once; and the turns of the
// event loop the window had meanwhile.
class Progress {
  public:
    explicit Progress(ScriptEdit& edit) : mEdit(edit) {
        QObject::connect(&edit, &ScriptEdit::changeProgress, &mBeat,
                         [this](int percent) { percents << percent; });
        QObject::connect(&edit, &ScriptEdit::changeEnded, &mBeat, [this] { ++ends; });
        mBeat.setInterval(0);
        QObject::connect(&mBeat, &QTimer::timeout, [this] { turnsDuring += mEdit.changeUnderWay(); });
        mBeat.start();
    }
    bool isWhole() const {
        return !percents.isEmpty() && percents.first() == 0 &&
               std::is_sorted(percents.begin(), percents.end()) && percents.last() <= 100 && ends == 1;
    }
    QList<int> percents;
    int ends = 0;
    int turnsDuring = 0;

  private:
    ScriptEdit& mEdit;
    QTimer mBeat;
};

// A field whose clipboard text comes when the test gives it, as another program's text comes.
class LaterClipboard : public ScriptEdit {
  public:
    using ScriptEdit::takeClipboardText;
    int reads = 0;

  protected:
    bool readClipboardLater() override {
        ++reads;
        return true;
    }
};
} // namespace

class TestScriptEdit : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void wrapFollowsTheLongestLine_data();
    void wrapFollowsTheLongestLine();
    void wrapAtWordsComesBack_data();
    void wrapAtWordsComesBack();
    void longLineStaysWholeAndWrapped();
    void longPasteGoesInOverTurns_data();
    void longPasteGoesInOverTurns();
    void inputDuringAPasteIsAnsweredAndWaitsItsTurn_data();
    void inputDuringAPasteIsAnsweredAndWaitsItsTurn();
    void textPutInGoesOverTurns_data();
    void textPutInGoesOverTurns();
    void longSelectionGoesOverTurns_data();
    void longSelectionGoesOverTurns();
    void scrollBarShowsTheChangeAtItsEnd_data();
    void scrollBarShowsTheChangeAtItsEnd();
    void copyGivesTheSelectedText_data();
    void copyGivesTheSelectedText();
    void rightClickShowsNoMenuOfItsOwn();
    void actionsKeepTheOrderOfTheEdits_data();
    void actionsKeepTheOrderOfTheEdits();
    void pasteWaitsForTheClipboardsText_data();
    void pasteWaitsForTheClipboardsText();
    void takenTextIsTheTextAsWritten_data();
    void takenTextIsTheTextAsWritten();
    void whatComesDuringATakeFollowsIt_data();
    void whatComesDuringATakeFollowsIt();
};

void TestScriptEdit::wrapFollowsTheLongestLine_data() {
    QTest::addColumn<QString>("text"); // set by code
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("wrap");
    QTest::newRow("short script") << "select a\nfrom b"
                                  << "where c" << int(kAtWords);
    QTest::newRow("line at the bound") << "" << QString(kLong, u'x') << int(kAtWords);
    QTest::newRow("line past the bound") << "" << QString(kLong + 1, u'x') << int(kAtTheEdge);
    QTest::newRow("long line among short ones")
        << ""
        << "select 1\n" + QString(kLong + 1, u'x') + "\nselect 2" << int(kAtTheEdge);
    QTest::newRow("paste that makes a line long") << QString(kLong - 5, u'a') << "bbbbbb" << int(kAtTheEdge);
    QTest::newRow("long line set by code") << "select '" + QString(kLong, u'x') + "'"
                                           << "" << int(kAtTheEdge);
    QTest::newRow("much text in short lines") << shortLines(5000) << shortLines(5000) << int(kAtWords);
}

void TestScriptEdit::wrapFollowsTheLongestLine() {
    QFETCH(QString, text);
    QFETCH(QString, pasted);
    QFETCH(int, wrap);
    ScriptEdit edit;
    edit.setPlainText(text);
    edit.moveCursor(QTextCursor::End);
    if (!pasted.isEmpty())
        QVERIFY(paste(edit, pasted));

    QCOMPARE(edit.toPlainText(), text + pasted);
    QCOMPARE(int(edit.wordWrapMode()), wrap);
}

void TestScriptEdit::wrapAtWordsComesBack_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("paste undone") << "undo";
    QTest::newRow("line deleted") << "delete";
    QTest::newRow("line broken in two") << "break";
    QTest::newRow("other text set by code") << "set";
}

void TestScriptEdit::wrapAtWordsComesBack() {
    QFETCH(QString, how);
    ScriptEdit edit;
    edit.setPlainText("select a\nfrom b\n");
    edit.moveCursor(QTextCursor::End);
    QVERIFY(paste(edit, QString(2 * kLong, u'x')));
    QCOMPARE(edit.wordWrapMode(), kAtTheEdge);

    QTextCursor cursor = edit.textCursor();
    if (how == "undo") {
        edit.undo();
    } else if (how == "delete") {
        cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    } else if (how == "break") {
        cursor.setPosition(cursor.block().position() + kLong);
        cursor.insertText("\n");
    } else {
        edit.setPlainText("select 1");
    }

    QTRY_COMPARE(edit.wordWrapMode(), kAtWords);
}

// Wrapping at the edge still wraps: the line is in sight as rows of the field's width.
void TestScriptEdit::longLineStaysWholeAndWrapped() {
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    const QString line = "SELECT '" + QString(200000, u'x') + "' AS big;";
    QVERIFY(paste(edit, line));

    QCOMPARE(edit.toPlainText(), line);
    const QTextBlock block = edit.document()->firstBlock();
    QVERIFY(block.layout()->lineCount() > 1000);
    for (int row = 0; row < block.layout()->lineCount(); ++row)
        QVERIFY(block.layout()->lineAt(row).naturalTextWidth() <= edit.viewport()->width());
}

// The window gets turns while the lines go in, and the paste ends as one in one go: the whole text in
// place of the selection, line ends of every kind made line ends, the insertion point after it with
// nothing selected, one undo step, the field painted again.
void TestScriptEdit::longPasteGoesInOverTurns_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("inPieces"); // the window has turns between the pieces of text
    const QString script = shortLines(10000);
    QTest::newRow("script into an empty field") << "" << 0 << 0 << script << script << true;
    QTest::newRow("script in place of a word")
        << "select a from b" << 7 << 1 << script << "select " + script + " from b" << true;
    QString mixed = script;
    mixed.replace(QRegularExpression("\n(select 1\\d*)"), "\r\n\\1").replace("\nselect 2", "\rselect 2");
    QTest::newRow("line ends of every kind") << "x" << 1 << 0 << mixed << "x" + script << true;
    const QString line = QString(ScriptEdit::kPasteInTurns, u'x');
    QTest::newRow("one line, no line end") << "a\nb" << 2 << 0 << line << "a\n" + line + "b" << false;
    const QString shortScript = shortLines(100);
    QTest::newRow("short script, in one go") << "" << 0 << 0 << shortScript << shortScript << false;
}

void TestScriptEdit::longPasteGoesInOverTurns() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, pasted);
    QFETCH(QString, result);
    QFETCH(bool, inPieces);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    edit.setPlainText(text);
    select(edit, start, length);
    const int before = edit.document()->characterCount();
    int turnsBetweenPieces = 0;
    QTimer beat;
    beat.setInterval(0);
    connect(&beat, &QTimer::timeout, [&] {
        turnsBetweenPieces += edit.changeUnderWay() && edit.document()->characterCount() != before;
    });
    beat.start();
    QGuiApplication::clipboard()->setText(pasted);
    edit.paste();
    QTRY_VERIFY(!edit.changeUnderWay());

    QCOMPARE(turnsBetweenPieces > 0, inPieces);
    QCOMPARE(edit.toPlainText(), result);
    QCOMPARE(edit.textCursor().position(), result.size() - (text.size() - start - length));
    QVERIFY(!edit.textCursor().hasSelection());
    QVERIFY(edit.viewport()->updatesEnabled());
    edit.undo();
    QCOMPARE(edit.toPlainText(), text);
    edit.redo();
    QCOMPARE(edit.toPlainText(), result);
}

// Input that reaches the field while a paste goes in is answered before the paste ends, and the paste
// goes on after it; edits wait their turn and follow the whole paste, clicks in the text not yet
// shown are ignored, and a text put in replaces the paste and what waited behind it.
void TestScriptEdit::inputDuringAPasteIsAnsweredAndWaitsItsTurn_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("atLast"); // once everything is in
    const QString text = "select 1\n";
    const QString script = shortLines(10000);
    QTest::newRow("key typed") << "key" << text + script + "z";
    QTest::newRow("undo key") << "undo" << text;
    QTest::newRow("second paste") << "paste" << text + script + script;
    QTest::newRow("click in the text") << "click" << text + script;
    QTest::newRow("focus leaves") << "focus" << text + script;
    QTest::newRow("the Edit menu's Undo") << "menu undo" << text;
    QTest::newRow("the Edit menu's Select All and Delete") << "menu selectAll deleteSelection" << QString();
    QTest::newRow("text put in") << "put" << QString("select 2");
}

void TestScriptEdit::inputDuringAPasteIsAnsweredAndWaitsItsTurn() {
    QFETCH(QString, input);
    QFETCH(QString, atLast);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    edit.setPlainText("select 1\n");
    edit.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(shortLines(10000));
    edit.paste();
    QVERIFY(edit.changeUnderWay());

    // The input is posted, as the desktop's input comes; its delivery notes whether the paste was
    // still going on then.
    Delivery delivery(edit);
    QObject* target = &edit;
    QEvent* event = nullptr;
    if (input == "key") {
        event = new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
    } else if (input == "undo") {
        event = new QKeyEvent(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    } else if (input == "paste") {
        event = new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    } else if (input == "click") {
        target = edit.viewport();
        const QPointF at(2, 2);
        event = new QMouseEvent(QEvent::MouseButtonPress, at, edit.viewport()->mapToGlobal(at),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    } else if (input == "focus") {
        event = new QFocusEvent(QEvent::FocusOut);
    }
    if (event) {
        delivery.watch(target, event->type());
        QCoreApplication::postEvent(target, event);
        QTRY_VERIFY(delivery.delivered);
        QVERIFY(delivery.duringTheChange);
    } else if (input.startsWith("menu ")) {
        for (const QString& slot : input.split(u' ').mid(1))
            QVERIFY(QMetaObject::invokeMethod(&edit, qPrintable(slot)));
    } else {
        edit.putText("select 2");
    }

    QVERIFY(edit.changeUnderWay() || input == "put");
    QTRY_VERIFY(!edit.changeUnderWay());
    QCOMPARE(edit.toPlainText(), atLast);
    QVERIFY(edit.viewport()->updatesEnabled());
}

// A long text put in by the program ends as setPlainText would: exactly the text, no undo history,
// the insertion point at the start; the window has turns meanwhile, and the field shows a busy cursor
// and its progress until the end.
void TestScriptEdit::textPutInGoesOverTurns_data() {
    QTest::addColumn<QString>("before"); // pasted first
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wrap");
    QTest::newRow("lines of 100 characters") << "typed" << linesOf(100, 20000) << int(kAtWords);
    QTest::newRow("lines of 200,000 characters") << "typed" << linesOf(200000, 5) << int(kAtTheEdge);
    QTest::newRow("short lines after a long one")
        << "typed" << QString(kLong + 1, u'x') + "\n" + shortLines(20000) << int(kAtTheEdge);
    QTest::newRow("short text over a long one") << linesOf(100, 20000) << "select 1" << int(kAtWords);
    QTest::newRow("short lines over a long line") << linesOf(200000, 1) << shortLines(20000) << int(kAtWords);
}

void TestScriptEdit::textPutInGoesOverTurns() {
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(int, wrap);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    QVERIFY(paste(edit, before));
    Progress progress(edit);

    edit.putText(text);
    QVERIFY(edit.changeUnderWay());
    QCOMPARE(edit.viewport()->cursor().shape(), Qt::BusyCursor);
    QTRY_VERIFY(!edit.changeUnderWay());

    QVERIFY(progress.turnsDuring > 0);
    QVERIFY(progress.isWhole());
    QCOMPARE(edit.toPlainText(), text);
    QCOMPARE(edit.textCursor().position(), 0);
    QVERIFY(!edit.document()->isUndoAvailable());
    QCOMPARE(edit.viewport()->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(edit.viewport()->updatesEnabled());
    QTRY_COMPARE(int(edit.wordWrapMode()), wrap);
}

// Select All, then a key that takes out the selection or types over it: the text goes over turns, one
// undo brings it back whole.
void TestScriptEdit::longSelectionGoesOverTurns_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("result");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << QString();
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << QString();
    QTest::newRow("a letter typed over it") << int(Qt::Key_Q) << int(Qt::NoModifier) << QString("q");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << QString("\n");
    QTest::newRow("Cut") << int(Qt::Key_X) << int(Qt::ControlModifier) << QString();
}

void TestScriptEdit::longSelectionGoesOverTurns() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, result);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    const QString text = linesOf(100, 20000);
    QVERIFY(paste(edit, text));
    edit.selectAll();
    Progress progress(edit);

    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(edit.changeUnderWay());
    QTRY_VERIFY(!edit.changeUnderWay());

    QVERIFY(progress.turnsDuring > 0);
    QVERIFY(progress.isWhole());
    QCOMPARE(edit.toPlainText(), result);
    QCOMPARE(edit.textCursor().position(), result.size());
    if (modifiers == Qt::ControlModifier)
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    edit.undo();
    QCOMPARE(edit.toPlainText(), text);
}

// The scroll bar, as the text, shows a change over turns once it is done: its range grows or shrinks at
// every turn, and each repaint would wait for the display.
void TestScriptEdit::scrollBarShowsTheChangeAtItsEnd_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("change");
    QTest::newRow("paste into an empty field") << QString() << "paste";
    QTest::newRow("text put in over a shorter one") << shortLines(100) << "put";
    QTest::newRow("the second half of a text deleted") << linesOf(100, 40000) << "delete";
}

void TestScriptEdit::scrollBarShowsTheChangeAtItsEnd() {
    QFETCH(QString, before);
    QFETCH(QString, change);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.setPlainText(before);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QCoreApplication::processEvents();
    Delivery paint(edit);
    paint.watch(edit.verticalScrollBar(), QEvent::Paint);

    const QString text = linesOf(100, 20000);
    if (change == "paste") {
        QGuiApplication::clipboard()->setText(text);
        edit.paste();
    } else if (change == "put") {
        edit.putText(text);
    } else {
        select(edit, int(before.size() / 2), int(before.size() - before.size() / 2));
        QTest::keyClick(&edit, Qt::Key_Delete);
    }
    QVERIFY(edit.changeUnderWay());
    QTRY_VERIFY(!edit.changeUnderWay());

    QTRY_VERIFY(paint.delivered);
    QVERIFY(!paint.duringTheChange);
    QVERIFY(edit.verticalScrollBar()->updatesEnabled());
    QVERIFY(edit.horizontalScrollBar()->updatesEnabled());
}

// Copy gives the selection as plain text, line ends as "\n", whether it is a little of the text or
// most of it.
void TestScriptEdit::copyGivesTheSelectedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("copied");
    const QString lines = shortLines(3);
    QTest::newRow("a word") << lines << 7 << 1 << "0";
    QTest::newRow("across lines") << lines << 7 << 20 << "0 from t\nselect 1 fr";
    QTest::newRow("all of it") << lines << 0 << int(lines.size()) << lines;
    QTest::newRow("most of it, but its ends")
        << lines << 1 << int(lines.size()) - 2 << lines.mid(1, lines.size() - 2);
    QTest::newRow("no-break space") << QString("a\u00a0b") << 0 << 3 << "a b";
}

void TestScriptEdit::copyGivesTheSelectedText() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, copied);
    ScriptEdit edit;
    edit.setPlainText(text);
    select(edit, start, length);
    edit.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

// The framework's right-click menu would act on a text still going in at once, past the edits that
// wait: the field offers none, and the window that holds it pops up the program's Edit menu.
void TestScriptEdit::rightClickShowsNoMenuOfItsOwn() {
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QWidget* viewport = edit.viewport();
    const QPoint at(20, 20);
    QContextMenuEvent asked(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &asked);
    QWidget* popup = QApplication::activePopupWidget();
    if (popup)
        popup->close();
    QCOMPARE(popup, nullptr);
}

// What the program does in the order of the user's edits (a Write of the field's text) sees the edits
// made before it and none made after it, whatever change they waited for: a paste, or a text still on
// its way to the field. A text put in by the user's choice meanwhile calls off what waited, and the
// text on its way.
// "actions": "key X" types X, "read" notes the text in order, "put X" puts X in as the user's choice.
void TestScriptEdit::actionsKeepTheOrderOfTheEdits_data() {
    QTest::addColumn<QString>("change"); // "paste", "expected", "nothing came", "none"
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("read"); // "-" when nothing was read
    QTest::addColumn<QString>("atLast");
    const QString before = "select 1\n";
    const QString script = shortLines(10000);
    QTest::newRow("paste: key, read, key") << "paste" << QStringList{"key a", "read", "key b"}
                                           << before + script + "a" << before + script + "ab";
    QTest::newRow("paste: read, then a text put in") << "paste" << QStringList{"read", "put x"} << "-"
                                                     << "x";
    QTest::newRow("expected: read, key")
        << "expected" << QStringList{"read", "key a"} << script << "a" + script;
    QTest::newRow("expected: key, read")
        << "expected" << QStringList{"key a", "read"} << "a" + script << "a" + script;
    QTest::newRow("nothing came: key, read")
        << "nothing came" << QStringList{"key a", "read"} << "a" + before << "a" + before;
    QTest::newRow("expected, then a text put in")
        << "expected" << QStringList{"key a", "put x", "key b"} << "-"
        << "bx";
    QTest::newRow("no change: read at once")
        << "none" << QStringList{"read", "key a"} << before << "a" + before;
}

void TestScriptEdit::actionsKeepTheOrderOfTheEdits() {
    QFETCH(QString, change);
    QFETCH(QStringList, actions);
    QFETCH(QString, read);
    QFETCH(QString, atLast);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    edit.setPlainText("select 1\n");
    const QString script = shortLines(10000);
    if (change == "paste") {
        edit.moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(script);
        edit.paste();
    } else if (change != "none") {
        edit.expectText();
    }
    QCOMPARE(edit.changeUnderWay(), change != "none");
    QString seen = "-";
    for (const QString& action : actions) {
        if (action == "read")
            edit.inOrder([&] { seen = edit.toPlainText(); });
        else if (action.startsWith("put "))
            edit.putText(action.mid(4));
        else
            QTest::keyClicks(&edit, action.mid(4));
    }
    if (change == "expected")
        edit.putExpected(script);
    else if (change == "nothing came")
        edit.putExpected(std::nullopt);
    QTRY_VERIFY(!edit.changeUnderWay());
    QCOMPARE(seen, read);
    QCOMPARE(edit.toPlainText(), atLast);
}

// While another program's clipboard text is on its way the field is busy with the paste: the user's
// keys and the Edit menu wait, and follow the text once it is in, which replaces the selection as
// one undo step; nothing come pastes nothing. A text put in meanwhile calls the paste off with what
// waited, and its text, coming late, is dropped.
// "actions": "ctrl+v", "ctrl+z", "key X" types X, "menu paste", "give X" (the clipboard's text; "-":
// nothing came; "long": a text that goes in over turns), "put X", "wait" for the change's end.
void TestScriptEdit::pasteWaitsForTheClipboardsText_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("atLast");
    QTest::addColumn<int>("reads");
    const QString before = "select 1\n";
    const QString script = shortLines(10000);
    QTest::newRow("the paste key, a key typed")
        << QStringList{"ctrl+v", "key a", "give xy"} << before + "xya" << 1;
    QTest::newRow("the Edit menu's Paste, a key typed")
        << QStringList{"menu paste", "key a", "give xy"} << before + "xya" << 1;
    QTest::newRow("nothing came: the key replaces the selection")
        << QStringList{"ctrl+v", "key a", "give -"} << before + "a" << 1;
    QTest::newRow("a long text, a key typed")
        << QStringList{"ctrl+v", "key a", "give long"} << before + script + "a" << 1;
    QTest::newRow("a long text undone in one step")
        << QStringList{"ctrl+v", "give long", "wait", "ctrl+z"} << before + "select 2" << 1;
    QTest::newRow("a second paste reads again after the first")
        << QStringList{"ctrl+v", "ctrl+v", "key a", "give x", "give y"} << before + "xya" << 2;
    QTest::newRow("a text put in calls it off")
        << QStringList{"ctrl+v", "key a", "put select 3", "key b", "give late"} << "bselect 3" << 1;
}

void TestScriptEdit::pasteWaitsForTheClipboardsText() {
    QFETCH(QStringList, actions);
    QFETCH(QString, atLast);
    QFETCH(int, reads);
    LaterClipboard edit;
    edit.resize(400, 200);
    edit.show();
    edit.setPlainText("select 1\nselect 2");
    select(edit, 9, 8);
    for (const QString& action : actions) {
        const QString text = action.section(u' ', 1);
        if (action == "ctrl+v") {
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else if (action == "ctrl+z") {
            QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
        } else if (action == "menu paste") {
            QVERIFY(QMetaObject::invokeMethod(&edit, "paste"));
        } else if (action.startsWith("key ")) {
            QTest::keyClicks(&edit, text);
        } else if (action.startsWith("put ")) {
            edit.putText(text);
        } else if (action == "wait") {
            QTRY_VERIFY(!edit.changeUnderWay());
        } else if (action.startsWith("give ")) {
            edit.takeClipboardText(text == "-"      ? std::nullopt
                                   : text == "long" ? std::optional(shortLines(10000))
                                                    : std::optional(text));
        }
        if (action == "ctrl+v" || action == "menu paste") {
            QVERIFY(edit.changeUnderWay());
            QCOMPARE(edit.changeNote(0), QString("Pasting ... 0 %"));
            QCOMPARE(edit.viewport()->cursor().shape(), Qt::BusyCursor);
        }
    }
    QTRY_VERIFY(!edit.changeUnderWay());
    QCOMPARE(edit.toPlainText(), atLast);
    QCOMPARE(edit.reads, reads);
    QVERIFY(edit.viewport()->cursor().shape() != Qt::BusyCursor);
}

// A text taken out is the text as written: every line end as "\n", whatever the document made of it,
// every other character as it stands; the field is emptied after it, without undo history. A long
// text is read over turns, the field busy meanwhile.
void TestScriptEdit::takenTextIsTheTextAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("taken");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("lines, tabs and blanks") << "SELECT a,\n\tb\nFROM t;  \n\n"
                                            << "SELECT a,\n\tb\nFROM t;  \n\n";
    QTest::newRow("line ends of other systems") << "a\r\nb\rc"
                                                << "a\nb\nc";
    QTest::newRow("line and paragraph separators")
        << QString("a%1b%2c").arg(QChar(QChar::LineSeparator)).arg(QChar(QChar::ParagraphSeparator))
        << "a\nb\nc";
    QTest::newRow("no-break space and a letter beyond the basic plane")
        << QString("'%1' %2").arg(QChar(QChar::Nbsp)).arg(QString::fromUcs4(U"\U0001F600"))
        << QString("'%1' %2").arg(QChar(QChar::Nbsp)).arg(QString::fromUcs4(U"\U0001F600"));
    const QString lines = linesOf(100, 20000);
    QTest::newRow("lines of 100 characters, over turns") << lines << lines;
    const QString separated = QString(lines).replace(50000, 1, QChar(QChar::LineSeparator));
    QTest::newRow("a line separator among them, over turns")
        << separated << QString(lines).replace(50000, 1, "\n");
    QTest::newRow("one line of 200,000 characters, over turns") << linesOf(200000, 1) << linesOf(200000, 1);
}

void TestScriptEdit::takenTextIsTheTextAsWritten() {
    QFETCH(QString, text);
    QFETCH(QString, taken);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    edit.putText(text);
    QTRY_VERIFY(!edit.changeUnderWay());
    Progress progress(edit);
    std::optional<QString> got;

    edit.takeText([&got](const QString& read) { got = read; });
    const bool overTurns = text.size() >= ScriptEdit::kPasteInTurns;
    QCOMPARE(edit.changeUnderWay() && edit.changeKind() == ScriptEdit::Change::Take, overTurns);
    QCOMPARE(got.has_value(), !overTurns);
    if (overTurns) {
        QCOMPARE(edit.viewport()->cursor().shape(), Qt::BusyCursor);
        QCOMPARE(edit.changeNote(40), QString("Writing ... 40 %"));
    }
    QTRY_VERIFY(!edit.changeUnderWay());

    QVERIFY(got.has_value());
    QCOMPARE(got->size(), taken.size());
    QCOMPARE(*got, taken);
    QCOMPARE(edit.toPlainText(), QString());
    QVERIFY(!edit.document()->isUndoAvailable());
    QVERIFY(!overTurns || progress.turnsDuring > 0);
    QVERIFY(std::is_sorted(progress.percents.begin(), progress.percents.begin() + (overTurns ? 2 : 0)));
}

// While a long text is taken out, the user's edits wait for the emptied field, and so does a text put
// in or expected by the user's choice, which calls off the edits before it; an action that cannot
// wait has the rest read at once (takeNow), and so does the field's end. The text taken is always the
// whole text, as it was when the take began.
// "actions": "key X" types X, "Backspace", "paste" (the Edit menu's Paste of "pasted"), "undo",
// "put X" puts X in, "expect X" expects X and then has it come, "now" reads the rest at once, "end"
// destroys the field.
void TestScriptEdit::whatComesDuringATakeFollowsIt_data() {
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("atLast");
    QTest::newRow("keys") << QStringList{"key ab", "key c"} << "abc";
    QTest::newRow("keys and Backspace") << QStringList{"key abc", "Backspace"} << "ab";
    QTest::newRow("the Edit menu's Paste") << QStringList{"paste", "key x"} << "pastedx";
    QTest::newRow("keys and the Edit menu's Undo") << QStringList{"key ab", "undo"} << "";
    QTest::newRow("a key, then a text put in, then a key")
        << QStringList{"key a", "put new", "key b"} << "bnew";
    QTest::newRow("a key, then a text expected") << QStringList{"key a", "expect new"} << "new";
    QTest::newRow("a text expected, then a key") << QStringList{"expect new", "key b"} << "bnew";
    QTest::newRow("a key, then the rest at once") << QStringList{"key a", "now"} << "a";
    QTest::newRow("the field's end") << QStringList{"key a", "end"} << "";
}

void TestScriptEdit::whatComesDuringATakeFollowsIt() {
    QFETCH(QStringList, actions);
    QFETCH(QString, atLast);
    auto edit = std::make_unique<ScriptEdit>();
    edit->resize(400, 200);
    edit->show();
    const QString text = linesOf(100, 20000);
    edit->putText(text);
    QTRY_VERIFY(!edit->changeUnderWay());
    edit->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText("pasted");
    std::optional<QString> taken;

    edit->takeText([&taken](const QString& read) { taken = read; });
    for (const QString& action : actions) {
        // After a text put in, that text goes in.
        QVERIFY2(edit->changeUnderWay(), qPrintable(action));
        QCOMPARE(taken.has_value(), edit->changeKind() != ScriptEdit::Change::Take);
        if (action.startsWith("key "))
            QTest::keyClicks(edit.get(), action.mid(4));
        else if (action == "Backspace")
            QTest::keyClick(edit.get(), Qt::Key_Backspace);
        else if (action == "paste")
            edit->paste();
        else if (action == "undo")
            edit->undo();
        else if (action.startsWith("put "))
            edit->putText(action.mid(4));
        else if (action.startsWith("expect ")) {
            edit->expectText();
            edit->putExpected(action.mid(7));
        } else if (action == "now") {
            edit->takeNow();
            QVERIFY(taken);
        } else if (action == "end") {
            edit.reset();
        }
    }
    QVERIFY(!edit || QTest::qWaitFor([&] { return !edit->changeUnderWay(); }));
    QVERIFY(taken.has_value());
    QCOMPARE(*taken, text);
    if (edit)
        QCOMPARE(edit->toPlainText(), atLast);
}

VEMO_QT_TEST_MAIN(TestScriptEdit)
#include "tst_scriptedit.moc"
