// What happens to the editor's text before it reaches an engine: picking the selection, cleaning,
// routing by the first word, splitting a script and the trailing semicolon.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "sessions/StatementText.h"

using StatementText::Route;

class TestStatementText : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void pick_data();
    void pick();
    void route_data();
    void route();
    void split_data();
    void split();
    void trailingSemicolon_data();
    void trailingSemicolon();
    void quoted();
};

void TestStatementText::pick_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no selection runs all") << "select 1" << 3 << 0 << "select 1";
    QTest::newRow("selection of 5 runs exactly it") << "abc\nselect 1\nxyz" << 4 << 8 << "select 1";
    QTest::newRow("selection at the very start") << "select 1; drop t" << 0 << 8 << "select 1";
    QTest::newRow("selection of 4 is too short") << "abc\nwxyz" << 4 << 4 << "abc\nwxyz";
    QTest::newRow("tab becomes a blank") << "select\t1" << 0 << 0 << "select 1";
    QTest::newRow("line ends stay line ends")
        << "select a\r\nfrom t\rwhere 1" << 0 << 0 << "select a\nfrom t\nwhere 1";
    QTest::newRow("other control characters") << QString("a") + QChar(1) + "b" << 0 << 0 << "a b";
    QTest::newRow("selection past the end") << "select 1" << 20 << 3 << "select 1";
    QTest::newRow("unicode") << QString::fromUtf8("select 'Größe'") << 0 << 0
                             << QString::fromUtf8("select 'Größe'");
}

void TestStatementText::pick() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    QCOMPARE(StatementText::fPick(text, start, length), expected);
}

void TestStatementText::route_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("oracle");
    QTest::addColumn<bool>("explain");
    QTest::addColumn<int>("route");
    QTest::newRow("select") << "select * from t" << false << false << int(Route::Query);
    QTest::newRow("mixed case") << "Select * From t" << true << false << int(Route::Query);
    QTest::newRow("leading blanks ignored") << "   \n SELECT 1" << false << false << int(Route::Query);
    QTest::newRow("bracketed select is a script") << "(select 1)" << false << false << int(Route::Script);
    QTest::newRow("insert") << "insert into t values (1)" << false << false << int(Route::Script);
    QTest::newRow("explain on oracle") << "select 1 from dual" << true << true << int(Route::Explain);
    QTest::newRow("explain flag ignored on sqlite") << "select 1" << false << true << int(Route::Query);
    QTest::newRow("lob read, also with explain")
        << "select dbms_metadata.get_ddl('TABLE','T') from dual" << true << true << int(Route::Lob);
    QTest::newRow("dbms on sqlite is a query")
        << "SELECT DBMS_X FROM t" << false << false << int(Route::Query);
    QTest::newRow("empty") << "" << false << false << int(Route::Script);
    QTest::newRow("short") << "sel" << false << false << int(Route::Script);
}

void TestStatementText::route() {
    QFETCH(QString, statement);
    QFETCH(bool, oracle);
    QFETCH(bool, explain);
    QFETCH(int, route);
    QCOMPARE(int(StatementText::fRoute(statement, oracle, explain)), route);
}

void TestStatementText::split_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("two statements") << "insert a;insert b;" << QStringList{"insert a", "insert b", ""};
    QTest::newRow("no final semicolon") << "insert a; insert b" << QStringList{"insert a", " insert b"};
    QTest::newRow("empty middle part") << "a;;b" << QStringList{"a", "", "b"};
    QTest::newRow("only semicolons") << ";;" << QStringList{"", "", ""};
    QTest::newRow("blanks after the last")
        << "update t set a = 1; commit; " << QStringList{"update t set a = 1", " commit", " "};
    QTest::newRow("semicolon in a literal") << "insert into t values ('a;b'); select 1"
                                            << QStringList{"insert into t values ('a;b')", " select 1"};
    QTest::newRow("doubled quote in a literal")
        << "select 'it''s;x'; x" << QStringList{"select 'it''s;x'", " x"};
    QTest::newRow("semicolon in a quoted name")
        << "create table \"a;b\" (x); y" << QStringList{"create table \"a;b\" (x)", " y"};
    QTest::newRow("line comment") << "select 1 -- one; two\n; x"
                                  << QStringList{"select 1 -- one; two\n", " x"};
    QTest::newRow("block comment") << "a /* b; c */; d" << QStringList{"a /* b; c */", " d"};
    QTest::newRow("unterminated literal") << "select 'abc; def" << QStringList{"select 'abc; def"};
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestStatementText::split() {
    QFETCH(QString, script);
    QFETCH(QStringList, parts);
    QCOMPARE(StatementText::fSplitScript(script), parts);
}

void TestStatementText::trailingSemicolon_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << "SELECT * FROM t;"
                         << "SELECT * FROM t";
    QTest::newRow("two keep one") << "SELECT * FROM t;;"
                                  << "SELECT * FROM t;";
    QTest::newRow("none") << "SELECT 1"
                          << "SELECT 1";
    QTest::newRow("only") << ";"
                          << "";
}

void TestStatementText::trailingSemicolon() {
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(StatementText::fWithoutTrailingSemicolon(statement), expected);
}

void TestStatementText::quoted() {
    QCOMPARE(StatementText::fQuoted("O'Brien"), QString("'O''Brien'"));
    QCOMPARE(StatementText::fQuoted(""), QString("''"));
}

VEMO_TEST_MAIN(TestStatementText)
#include "tst_statementtext.moc"
