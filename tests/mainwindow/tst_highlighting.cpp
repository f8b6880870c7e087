// Keyword highlighting of the query editor: which occurrences are marked and how, the insertion
// point afterwards, the undo history and the pass's own text changes.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/mSyntaxControl_Scan.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {
namespace scan = mSyntaxControl::scan;
const QColor kBlue(0, 0, 255);
const QStringList kSqlKeywords{"select", "FROM", "Where", "order by", "order", "by"};

// One character per character of the text, lines kept: '.' plain, 'c' coloured blue, 'b' bold,
// 'B' bold and blue, '?' any other format.
QString marksOf(const QPlainTextEdit& editor) {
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
void connectHighlighting(QPlainTextEdit& editor, bool caps = true, bool bold = false, bool colour = true) {
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor, [&editor, caps, bold, colour] {
        mSyntaxControl::ChangeText(&editor, caps, bold, colour, kBlue);
    });
}

// One character per character of the text, lines kept: '.' in the editor's own font, 's' in a size of
// its own, 'f' in a font family of its own, 'b' in both.
QString fontsOf(const QPlainTextEdit& editor) {
    QStringList lines;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next()) {
        QString line;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const bool size = format.hasProperty(QTextFormat::FontPointSize);
            const bool family = format.hasProperty(QTextFormat::FontFamilies);
            line += QString(it.fragment().length(), size && family ? u'b'
                                                    : size         ? u's'
                                                    : family       ? u'f'
                                                                   : u'.');
        }
        lines << line;
    }
    return lines.join(u'\n');
}

// An editor as tall as the text needs, so that one pass does all its lines: the reference for what
// passes over a series of edits must end with.
QString freshPassOf(const QString& text) {
    QPlainTextEdit editor;
    editor.setAttribute(Qt::WA_DontShowOnScreen);
    editor.resize(400, (text.count(u'\n') + 10) * editor.fontMetrics().lineSpacing());
    editor.show(); // gives the view its height
    editor.setPlainText(text);
    mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);
    return editor.toPlainText() + "\n" + marksOf(editor);
}

// True when a pass would leave the text as it is.
bool isSettled(const QString& text, const QStringList& keywords) {
    QPlainTextEdit editor;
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
    void keywordsFileLines_data();
    void keywordsFileLines();
    void hostileKeywordsFiles_data();
    void hostileKeywordsFiles();
    void insertionPoint_data();
    void insertionPoint();
    void typingUndoesOneEditAtATime();
    void undoThenRedo();
    void undoAndRedoPlaceTheCaret_data();
    void undoAndRedoPlaceTheCaret();
    void undoAfterCapsSwitchedOnKeepsRedo_data();
    void undoAfterCapsSwitchedOnKeepsRedo();
    void formatChangeIsKept_data();
    void formatChangeIsKept();
    void editsEndAsAFreshPass_data();
    void editsEndAsAFreshPass();
    void textSetByCodeLeavesNoUndoStep();
    void marksLeaveTheUndoHistoryAlone();
    void ownChangesStartNoPass();
    void longScriptIsFinishedOutOfSight();
    void longPasteIsOneUndoStep();
    void editDuringUnfinishedWork();
    void formatChangeDuringUnfinishedWork();
    void typingAfterAnEditOfLines_data();
    void typingAfterAnEditOfLines();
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

    // Upper-casing leaves comments of both kinds, string literals and quoted names as written; the
    // colour follows the quote count alone.
    QTest::newRow("keyword in a comment") << "-- select a\nx" << sql << capsColour << "-- select a\nx"
                                          << "...cccccc..\n.";
    QTest::newRow("comment after code")
        << "select a -- from b\nfrom c" << sql << capsColour << "SELECT a -- from b\nFROM c"
        << "cccccc......cccc..\ncccc..";
    QTest::newRow("block comment") << "/* select from */ select x" << sql << capsColour
                                   << "/* select from */ SELECT x"
                                   << "...cccccc.cccc....cccccc..";
    QTest::newRow("block comment over lines")
        << "/* see\nhttps://example.com/select/from\n*/ select x" << sql << capsColour
        << "/* see\nhttps://example.com/select/from\n*/ SELECT x"
        << "......\n....................cccccc.cccc\n...cccccc..";
    QTest::newRow("comment marks inside literals")
        << "select '--', '/*' from t" << sql << capsColour << "SELECT '--', '/*' FROM t"
        << "cccccc............cccc..";
    QTest::newRow("literal over lines")
        << "select 'a\nfrom' from t" << sql << capsColour << "SELECT 'a\nfrom' FROM t"
        << "cccccc...\n......cccc..";
    QTest::newRow("bracketed name") << "select [a from b] from t" << sql << capsColour
                                    << "SELECT [a from b] FROM t"
                                    << "cccccc....cccc....cccc..";
    QTest::newRow("name in backticks")
        << "select `a from b` from t" << sql << capsColour << "SELECT `a from b` FROM t"
        << "cccccc....cccc....cccc..";
    QTest::newRow("apostrophe in a block comment")
        << "/* don't */ select 'a' from b" << sql << capsColour << "/* don't */ select 'a' from b"
        << ".............................";
    QTest::newRow("web address in a block comment")
        << "/* see http://x.org/from/where */ select a" << sql << capsColour
        << "/* see http://x.org/from/where */ SELECT a"
        << "....................cccc.ccccc....cccccc..";
    QTest::newRow("block comment over lines, keyword after")
        << "/* from\nwhere */ from x" << sql << capsColour << "/* from\nwhere */ FROM x"
        << "...cccc\nccccc....cccc..";
    QTest::newRow("keyword right after a comment") << "/*a*/select x" << sql << capsColour << "/*a*/SELECT x"
                                                   << ".....cccccc..";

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
    QTest::newRow("overlapping occurrences, line by line")
        << "ba a a x\na a a x" << QStringList{"a a"} << capsColour << "ba a a x\nA A a x"
        << "........\nccc....";
    QTest::newRow("overlapping occurrences, every other one counts")
        << "a a a a a x" << QStringList{"a a"} << capsColour << "A A A A a x"
        << "ccc.ccc....";
    QTest::newRow("overlapping occurrences, the first within a word")
        << "ba a a a x" << QStringList{"a a"} << capsColour << "ba a A A x"
        << ".....ccc..";
    // "z" ends a word, so every place of "zzzzz" starts and ends one.
    QTest::newRow("overlapping occurrences at every place")
        << "zzzzz x" << QStringList{"zz"} << capsColour << "ZZZZz x"
        << "cccc...";
    QTest::newRow("keyword within a longer one")
        << "a b c x" << QStringList{"a b c", "b"} << capsColour << "A B C x"
        << "ccccc..";
    QStringList many = kSqlKeywords;
    for (int i = 0; i < 50000; ++i)
        many << QString("name_%1").arg(i) << QString("NAME_%1").arg(i);
    QTest::newRow("many keywords, each twice")
        << "select name_49999 from name_51234 where name_0 x" << many << capsColour
        << "SELECT NAME_49999 FROM name_51234 WHERE NAME_0 x"
        << "cccccc.cccccccccc.cccc............ccccc.cccccc..";
    QTest::newRow("keyword listed twice, in two cases")
        << "select a from b" << QStringList{"SELECT", "from", "select", "FROM"} << capsColour
        << "SELECT a FROM b"
        << "cccccc...cccc..";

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
    QPlainTextEdit editor;
    editor.setPlainText(text);

    mSyntaxControl::ChangeText(&editor, flags.contains("caps"), flags.contains("bold"),
                               flags.contains("colour"), kBlue);

    QCOMPARE(editor.toPlainText(), result);
    QCOMPARE(marksOf(editor), marks);
}

void TestHighlighting::laterPassesFollowTheCheckBoxes() {
    QPlainTextEdit editor;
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
    QPlainTextEdit editor;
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
    QCOMPARE(App()->quitCode(), 1);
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

// Each line of the file is a keyword as it stands, without its line end.
void TestHighlighting::keywordsFileLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("keywords");
    QTest::newRow("no line end at the end") << QByteArray("select\nfrom") << QStringList{"select", "from"};
    QTest::newRow("line end at the end") << QByteArray("select\nfrom\n") << QStringList{"select", "from"};
    QTest::newRow("empty lines and spaces")
        << QByteArray("\n order by \n\n") << QStringList{"", " order by ", ""};
    QTest::newRow("a line end alone") << QByteArray("\n") << QStringList{""};
    QTest::newRow("line ends of two characters")
        << QByteArray("select\r\nfrom\r\n") << QStringList{"select", "from"};
    QTest::newRow("UTF-8") << QByteArray("größe\n丁") << QStringList{"größe", "丁"};
    QTest::newRow("UTF-8 with a byte order mark")
        << QByteArray("\xef\xbb\xbfselect\nfrom") << QStringList{"select", "from"};
    QTest::newRow("UTF-16 with a byte order mark")
        << QByteArray("\xff\xfes\0\n\0\x01\x4e", 8) << QStringList{"s", "丁"};
    // The file is read a megabyte at a time: a line and a character may span two reads.
    const QByteArray filler((1 << 20) - 1, 'x');
    QTest::newRow("a character across two reads")
        << filler + "\xc3\xb6\nfrom" << QStringList{filler + "ö", "from"};
    const QByteArray longLine(3 << 20, 'y');
    QTest::newRow("a line of three reads")
        << "select\n" + longLine + "\nfrom" << QStringList{"select", longLine, "from"};
}

void TestHighlighting::keywordsFileLines() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, keywords);
    testsupport::Sandbox box(false);
    QFile keywordsFile(box.programFolder() + "/Vemo_Keywords.r10");
    QVERIFY(keywordsFile.open(QIODevice::WriteOnly));
    QCOMPARE(keywordsFile.write(file), file.size());
    keywordsFile.close();
    mSyntaxControl::LoadKeywordsFromFile("Vemo_Keywords.r10");
    QVERIFY(box.dialogs.entries.isEmpty());
    QCOMPARE(mSyntaxControl::fKeywords(), keywords);
}

// A keywords file of any content: lines longer than a keyword can be are no keywords, and the
// highlighter's tables grow with the characters of the keywords it keeps, not with the longest line
// or the number of first characters.
void TestHighlighting::hostileKeywordsFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<qsizetype>("keptCharacters");

    const QString longest = "s" + QString(scan::kLongestKeyword - 1, u'q');
    const QString tooLong = "f" + QString(scan::kLongestKeyword, u'q');
    QTest::newRow("a line one character too long")
        << QByteArray("select\n" + longest.toUtf8() + "\n" + tooLong.toUtf8() + "\n")
        << QString("select %1 %2 x").arg(longest, tooLong)
        << QString("SELECT %1 %2 x").arg(longest.toUpper(), tooLong) << qsizetype(6 + longest.size());

    // After a line of 20,000 letters, 2,000 lines, each starting with a CJK character of its own.
    QByteArray manyStarts = "from\n" + QByteArray(20000, 'x') + "\n";
    QString text = "select";
    QString result = "select";
    for (char16_t i = 0; i < 2000; ++i) {
        const QString keyword = QChar(char16_t(0x4E00 + i)) + QString("abc");
        manyStarts += keyword.toUtf8() + "\n";
        if (i % 500 == 0) {
            text += " " + keyword;
            result += " " + keyword.toUpper();
        }
    }
    QTest::newRow("many first characters")
        << manyStarts << text + " from x" << result + " FROM x" << qsizetype(4 + 2000 * 4);

    QTest::newRow("empty") << QByteArray() << "select x"
                           << "select x" << qsizetype(0);
}

void TestHighlighting::hostileKeywordsFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(qsizetype, keptCharacters);
    testsupport::Sandbox box(false);
    QFile keywords(box.programFolder() + "/Vemo_Keywords.r10");
    QVERIFY(keywords.open(QIODevice::WriteOnly));
    QCOMPARE(keywords.write(file), file.size());
    keywords.close();
    mSyntaxControl::LoadKeywordsFromFile("Vemo_Keywords.r10");
    QVERIFY(box.dialogs.entries.isEmpty());

    QPlainTextEdit editor;
    editor.setPlainText(text);
    mSyntaxControl::ChangeText(&editor, true, false, true, kBlue);
    QCOMPARE(editor.toPlainText(), result);

    // The tables as the highlighter builds them, with the text searched.
    scan::KeywordIndex index;
    index.rebuild(mSyntaxControl::fKeywords());
    std::vector<scan::Hits> hits;
    index.findHits(text, false, hits);
    constexpr size_t kBytesPerCharacter = 64;
    constexpr size_t kFixedBytes = 64 * 1024; // the table of ASCII first characters, the line's copy
    QCOMPARE_LE(index.footprint(), kFixedBytes + kBytesPerCharacter * size_t(keptCharacters));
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
    QPlainTextEdit editor;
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
    QPlainTextEdit editor;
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
    QPlainTextEdit editor;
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

// Undo and redo leave the insertion point where they would without the highlighting: at the start of
// the text taken back, at the end of the text made again, whatever the upper-casing joined to the step.
void TestHighlighting::undoAndRedoPlaceTheCaret_data() {
    QTest::addColumn<QStringList>("parts"); // typed one after the other; "\n" is Return
    QTest::addColumn<int>("capsFrom");      // Caps is switched on before this part
    QTest::addColumn<QString>("undone");
    QTest::addColumn<int>("undoneAt");
    QTest::addColumn<QString>("redone");
    QTest::addColumn<int>("redoneAt");
    QTest::newRow("typed line") << QStringList{"abc def", "\n", "ghi select "} << 0 << "abc def\n"
                                << 8 << "abc def\nghi SELECT " << 19;
    QTest::newRow("Return after a keyword")
        << QStringList{"select a from", "\n"} << 0 << "SELECT a from" << 13 << "SELECT a FROM\n"
        << 14;
    QTest::newRow("Caps switched on, then a character typed")
        << QStringList{"select a", "\n", "from b", " "} << 3 << "select a\n"
        << 9 << "SELECT a\nFROM b " << 16;
}

void TestHighlighting::undoAndRedoPlaceTheCaret() {
    QFETCH(QStringList, parts);
    QFETCH(int, capsFrom);
    QFETCH(QString, undone);
    QFETCH(int, undoneAt);
    QFETCH(QString, redone);
    QFETCH(int, redoneAt);
    QPlainTextEdit editor;
    bool caps = false;
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor,
                     [&] { mSyntaxControl::ChangeText(&editor, caps, false, true, kBlue); });
    for (int i = 0; i < parts.size(); ++i) {
        caps = i >= capsFrom;
        if (parts[i] == "\n")
            QTest::keyClick(&editor, Qt::Key_Return);
        else
            QTest::keyClicks(&editor, parts[i]);
    }
    QCOMPARE(editor.toPlainText(), redone);

    for (int round = 0; round < 2; ++round) {
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.toPlainText(), undone);
        QCOMPARE(editor.textCursor().position(), undoneAt);
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor.toPlainText(), redone);
        QCOMPARE(editor.textCursor().position(), redoneAt);
    }
    // The next key types where the caret stands, and the marks are those of a fresh pass.
    QTest::keyClicks(&editor, "x");
    QCOMPARE(editor.toPlainText(), redone + "x");
    QCOMPARE(editor.toPlainText() + "\n" + marksOf(editor), freshPassOf(redone + "x"));
}

// Caps switched on after the typing, then Ctrl+Z: undo goes back to the text as it was typed and keeps
// the redo step, down to text placed by code; the step redone last is upper-cased with it, as a new
// edit would be.
void TestHighlighting::undoAfterCapsSwitchedOnKeepsRedo_data() {
    QTest::addColumn<QString>("placed");
    QTest::addColumn<QStringList>("typedLines");
    QTest::addColumn<QString>("undone");
    QTest::addColumn<QString>("redone");
    QTest::newRow("typed lines") << "" << QStringList{"select a", "from b"} << "select a\n"
                                 << "SELECT a\nFROM b";
    QTest::newRow("typed after text placed by code")
        << "select a from b" << QStringList{" where c"} << "select a from b"
        << "SELECT a FROM b WHERE c";
}

void TestHighlighting::undoAfterCapsSwitchedOnKeepsRedo() {
    QFETCH(QString, placed);
    QFETCH(QStringList, typedLines);
    QFETCH(QString, undone);
    QFETCH(QString, redone);
    QPlainTextEdit editor;
    bool caps = false;
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor,
                     [&] { mSyntaxControl::ChangeText(&editor, caps, false, true, kBlue); });
    editor.setPlainText(placed);
    editor.moveCursor(QTextCursor::End);
    for (const QString& line : typedLines) {
        if (line != typedLines.first())
            QTest::keyClick(&editor, Qt::Key_Return);
        QTest::keyClicks(&editor, line);
    }
    caps = true;

    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.toPlainText(), undone);
    QVERIFY(editor.document()->isRedoAvailable());
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor.toPlainText(), redone);
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.toPlainText(), undone);
    QVERIFY(editor.document()->isRedoAvailable());
}

// A font or size given to part of the text (the font menus) is a change of formats only: the pass
// that follows keeps it, upper-casing included, and joins its undo step.
void TestHighlighting::formatChangeIsKept_data() {
    QTest::addColumn<bool>("capsWhileTyping");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("size"); // else a font family
    QTest::addColumn<QString>("fonts");
    QTest::newRow("size of a word, Caps switched on after typing")
        << false << 7 << 1 << true << ".......s.......";
    QTest::newRow("size of a keyword, Caps switched on after typing")
        << false << 9 << 4 << true << ".........ssss..";
    QTest::newRow("size of part of a keyword") << false << 2 << 2 << true << "..ss...........";
    QTest::newRow("family of the line") << false << 0 << 15 << false << "fffffffffffffff";
    QTest::newRow("size of a keyword upper-cased already") << true << 9 << 4 << true << ".........ssss..";
}

void TestHighlighting::formatChangeIsKept() {
    QFETCH(bool, capsWhileTyping);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(bool, size);
    QFETCH(QString, fonts);
    QPlainTextEdit editor;
    bool caps = capsWhileTyping;
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor,
                     [&] { mSyntaxControl::ChangeText(&editor, caps, false, true, kBlue); });
    QTest::keyClicks(&editor, "select a from b");
    const QString typed = editor.toPlainText();
    caps = true;
    QTextCursor selection = editor.textCursor();
    selection.setPosition(start);
    selection.setPosition(start + length, QTextCursor::KeepAnchor);
    editor.setTextCursor(selection);
    QTextCharFormat format;
    if (size)
        format.setFontPointSize(24);
    else
        format.setFontFamilies({"Serif"});

    editor.mergeCurrentCharFormat(format);
    QCOMPARE(editor.toPlainText(), "SELECT a FROM b");
    QCOMPARE(fontsOf(editor), fonts);
    QCOMPARE(marksOf(editor), "cccccc...cccc..");

    editor.undo();
    QCOMPARE(editor.toPlainText(), typed);
    QCOMPARE(fontsOf(editor), "...............");
    editor.redo();
    QCOMPARE(editor.toPlainText(), "SELECT a FROM b");
    QCOMPARE(fontsOf(editor), fonts);
}

// Whatever the edits, and however many follow each other before the lines out of sight are done,
// the editor ends as one pass over its final text leaves it.
void TestHighlighting::editsEndAsAFreshPass_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QStringList>("inserted");
    QTest::addColumn<bool>("waitBetween");

    const QString script = repeated("select a from b", 400);
    const int line = 16; // the length of one line of the script, its line end included
    for (const bool wait : {true, false}) {
        const QString suffix = wait ? ", each edit done" : ", at once";
        QTest::newRow(qPrintable("quote at the top, then gone" + suffix))
            << script << QList<int>{0, 0} << QList<int>{0, 1} << QStringList{"'", ""} << wait;
        QTest::newRow(qPrintable("comment opened at the top, lines added under it, comment gone" + suffix))
            << script << QList<int>{0, 300 * line + 2, 0} << QList<int>{0, 0, 2}
            << QStringList{"/*", "select x from y\n", ""} << wait;
        QTest::newRow(qPrintable("open literal pasted in the middle" + suffix))
            << script << QList<int>{150 * line} << QList<int>{0}
            << QStringList{repeated("update t set x = 'from", 120) + "\n"} << wait;
        QTest::newRow(qPrintable("keyword typed, then split by a line end" + suffix))
            << script << QList<int>{5 * line + 15, 5 * line + 19, 5 * line + 18} << QList<int>{0, 0, 0}
            << QStringList{" fro", "m z", "\n"} << wait;
        QTest::newRow(qPrintable("lines deleted across the view" + suffix))
            << script << QList<int>{10 * line + 3} << QList<int>{250 * line} << QStringList{"ect x from"}
            << wait;
        QTest::newRow(qPrintable("last line grows" + suffix))
            << "select a\nfrom" << QList<int>{13, 14} << QList<int>{0, 0} << QStringList{" ", "b"} << wait;
        // Edits within one line move the marks after them before the pass looks at the line.
        const QString literal(20000, u'x');
        const QString longLine = "select '" + literal + "' as big from t where u\nselect 1 from t";
        const int end = 8 + int(literal.size());
        QTest::newRow(qPrintable("long line, typed at and taken out" + suffix))
            << longLine << QList<int>{8, 3, 100, 50, end + 4} << QList<int>{0, 0, 5, 1, 0}
            << QStringList{"  ", "z", "", "y", "x"} << wait;
        QTest::newRow(qPrintable("long line, literal closed and opened again in it" + suffix))
            << longLine << QList<int>{5000, 5000} << QList<int>{0, 8} << QStringList{"' from '", ""} << wait;
        QTest::newRow(qPrintable("long line, keywords after the change cut" + suffix))
            << longLine << QList<int>{end + 2, 10} << QList<int>{1, 0} << QStringList{"", "a"} << wait;
    }
}

void TestHighlighting::editsEndAsAFreshPass() {
    QFETCH(QString, text);
    QFETCH(QList<int>, positions);
    QFETCH(QList<int>, removed);
    QFETCH(QStringList, inserted);
    QFETCH(bool, waitBetween);
    QPlainTextEdit editor;
    editor.resize(400, 200);
    connectHighlighting(editor);
    editor.setPlainText(text);
    const auto stateOf = [&] { return editor.toPlainText() + "\n" + marksOf(editor); };
    QTRY_COMPARE(stateOf(), freshPassOf(text));

    for (int i = 0; i < positions.size(); ++i) {
        QString edited = editor.toPlainText();
        edited.replace(positions[i], removed[i], inserted[i]);
        QTextCursor cursor(editor.document());
        cursor.setPosition(positions[i]);
        cursor.setPosition(positions[i] + removed[i], QTextCursor::KeepAnchor);
        cursor.insertText(inserted[i]);
        // Done edit by edit, the editor ends as one pass over the edited text leaves it.
        if (waitBetween)
            QTRY_COMPARE(stateOf(), freshPassOf(edited));
    }
    QTRY_COMPARE(stateOf(), freshPassOf(editor.toPlainText()));
}

void TestHighlighting::textSetByCodeLeavesNoUndoStep() {
    QPlainTextEdit editor;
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
    QPlainTextEdit marked;
    QPlainTextEdit plain;
    connectHighlighting(marked, false, true, true);
    for (QPlainTextEdit* editor : {&marked, &plain}) {
        QTest::keyClicks(editor, "select a");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "from b where 'c' order by d;");
    }
    QVERIFY(marksOf(marked).contains(u'B'));
    QCOMPARE(marked.document()->availableUndoSteps(), plain.document()->availableUndoSteps());
}

void TestHighlighting::ownChangesStartNoPass() {
    QPlainTextEdit editor;
    int depth = 0;
    int nestedCalls = 0;
    QObject::connect(&editor, &QPlainTextEdit::textChanged, &editor, [&] {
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
    QPlainTextEdit editor;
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
    QPlainTextEdit editor;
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
    QPlainTextEdit editor;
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

// A font size given to the whole of a long script just pasted, while its lines out of sight are still
// to be done: they are done all the same.
void TestHighlighting::formatChangeDuringUnfinishedWork() {
    QPlainTextEdit editor;
    editor.resize(400, 200);
    connectHighlighting(editor);
    editor.insertPlainText(repeated("select a from b", 2000) + "\n");
    editor.selectAll();
    QTextCharFormat size;
    size.setFontPointSize(20);
    editor.mergeCurrentCharFormat(size);
    QTRY_COMPARE(editor.toPlainText(), repeated("SELECT a FROM b", 2000) + "\n");
    QTRY_COMPARE(marksOf(editor), repeated("cccccc...cccc..", 2000) + "\n");
    QCOMPARE(fontsOf(editor), repeated("sssssssssssssss", 2000) + "\n");
}

// Typing straight after an edit of several lines: each undo step takes back an edit with the
// upper-casing it caused. Text added by code straight after an edit block of its own continues that
// block's undo step, the upper-casing with it.
void TestHighlighting::typingAfterAnEditOfLines_data() {
    QTest::addColumn<bool>("pasted"); // else an edit block of code, then text added by code
    QTest::addColumn<QStringList>("undoSteps");
    QTest::newRow("a key after a paste") << true << QStringList{"x\nselect", ""};
    QTest::newRow("text added by code after its edit block") << false << QStringList{""};
}

void TestHighlighting::typingAfterAnEditOfLines() {
    QFETCH(bool, pasted);
    QFETCH(QStringList, undoSteps);
    QPlainTextEdit editor;
    connectHighlighting(editor);
    if (pasted) {
        editor.insertPlainText("x\nselect");
        QTest::keyClick(&editor, Qt::Key_Space);
    } else {
        QTextCursor cursor(editor.document());
        cursor.beginEditBlock();
        cursor.insertText("x\n");
        cursor.insertText("select");
        cursor.endEditBlock();
        cursor.insertText(" ");
        editor.setTextCursor(cursor);
    }
    QCOMPARE(editor.toPlainText(), "x\nSELECT ");
    QCOMPARE(marksOf(editor), ".\ncccccc.");
    QCOMPARE(editor.textCursor().position(), 9);

    QStringList steps;
    while (editor.document()->isUndoAvailable() && steps.size() < 5) {
        editor.undo();
        steps << editor.toPlainText();
    }
    QCOMPARE(steps, undoSteps);
    while (editor.document()->isRedoAvailable())
        editor.redo();
    QCOMPARE(editor.toPlainText(), "x\nSELECT ");
    QCOMPARE(marksOf(editor), ".\ncccccc.");
}

VEMO_TEST_MAIN(TestHighlighting)
#include "tst_highlighting.moc"
