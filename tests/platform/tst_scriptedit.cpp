// The script field's wrapping: lines wrap at word boundaries, except while a line too long for that
// is in the text, when they wrap at the edge; the long line itself stays whole and in sight.
// A long paste: it goes in over several turns of the event loop and ends as a paste in one go would,
// and whatever the user does before it is all in comes after it.
#include "TestMain.h"

#include "platform/ScriptEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using platform::ScriptEdit;

namespace {
constexpr int kLong = ScriptEdit::kLongLine;
constexpr auto kAtWords = QTextOption::WrapAtWordBoundaryOrAnywhere;
constexpr auto kAtTheEdge = QTextOption::WrapAnywhere;

// Pastes through the clipboard and waits until the paste is all in; false if it never is.
[[nodiscard]] bool paste(ScriptEdit& edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit.paste();
    return QTest::qWaitFor([&] { return !edit.pasteUnderWay(); });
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
    void inputDuringAPasteComesAfterIt_data();
    void inputDuringAPasteComesAfterIt();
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
        turnsBetweenPieces += edit.pasteUnderWay() && edit.document()->characterCount() != before;
    });
    beat.start();
    QGuiApplication::clipboard()->setText(pasted);
    edit.paste();
    QTRY_VERIFY(!edit.pasteUnderWay());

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

// What the user does right after the paste starts finds the whole paste in: a key goes after it,
// undo takes it back whole, a second paste follows it.
void TestScriptEdit::inputDuringAPasteComesAfterIt_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("now");    // the text right after the input
    QTest::addColumn<QString>("atLast"); // once everything is in
    const QString text = "select 1\n";
    const QString script = shortLines(10000);
    QTest::newRow("key typed") << "key" << text + script + "z" << text + script + "z";
    QTest::newRow("undo") << "undo" << text << text;
    QTest::newRow("second paste") << "paste" << text + script << text + script + script;
    QTest::newRow("click in the text") << "click" << text + script << text + script;
    QTest::newRow("focus leaves") << "focus" << text + script << text + script;
    QTest::newRow("field closed") << "close" << text + script << text + script;
}

void TestScriptEdit::inputDuringAPasteComesAfterIt() {
    QFETCH(QString, input);
    QFETCH(QString, now);
    QFETCH(QString, atLast);
    ScriptEdit edit;
    edit.resize(400, 200);
    edit.show();
    edit.setPlainText("select 1\n");
    edit.moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(shortLines(10000));
    edit.paste();
    QVERIFY(edit.pasteUnderWay());

    if (input == "key") {
        QTest::keyClick(&edit, Qt::Key_Z);
    } else if (input == "undo") {
        QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    } else if (input == "paste") {
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    } else if (input == "click") {
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    } else if (input == "focus") {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(&edit, &out);
    } else {
        edit.close();
    }

    QCOMPARE(edit.toPlainText(), now);
    QTRY_VERIFY(!edit.pasteUnderWay());
    QCOMPARE(edit.toPlainText(), atLast);
    QVERIFY(edit.viewport()->updatesEnabled());
}

VEMO_QT_TEST_MAIN(TestScriptEdit)
#include "tst_scriptedit.moc"
