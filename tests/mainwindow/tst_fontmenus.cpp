// The four font menus: their rows and captions, the editor's selection taking a font or a size, and
// the results grid taking a font or a size with its row height.
#include "MainControls.h"
#include "TestSupport.h"

#include "core/Vemo.h"
#include "core/mCodeBaseRdb_Cache.h"
#include "mainwindow/mSyntaxControl.h"
#include "mainwindow/wMain.h"
#include "platform/BevelButton.h"
#include "platform/ListBox.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

struct Fixture {
    testsupport::Sandbox box;
    QPointer<wMain> w;
    Fixture() {
        mCodeBaseRdb_Cache::sRBDB_CreateCacheDatabaseIfNotExist();
        w = wMain::instance();
        w->sListSelected("SQLite", "Query the Database", 1);
    }
    ~Fixture() { delete w.data(); }
    // Chooses the row with this text, as a click in the button's menu does.
    static void choose(platform::BevelButton* button, const QString& row) {
        for (int i = 0; i < button->ListCount(); ++i)
            if (button->List(i) == row)
                return button->chooseRow(i);
        QFAIL(qPrintable("no row " + row));
    }
    static QStringList rows(const platform::BevelButton* button) {
        QStringList texts;
        for (int i = 0; i < button->ListCount(); ++i)
            texts << button->List(i);
        return texts;
    }
    void select(int start, int length) {
        QTextCursor cursor = ui(w).edtQuery()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        ui(w).edtQuery()->setTextCursor(cursor);
    }
    // The format of the character at index.
    QTextCharFormat formatAt(int index) const {
        QTextCursor cursor(ui(w).edtQuery()->document());
        cursor.setPosition(index + 1);
        return cursor.charFormat();
    }
    // The point size of each character, 0 where the text sets none of its own.
    QList<double> sizes() const {
        QList<double> each;
        for (int i = 0; i < ui(w).edtQuery()->toPlainText().size(); ++i)
            each << formatAt(i).fontPointSize();
        return each;
    }
};

// The characters from start to start + length take value, the others stay at 0.
QList<double> spread(int total, int start, int length, double value) {
    QList<double> each(total, 0);
    for (int i = start; i < start + length; ++i)
        each[i] = value;
    return each;
}

// An installed family other than the editor's, so that a choice shows.
QString anotherFamily(const QString& than) {
    for (const QString& family : QFontDatabase::families())
        if (family != than)
            return family;
    return than;
}

} // namespace

class TestFontMenus : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void menusAndCaptionsWhenTheWindowOpens();
    void gridSize_data();
    void gridSize();
    void gridFontBeforeAnyQuery();
    void editorSizeActsOnTheSelection_data();
    void editorSizeActsOnTheSelection();
    void editorFontOnAMixedSelection();
    void choiceWithoutSelectionAppliesToTyping();
    void keywordsKeepTheSizeOfTheirWords();
};

void TestFontMenus::menusAndCaptionsWhenTheWindowOpens() {
    Fixture f;
    const QStringList families = QFontDatabase::families();
    QCOMPARE(Fixture::rows(ui(f.w).bbFontType()), families);
    QCOMPARE(Fixture::rows(ui(f.w).bbFontTypeList()), families);
    QCOMPARE(Fixture::rows(ui(f.w).bbFontSize()),
             QStringList({"8", "9", "10", "11", "12", "13", "14", "16", "18", "20", "22", "24"}));
    QCOMPARE(Fixture::rows(ui(f.w).bbFontSizeList()),
             QStringList({"6", "8", "9", "10", "11", "12", "13", "14", "16", "18"}));
    // The grid's font even where it is not installed.
    QCOMPARE(ui(f.w).bbFontTypeList()->Caption(), QString("Verdana"));
    QCOMPARE(ui(f.w).bbFontSizeList()->Caption(), QString("11"));
    // The editor sets no size of its own: the caption shows the size it shows in, never "0".
    const QFont editor = ui(f.w).edtQuery()->document()->defaultFont();
    QCOMPARE(ui(f.w).bbFontType()->Caption(), editor.family());
    const int shownSize = ui(f.w).bbFontSize()->Caption().toInt();
    QVERIFY2(shownSize > 0, qPrintable(ui(f.w).bbFontSize()->Caption()));
    QCOMPARE(shownSize, QFontInfo(editor).pointSize());
}

void TestFontMenus::gridSize_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("6") << "6" << 6 << 15;
    QTest::newRow("11") << "11" << 11 << 20;
    QTest::newRow("14") << "14" << 14 << 23;
    QTest::newRow("18") << "18" << 18 << 27;
}

void TestFontMenus::gridSize() {
    QFETCH(QString, row);
    QFETCH(int, size);
    QFETCH(int, rowHeight);
    Fixture f;
    ui(f.w).lstResults()->setColumnCount(2);
    ui(f.w).lstResults()->AddRow(QStringList{"1", "a"});
    Fixture::choose(ui(f.w).bbFontSizeList(), row);
    QCOMPARE(ui(f.w).bbFontSizeList()->Caption(), row);
    QCOMPARE(ui(f.w).lstResults()->TextSize(), size);
    QCOMPARE(ui(f.w).lstResults()->font().pointSize(), size);
    QCOMPARE(ui(f.w).lstResults()->DefaultRowHeight(), rowHeight);
    QCOMPARE(ui(f.w).lstResults()->verticalHeader()->defaultSectionSize(), rowHeight);
    // The grid keeps them for later results.
    ui(f.w).lstResults()->DeleteAllRows();
    ui(f.w).lstResults()->AddRow(QStringList{"2", "b"});
    QCOMPARE(ui(f.w).lstResults()->TextSize(), size);
    QCOMPARE(ui(f.w).lstResults()->verticalHeader()->defaultSectionSize(), rowHeight);
}

void TestFontMenus::gridFontBeforeAnyQuery() {
    Fixture f;
    const QString family = anotherFamily(ui(f.w).lstResults()->font().family());
    Fixture::choose(ui(f.w).bbFontTypeList(), family);
    QCOMPARE(ui(f.w).bbFontTypeList()->Caption(), family);
    QCOMPARE(ui(f.w).lstResults()->TextFont(), family);
    QCOMPARE(ui(f.w).lstResults()->font().family(), family);
    QCOMPARE(ui(f.w).lstResults()->TextSize(), 11);
    ui(f.w).lstResults()->setColumnCount(1);
    ui(f.w).lstResults()->AddRow(QStringList{"later result"});
    QCOMPARE(ui(f.w).lstResults()->font().family(), family);
}

void TestFontMenus::editorSizeActsOnTheSelection_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("24 on two words") << "24" << 7 << 8;
    QTest::newRow("8 on the first letter") << "8" << 0 << 1;
    QTest::newRow("16 on everything") << "16" << 0 << 20;
}

void TestFontMenus::editorSizeActsOnTheSelection() {
    QFETCH(QString, size);
    QFETCH(int, start);
    QFETCH(int, length);
    Fixture f;
    ui(f.w).edtQuery()->setPlainText("select col1, col2 x ");
    const int total = int(ui(f.w).edtQuery()->toPlainText().size());
    f.select(start, length);
    Fixture::choose(ui(f.w).bbFontSize(), size);
    QCOMPARE(ui(f.w).bbFontSize()->Caption(), size);
    QCOMPARE(f.sizes(), spread(total, start, length, size.toDouble()));
    // Choosing the row shown again applies it again, to the new selection.
    f.select(total - 1, 1);
    Fixture::choose(ui(f.w).bbFontSize(), size);
    QCOMPARE(f.formatAt(total - 1).fontPointSize(), size.toDouble());
}

void TestFontMenus::editorFontOnAMixedSelection() {
    Fixture f;
    ui(f.w).edtQuery()->setPlainText("aaaa bbbb cccc");
    f.select(0, 4);
    Fixture::choose(ui(f.w).bbFontSize(), "12");
    f.select(5, 4);
    Fixture::choose(ui(f.w).bbFontSize(), "20");
    // Across both sizes and the text between: every character takes the font, each keeps its size.
    const QString family = anotherFamily(ui(f.w).edtQuery()->document()->defaultFont().family());
    f.select(2, 10);
    Fixture::choose(ui(f.w).bbFontType(), family);
    QCOMPARE(ui(f.w).bbFontType()->Caption(), family);
    for (int i = 0; i < 14; ++i) {
        const QStringList families = f.formatAt(i).fontFamilies().toStringList();
        QCOMPARE(families.value(0), (i >= 2 && i < 12) ? family : QString());
    }
    QCOMPARE(f.sizes(), QList<double>({12, 12, 12, 12, 0, 20, 20, 20, 20, 0, 0, 0, 0, 0}));
    // Then one size for the whole mixed selection.
    Fixture::choose(ui(f.w).bbFontSize(), "9");
    QCOMPARE(f.sizes(), QList<double>({12, 12, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0}));
}

void TestFontMenus::choiceWithoutSelectionAppliesToTyping() {
    Fixture f;
    ui(f.w).edtQuery()->setPlainText("ab");
    f.select(2, 0);
    Fixture::choose(ui(f.w).bbFontSize(), "22");
    QCOMPARE(f.sizes(), QList<double>({0, 0}));
    ui(f.w).edtQuery()->insertPlainText("c");
    QCOMPARE(f.sizes(), QList<double>({0, 0, 22}));
}

// The highlighting runs at every change of the editor, a format change included: the size given to
// a keyword stays, whether or not its case is changed.
void TestFontMenus::keywordsKeepTheSizeOfTheirWords() {
    Fixture f;
    mSyntaxControl::SETpKeywords({"SELECT", "FROM"});
    ui(f.w).edtQuery()->setPlainText("SELECT a FROM t ");
    f.select(0, 6);
    Fixture::choose(ui(f.w).bbFontSize(), "18");
    QCOMPARE(ui(f.w).edtQuery()->toPlainText(), QString("SELECT a FROM t "));
    QCOMPARE(f.sizes(), spread(16, 0, 6, 18));
}

VEMO_TEST_MAIN(TestFontMenus)
#include "tst_fontmenus.moc"
