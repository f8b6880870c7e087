// The query editor: what leaving it does to its text, dropped text and files, and its keyword
// highlighting as the main window wires it.
#include "MainControls.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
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

} // namespace

class TestQueryEditor : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void leavingTheEditorFiltersItsText_data();
    void leavingTheEditorFiltersItsText();
    void droppedTextReplacesTheText();
    void keywordsFollowTheCheckBoxes();
    void fontOfASelectionStays_data();
    void fontOfASelectionStays();
    void pasteIsOneUndoStep();
    void droppedFiles_data();
    void droppedFiles();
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
// the paste with its upper-casing.
void TestQueryEditor::pasteIsOneUndoStep() {
    Editor e;
    mSyntaxControl::SETpKeywords({"SELECT", "FROM"});
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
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

VEMO_TEST_MAIN(TestQueryEditor)
#include "tst_queryeditor.moc"
