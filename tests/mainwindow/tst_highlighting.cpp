// Keyword highlighting of the query editor: which occurrences are marked and how, the insertion
// point afterwards, the undo history and the pass's own text changes.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "mainwindow/mSyntaxControl.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {
const QColor kBlue(0, 0, 255);
const QStringList kSqlKeywords{"select", "FROM", "Where", "order by", "order", "by"};

// One character per character of the text, lines kept: '.' plain, 'c' coloured blue, 'b' bold,
// 'B' bold and blue, '?' any other format.
QString marksOf(const QTextEdit& editor) {
    QStringList lines;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        QString line(block.length() - 1, u'.');
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            const QTextCharFormat& format = range.format;
            const bool bold =
                format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() == QFont::Bold;
            const bool blue =
                format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground() == kBlue;
            const int known = (format.hasProperty(QTextFormat::FontWeight) ? 1 : 0) +
                              (format.hasProperty(QTextFormat::ForegroundBrush) ? 1 : 0);
            QChar mark = bold && blue ? u'B' : bold ? u'b' : blue ? u'c' : u'?';
            if (format.properties().size() != known || known != int(bold) + int(blue))
                mark = u'?';
            for (int i = range.start; i < range.start + range.length; ++i)
                line[i] = mark;
        }
        lines << line;
    }
    return lines.join(u'\n');
}

QString repeated(const QString& line, int times) {
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines << line;
    return lines.join(u'\n');
}

// The editor as the main window wires it: every change of the text runs a pass.
void connectHighlighting(QTextEdit& editor, bool caps = true, bool bold = false, bool colour = true) {
    QObject::connect(&editor, &QTextEdit::textChanged, &editor, [&editor, caps, bold, colour] {
        mSyntaxControl::ChangeText(&editor, caps, bold, colour, kBlue);
    });
}

// True when a pass would leave the text as it is.
bool isSettled(const QString& text, const QStringList& keywords) {
    QTextEdit editor;
    editor.setPlainText(text);
    mSyntaxControl::SETpKeywords(keywords);
    mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);
    return editor.toPlainText() == text;
}
} // namespace

class TestHighlighting : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void pass_data();
    void pass();
    void laterPassesFollowTheCheckBoxes();
    void keywordsFromTheShippedFile();
    void unreadableKeywordsFileQuits_data();
    void unreadableKeywordsFileQuits();
    void emptyKeywordsFileGivesOneEmptyKeyword();
    void insertionPoint_data();
    void insertionPoint();
    void typingUndoesOneEditAtATime();
    void undoThenRedo();
    void undoAfterCapsSwitchedOnKeepsRedo();
    void textSetByCodeLeavesNoUndoStep();
    void marksLeaveTheUndoHistoryAlone();
    void ownChangesStartNoPass();
    void longScriptIsFinishedOutOfSight();
    void longPasteIsOneUndoStep();
    void editDuringUnfinishedWork();
};

void TestHighlighting::init() {
    mSyntaxControl::SETpKeywords(kSqlKeywords);
}

void TestHighlighting::pass_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("flags"); // any of "caps", "bold", "colour"
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("marks");

    const QString all = "caps bold colour";
    const QString capsColour = "caps colour";
    const QStringList sql = kSqlKeywords;

    QTest::newRow("statement") << "select a from t where x" << sql << capsColour << "SELECT a FROM t WHERE x"
                               << "cccccc...cccc...ccccc..";
    QTest::newRow("all three") << "select a" << sql << all << "SELECT a"
                               << "BBBBBB..";
    QTest::newRow("bold only") << "select a" << sql << "bold"
                               << "select a"
                               << "bbbbbb..";
    QTest::newRow("caps only") << "select a" << sql << "caps"
                               << "SELECT a"
                               << "........";
    QTest::newRow("colour keeps case") << "seLect a" << sql << "colour"
                                       << "seLect a"
                                       << "cccccc..";
    QTest::newRow("all off") << "select a" << sql << ""
                             << "select a"
                             << "........";
    QTest::newRow("any case") << "SeLeCt a" << sql << capsColour << "SELECT a"
                              << "cccccc..";

    // The last character is never searched: a keyword counts once something follows it.
    QTest::newRow("last word") << "select" << sql << capsColour << "select"
                               << "......";
    QTest::newRow("last word, space") << "select " << sql << capsColour << "SELECT "
                                      << "cccccc.";
    QTest::newRow("last line") << "select a\nfrom b\nwhere" << sql << capsColour << "SELECT a\nFROM b\nwhere"
                               << "cccccc..\ncccc..\n.....";
    QTest::newRow("line end follows") << "from\nx" << sql << capsColour << "FROM\nx"
                                      << "cccc\n.";
    QTest::newRow("empty text") << "" << sql << all << ""
                                << "";
    QTest::newRow("text of one character") << "a" << QStringList{"a"} << all << "a"
                                           << ".";

    // Word characters are "1" to "y": the digit 0, z, and everything above y end a word.
    QTest::newRow("part of a word") << "selected xselect select_ a1from from9 x" << sql << capsColour
                                    << "selected xselect select_ a1from from9 x"
                                    << ".......................................";
    QTest::newRow("0 and z end a word") << "from0 fromz x" << sql << capsColour << "FROM0 FROMz x"
                                        << "cccc..cccc...";
    QTest::newRow("= and _ before, ; after")
        << "=from _from from; x" << sql << capsColour << "=from _from from; x"
        << "...................";
    QTest::newRow("brackets and comma") << "(select)from,x" << sql << capsColour << "(SELECT)FROM,x"
                                        << ".cccccc.cccc..";
    QTest::newRow("keyword starts the text") << "from a from b" << sql << capsColour << "FROM a FROM b"
                                             << "cccc...cccc..";

    // Quotes of both kinds counted together from the start of the text.
    QTest::newRow("after one quote") << "x 'select a" << sql << capsColour << "x 'select a"
                                     << "...........";
    QTest::newRow("after two quotes") << "'a' select b" << sql << capsColour << "'a' SELECT b"
                                      << "....cccccc..";
    QTest::newRow("double quotes") << "\"select\" from x" << sql << capsColour << "\"select\" FROM x"
                                   << ".........cccc..";
    QTest::newRow("doubled quote") << "'it''s' select x" << sql << capsColour << "'it''s' SELECT x"
                                   << "........cccccc..";
    QTest::newRow("quote on an earlier line") << "'abc\nselect x" << sql << capsColour << "'abc\nselect x"
                                              << "....\n........";
    // The quote count takes a single quote closed by a double quote as closed; the text inside the
    // literal is coloured but never upper-cased, which would change the statement.
    QTest::newRow("quote closed by the other kind")
        << "x = 'a\" select b'" << sql << capsColour << "x = 'a\" select b'"
        << "........cccccc...";
    QTest::newRow("apostrophe in a comment")
        << "-- don't\nselect 'a from b' x" << sql << capsColour << "-- don't\nselect 'a from b' x"
        << "........\n..........cccc.....";
    QTest::newRow("keyword in a comment") << "-- select a\nx" << sql << capsColour << "-- SELECT a\nx"
                                          << "...cccccc..\n.";

    // Keyword lines are searched as they are: spaces belong to the keyword.
    QTest::newRow("keyword of two words")
        << "order  by x order by y" << sql << capsColour << "ORDER  BY x ORDER BY y"
        << "ccccc..cc...cccccccc..";
    QTest::newRow("leading space in a keyword")
        << "a, from b" << QStringList{" from"} << capsColour << "a, FROM b"
        << "..ccccc..";
    QTest::newRow("empty keyword list") << "select a" << QStringList{} << all << "select a"
                                        << "........";
    QTest::newRow("empty keyword") << "select  a" << QStringList{""} << all << "select  a"
                                   << ".........";
    QTest::newRow("empty line among keywords")
        << "select a" << QStringList{"", "select", ""} << capsColour << "SELECT a"
        << "cccccc..";
    // One keyword's occurrences never overlap, even when the earlier one is not marked.
    QTest::newRow("overlapping occurrences") << "ba a a x" << QStringList{"a a"} << capsColour << "ba a a x"
                                             << "........";
    QTest::newRow("first of overlapping occurrences")
        << "a a a x" << QStringList{"a a"} << capsColour << "A A a x"
        << "ccc....";

    QTest::newRow("accented letters end a word")
        << "sélect éfrom été where x" << sql << capsColour << "sélect éFROM été WHERE x"
        << "........cccc.....ccccc..";
    QTest::newRow("non-latin keyword") << "выбрать x" << QStringList{"ВЫБРАТЬ"} << capsColour << "ВЫБРАТЬ x"
                                       << "ccccccc..";
    QTest::newRow("upper case keeps the length")
        << "straße x" << QStringList{"straße"} << capsColour << "STRAßE x"
        << "cccccc..";
    QTest::newRow("surrogate pairs") << "😀from 𝐀 x" << sql << capsColour << "😀FROM 𝐀 x"
                                     << "..cccc.....";
}

void TestHighlighting::pass() {
    QFETCH(QString, text);
    QFETCH(QStringList, keywords);
    QFETCH(QString, flags);
    QFETCH(QString, result);
    QFETCH(QString, marks);
    mSyntaxControl::SETpKeywords(keywords);
    QTextEdit editor;
    editor.setPlainText(text);

    mSyntaxControl::ChangeText(&editor, flags.contains("caps"), flags.contains("bold"),
                               flags.contains("colour"), kBlue);

    QCOMPARE(editor.toPlainText(), result);
    QCOMPARE(marksOf(editor), marks);
}

void TestHighlighting::laterPassesFollowTheCheckBoxes() {
    QTextEdit editor;
    editor.setPlainText("select a\nfrom b where c");
    mSyntaxControl::ChangeText(&editor, true, true, true, kBlue);
    QCOMPARE(marksOf(editor), "BBBBBB..\nBBBB...BBBBB..");

    // Marks are worked out anew; the upper case of earlier passes stays.
    mSyntaxControl::ChangeText(&editor, false, false, false, kBlue);
    QCOMPARE(editor.toPlainText(), "SELECT a\nFROM b WHERE c");
    QCOMPARE(marksOf(editor), "........\n..............");

    editor.setPlainText("select a\nfrom b where c");
    mSyntaxControl::ChangeText(&editor, false, true, false, kBlue);
    QCOMPARE(editor.toPlainText(), "select a\nfrom b where c");
    QCOMPARE(marksOf(editor), "bbbbbb..\nbbbb...bbbbb..");
}

void TestHighlighting::keywordsFromTheShippedFile() {
    testsupport::Sandbox sandbox;
    mSyntaxControl::LoadKeywordsFromFile("Vemo_Keywords.r10");
    QTextEdit editor;
    editor.setPlainText("select count(*) from t where a is not null order by b;\n");
    mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);
    QCOMPARE(editor.toPlainText(), "SELECT COUNT(*) FROM t WHERE a IS NOT NULL ORDER BY b;\n");
}

void TestHighlighting::unreadableKeywordsFileQuits_data() {
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder of that name") << true;
}

void TestHighlighting::unreadableKeywordsFileQuits() {
    QFETCH(bool, asFolder);
    testsupport::Sandbox box(false);
    if (asFolder)
        QDir(box.programFolder()).mkdir("Vemo_Keywords.r10");
    App()->clearQuitRequest();
    mSyntaxControl::LoadKeywordsFromFile("Vemo_Keywords.r10");
    QCOMPARE(box.dialogs.entries.size(), 1);
    QCOMPARE(box.dialogs.entries.first().icon, platform::MessageIcon::Plain);
    QCOMPARE(box.dialogs.entries.first().text,
             QString("WARNING: \nAn Error Occurred Loading the Keywords File ..."));
    QVERIFY(App()->quitRequested());
    QCOMPARE(App()->quitCode(), 0);
    App()->clearQuitRequest();
}

void TestHighlighting::emptyKeywordsFileGivesOneEmptyKeyword() {
    testsupport::Sandbox box(false);
    QFile f(box.programFolder() + "/Vemo_Keywords.r10");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    mSyntaxControl::LoadKeywordsFromFile("Vemo_Keywords.r10");
    QVERIFY(box.dialogs.entries.isEmpty());
    QCOMPARE(mSyntaxControl::fKeywords(), QStringList{QString()});
}

void TestHighlighting::insertionPoint_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("after");
    QTest::newRow("at the end") << 15 << 15 << 15;
    QTest::newRow("inside an upper-cased keyword") << 3 << 3 << 3;
    QTest::newRow("selection forwards") << 2 << 11 << 2;
    QTest::newRow("selection backwards") << 11 << 2 << 2;
    QTest::newRow("all selected") << 0 << 15 << 0;
}

void TestHighlighting::insertionPoint() {
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, after);
    QTextEdit editor;
    editor.setPlainText("select a from b");
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);

    mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);

    QCOMPARE(editor.toPlainText(), "SELECT a FROM b");
    QVERIFY(!editor.textCursor().hasSelection());
    QCOMPARE(editor.textCursor().position(), after);
}

void TestHighlighting::typingUndoesOneEditAtATime() {
    QTextEdit editor;
    connectHighlighting(editor);
    QTest::keyClicks(&editor, "select a from b");
    QCOMPARE(editor.toPlainText(), "SELECT a FROM b");
    QCOMPARE(editor.textCursor().position(), 15);

    // Each step takes back typing together with the upper-casing it caused, so no step leaves a
    // keyword that the next pass would upper-case again.
    QStringList steps;
    while (editor.document()->isUndoAvailable() && steps.size() < 10) {
        editor.undo();
        steps << editor.toPlainText();
        QVERIFY2(isSettled(steps.last(), kSqlKeywords), qPrintable(steps.last()));
    }
    QCOMPARE(steps, (QStringList{"SELECT a FROM ", "SELECT ", ""}));
}

void TestHighlighting::undoThenRedo() {
    QTextEdit editor;
    connectHighlighting(editor);
    QTest::keyClicks(&editor, "x = 1;");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "select ");
    QCOMPARE(editor.toPlainText(), "x = 1;\nSELECT ");

    editor.undo();
    QCOMPARE(editor.toPlainText(), "x = 1;\n");
    QVERIFY(editor.document()->isRedoAvailable());
    editor.redo();
    QCOMPARE(editor.toPlainText(), "x = 1;\nSELECT ");
    QCOMPARE(marksOf(editor), "......\ncccccc.");
    editor.undo();
    editor.undo();
    QCOMPARE(editor.toPlainText(), "x = 1;");
    editor.redo();
    editor.redo();
    QCOMPARE(editor.toPlainText(), "x = 1;\nSELECT ");
}

// Caps switched on after the typing: undo goes back to the text as it was typed and keeps the redo
// history; the step redone last is upper-cased with it, as a new edit would be.
void TestHighlighting::undoAfterCapsSwitchedOnKeepsRedo() {
    QTextEdit editor;
    bool caps = false;
    QObject::connect(&editor, &QTextEdit::textChanged, &editor,
                     [&] { mSyntaxControl::ChangeText(&editor, caps, false, true, kBlue); });
    QTest::keyClicks(&editor, "select a");
    QTest::keyClick(&editor, Qt::Key_Return);
    QTest::keyClicks(&editor, "from b");
    caps = true;

    editor.undo();
    QCOMPARE(editor.toPlainText(), "select a\n");
    QVERIFY(editor.document()->isRedoAvailable());
    editor.redo();
    QCOMPARE(editor.toPlainText(), "SELECT a\nFROM b");
    editor.undo();
    QCOMPARE(editor.toPlainText(), "select a\n");
    QVERIFY(editor.document()->isRedoAvailable());
}

void TestHighlighting::textSetByCodeLeavesNoUndoStep() {
    QTextEdit editor;
    connectHighlighting(editor);
    editor.setPlainText("select a from b");
    QCOMPARE(editor.toPlainText(), "SELECT a FROM b");
    QVERIFY(!editor.document()->isUndoAvailable());
    editor.moveCursor(QTextCursor::End);

    // Pasted text is one user edit, its upper-casing included.
    editor.insertPlainText(" where c ");
    QCOMPARE(editor.toPlainText(), "SELECT a FROM b WHERE c ");
    editor.undo();
    QCOMPARE(editor.toPlainText(), "SELECT a FROM b");
    QVERIFY(!editor.document()->isUndoAvailable());
}

void TestHighlighting::marksLeaveTheUndoHistoryAlone() {
    QTextEdit marked;
    QTextEdit plain;
    connectHighlighting(marked, false, true, true);
    for (QTextEdit* editor : {&marked, &plain}) {
        QTest::keyClicks(editor, "select a");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "from b where 'c' order by d;");
    }
    QVERIFY(marksOf(marked).contains(u'B'));
    QCOMPARE(marked.document()->availableUndoSteps(), plain.document()->availableUndoSteps());
}

void TestHighlighting::ownChangesStartNoPass() {
    QTextEdit editor;
    int depth = 0;
    int nestedCalls = 0;
    QObject::connect(&editor, &QTextEdit::textChanged, &editor, [&] {
        if (depth > 0) {
            // Raised by the running pass's upper-casing: a pass asked for now must change nothing.
            ++nestedCalls;
            const QString text = editor.toPlainText();
            const QString marks = marksOf(editor);
            const int position = editor.textCursor().position();
            mSyntaxControl::ChangeText(&editor, false, true, true, Qt::red);
            QCOMPARE(editor.toPlainText(), text);
            QCOMPARE(marksOf(editor), marks);
            QCOMPARE(editor.textCursor().position(), position);
            return;
        }
        ++depth;
        mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);
        --depth;
    });
    QTest::keyClicks(&editor, "select a from b");
    QVERIFY(nestedCalls > 0);
    QCOMPARE(editor.toPlainText(), "SELECT a FROM b");
    QCOMPARE(marksOf(editor), "cccccc...cccc..");
}

// A long script: the lines in sight are done by the pass, the others on the next turns of the event
// loop, to the same result.
void TestHighlighting::longScriptIsFinishedOutOfSight() {
    QTextEdit editor;
    editor.resize(400, 200);
    editor.setPlainText(repeated("select a from b", 3000) + "\n");
    mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);

    const QString line = "cccccc...cccc..";
    QCOMPARE(marksOf(editor).section(u'\n', 0, 0), line);
    QVERIFY(editor.toPlainText().startsWith("SELECT a FROM b\n"));
    QTRY_COMPARE(editor.toPlainText(), repeated("SELECT a FROM b", 3000) + "\n");
    QTRY_COMPARE(marksOf(editor), repeated(line, 3000) + "\n");
    QVERIFY(!editor.document()->isUndoAvailable());
}

void TestHighlighting::longPasteIsOneUndoStep() {
    QTextEdit editor;
    editor.resize(400, 200);
    connectHighlighting(editor);
    QTest::keyClicks(&editor, "x;");
    editor.insertPlainText("\n" + repeated("select a from b", 2000) + "\n");
    QTRY_COMPARE(editor.toPlainText(), "x;\n" + repeated("SELECT a FROM b", 2000) + "\n");

    editor.undo();
    QCOMPARE(editor.toPlainText(), "x;");
    editor.redo();
    QTRY_COMPARE(editor.toPlainText(), "x;\n" + repeated("SELECT a FROM b", 2000) + "\n");
}

// Typing while lines out of sight are still to be done: the unfinished work is dropped and the pass
// of the new text does it all again.
void TestHighlighting::editDuringUnfinishedWork() {
    QTextEdit editor;
    editor.resize(400, 200);
    connectHighlighting(editor);
    editor.setPlainText(repeated("select a from b", 2000) + "\n");
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClicks(&editor, "'");
    QTRY_COMPARE(marksOf(editor), "." + repeated("...............", 2000) + "\n");
    QTest::keyClick(&editor, Qt::Key_Backspace);
    QTRY_COMPARE(marksOf(editor), repeated("cccccc...cccc..", 2000) + "\n");
    QCOMPARE(editor.toPlainText(), repeated("SELECT a FROM b", 2000) + "\n");
}

VEMO_TEST_MAIN(TestHighlighting)
#include "tst_highlighting.moc"
