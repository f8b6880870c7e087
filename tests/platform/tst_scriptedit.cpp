// The script field's wrapping: lines wrap at word boundaries, except while a line too long for that
// is in the text, when they wrap at the edge; the long line itself stays whole and in sight.
#include "TestMain.h"

#include "platform/ScriptEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextLayout>

using platform::ScriptEdit;

namespace {
constexpr int kLong = ScriptEdit::kLongLine;
constexpr auto kAtWords = QTextOption::WrapAtWordBoundaryOrAnywhere;
constexpr auto kAtTheEdge = QTextOption::WrapAnywhere;

void paste(ScriptEdit& edit, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    edit.paste();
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
        paste(edit, pasted);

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
    paste(edit, QString(2 * kLong, u'x'));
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
    paste(edit, line);

    QCOMPARE(edit.toPlainText(), line);
    const QTextBlock block = edit.document()->firstBlock();
    QVERIFY(block.layout()->lineCount() > 1000);
    for (int row = 0; row < block.layout()->lineCount(); ++row)
        QVERIFY(block.layout()->lineAt(row).naturalTextWidth() <= edit.viewport()->width());
}

VEMO_QT_TEST_MAIN(TestScriptEdit)
#include "tst_scriptedit.moc"
