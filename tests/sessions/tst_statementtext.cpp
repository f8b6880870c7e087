// What happens to the editor's text before it reaches an engine: picking the selection, cleaning,
// routing by the first word, splitting a script, the trailing semicolon, the one statement a query
// runs, and what a statement does to an open transaction; a script and a query of bracketed names on
// the engine.
#include "TestSupport.h"

#include "core/Vemo.h"
#include "platform/SqliteDatabase.h"
#include "sessions/SQLiteWork.h"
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
    void query_data();
    void query();
    void trimmedAndHoldsStatement_data();
    void trimmedAndHoldsStatement();
    void transactionEffect_data();
    void transactionEffect();
    void quoted();
    void bracketedNamesOnTheEngine();
};

// Start and length describe the editor selection. A length of 0, a 4-character selection, or a
// start past the end all run the whole text, while an 8-character selection runs just that part.
// Cleaning turns \r\n and lone \r into \n and other control characters into a space, but keeps
// tabs. Inside literals, quoted, bracketed or backquoted names, control characters and raw \r\n
// are kept. A quote inside a name or comment does not open a literal.
void TestStatementText::pick_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no selection runs all") << "select 1" << 3 << 0 << "select 1";
    QTest::newRow("selection of 5 runs exactly it") << "abc\nselect 1\nxyz" << 4 << 8 << "select 1";
    QTest::newRow("selection at the very start") << "select 1; drop t" << 0 << 8 << "select 1";
    QTest::newRow("selection of 4 is too short") << "abc\nwxyz" << 4 << 4 << "abc\nwxyz";
    QTest::newRow("tabs are kept, in a literal too")
        << "insert into t values ('a\tb');\n\tcreate table u (\n\tx int)" << 0 << 0
        << "insert into t values ('a\tb');\n\tcreate table u (\n\tx int)";
    QTest::newRow("line ends stay line ends")
        << "select a\r\nfrom t\rwhere 1" << 0 << 0 << "select a\nfrom t\nwhere 1";
    QTest::newRow("other control characters") << QString("a") + QChar(1) + "b" << 0 << 0 << "a b";
    QTest::newRow("selection past the end") << "select 1" << 20 << 3 << "select 1";
    QTest::newRow("unicode") << QString::fromUtf8("select 'Größe'") << 0 << 0
                             << QString::fromUtf8("select 'Größe'");
    // Octal escapes: a hexadecimal one would take the letter after it in.
    QTest::newRow("names and literals keep their bytes")
        << QString("select [a\001b], `c\002d`, \"e\003f\", 'g\004h\r\ni'\005 from t\r\n") << 0 << 0
        << QString("select [a\001b], `c\002d`, \"e\003f\", 'g\004h\r\ni'  from t\n");
    QTest::newRow("a quote in a name starts no literal")
        << QString("select [o'k]\x01, `it's`\x02 from t") << 0 << 0 << "select [o'k] , `it's`  from t";
    QTest::newRow("a quote in a comment starts no literal")
        << QString("-- don't\x01\nselect 1\x02") << 0 << 0 << "-- don't \nselect 1 ";
}

void TestStatementText::pick() {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, expected);
    // The pointer check after the comparison requires that an unchanged text come back as the same
    // shared QString data.
    const QString picked = StatementText::fPick(text, start, length);
    QCOMPARE(picked, expected);
    // The whole text with nothing to clean goes on as it is: a text of megabytes is not copied.
    if (expected == text)
        QCOMPARE(picked.constData(), text.constData());
}

// The route comes from the first word, after blanks and comments are skipped and case is ignored:
// select gives Query. "(select" and every other word give Script. Explain applies only with the
// oracle flag, and a dbms_metadata.get_ddl read gives Lob even then. WITH is a query only on
// oracle; on SQLite it goes to the script route. The word must stand whole, so "withdraw" is not
// WITH. Empty text, a comment alone, or "sel" give Script.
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
    QTest::newRow("block comment first") << "/* note */ SELECT 42" << false << false << int(Route::Query);
    QTest::newRow("line comment first") << "-- comment\nSELECT 7" << false << false << int(Route::Query);
    QTest::newRow("comments, lob read")
        << "-- ddl\n/* t */ select dbms_metadata.get_ddl('TABLE','T') from dual" << true << false
        << int(Route::Lob);
    QTest::newRow("with on oracle") << "WITH x AS (SELECT 1 a FROM dual) SELECT * FROM x" << true << false
                                    << int(Route::Query);
    QTest::newRow("with on oracle, explain")
        << "with x as (select 1 a from dual) select * from x" << true << true << int(Route::Explain);
    QTest::newRow("with on sqlite: the engine says")
        << "WITH x AS (SELECT 1 AS a) SELECT * FROM x" << false << false << int(Route::Script);
    QTest::newRow("withdraw is no with") << "withdraw" << true << false << int(Route::Script);
    QTest::newRow("comment only") << "/* select */" << false << false << int(Route::Script);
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

// A split happens on each semicolon outside literals, double-quoted, bracketed or backquoted
// names, and comments. Parts are not trimmed and empty ones are kept, so n semicolons give n+1
// parts and "" gives one empty part. A doubled quote or backquote stays inside its token. A line
// comment ends at its line end, which stays in the earlier part. An open literal or bracket takes
// the rest of the text.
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
    QTest::newRow("semicolon in a bracketed name")
        << "create table [r;s](a); y" << QStringList{"create table [r;s](a)", " y"};
    QTest::newRow("quotes in bracketed names")
        << "CREATE TABLE [o'k](a); INSERT INTO [o'k] VALUES(1); INSERT INTO [o'k] VALUES(2); "
           "CREATE TABLE [r;s](a)"
        << QStringList{"CREATE TABLE [o'k](a)", " INSERT INTO [o'k] VALUES(1)",
                       " INSERT INTO [o'k] VALUES(2)", " CREATE TABLE [r;s](a)"};
    QTest::newRow("quote and semicolon in a backquoted name")
        << "insert into `it's;x` values (1); y" << QStringList{"insert into `it's;x` values (1)", " y"};
    QTest::newRow("doubled backquote in a name")
        << "select `a``;b`; c" << QStringList{"select `a``;b`", " c"};
    QTest::newRow("comment marks in names")
        << "select [a--b], `/*`; c" << QStringList{"select [a--b], `/*`", " c"};
    QTest::newRow("brackets in literals are text")
        << "select '[a'; select 'b]'; c" << QStringList{"select '[a'", " select 'b]'", " c"};
    QTest::newRow("each quote kind inside the others")
        << "select \"a'[b`;\", [c\"d';], `e[f'\";`, 'g`h\"[;'; x"
        << QStringList{"select \"a'[b`;\", [c\"d';], `e[f'\";`, 'g`h\"[;'", " x"};
    QTest::newRow("bracket and backquote in comments")
        << "select 1 -- [x `y\n; z /* [ */; w" << QStringList{"select 1 -- [x `y\n", " z /* [ */", " w"};
    QTest::newRow("unterminated literal") << "select 'abc; def" << QStringList{"select 'abc; def"};
    QTest::newRow("unterminated bracketed name") << "select [abc; def" << QStringList{"select [abc; def"};
    QTest::newRow("empty") << "" << QStringList{""};
}

void TestStatementText::split() {
    QFETCH(QString, script);
    QFETCH(QStringList, parts);
    QCOMPARE(StatementText::fSplitScript(script), parts);
}

// Only one final semicolon is removed, together with any blanks and line ends after it. Text after
// it keeps it. A semicolon inside a literal, a line comment or an unclosed bracketed name is not
// removed.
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
    QTest::newRow("blanks and line ends after it") << "SELECT 1 FROM dual; \n\t\n"
                                                   << "SELECT 1 FROM dual";
    QTest::newRow("a word after it stays") << "SELECT 1; x"
                                           << "SELECT 1; x";
    QTest::newRow("in a literal it is the end too") << "SELECT ';'"
                                                    << "SELECT ';'";
    QTest::newRow("after a bracketed name") << "SELECT * FROM [a;b];\n"
                                            << "SELECT * FROM [a;b]";
    QTest::newRow("in a line comment it stays") << "SELECT 1 -- done;"
                                                << "SELECT 1 -- done;";
    QTest::newRow("in an open bracketed name it stays") << "SELECT [a;"
                                                        << "SELECT [a;";
}

// fQuery gives the first statement without its closing semicolon, and sets more when another
// statement follows. When only a comment follows, more is false and the statement is returned
// whole, semicolon and comment included.
void TestStatementText::query_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("more");
    QTest::newRow("one statement") << "SELECT * FROM t"
                                   << "SELECT * FROM t" << false;
    QTest::newRow("trailing semicolon and line end") << "SELECT * FROM t;\n"
                                                     << "SELECT * FROM t" << false;
    QTest::newRow("two semicolons keep one") << "SELECT * FROM t;;"
                                             << "SELECT * FROM t;" << false;
    QTest::newRow("a second statement") << "SELECT count(*) FROM t; DELETE FROM t"
                                        << "SELECT count(*) FROM t" << true;
    QTest::newRow("a second statement after a line end") << "SELECT 1;\nSELECT 2;\n"
                                                         << "SELECT 1" << true;
    QTest::newRow("semicolon in a literal") << "SELECT 'a;b' FROM t"
                                            << "SELECT 'a;b' FROM t" << false;
    QTest::newRow("only a comment follows") << "SELECT 1; -- done"
                                            << "SELECT 1; -- done" << false;
    QTest::newRow("quotes and semicolons in names and literals")
        << "SELECT * FROM [it's] WHERE name IN ('it''s','p;q');"
        << "SELECT * FROM [it's] WHERE name IN ('it''s','p;q')" << false;
    QTest::newRow("backquoted name") << "SELECT `a;b` FROM t;"
                                     << "SELECT `a;b` FROM t" << false;
    QTest::newRow("a second statement after a bracketed name") << "SELECT [a';b] FROM t; DELETE FROM t"
                                                               << "SELECT [a';b] FROM t" << true;
}

void TestStatementText::query() {
    QFETCH(QString, text);
    QFETCH(QString, statement);
    QFETCH(bool, more);
    const StatementText::Query query = StatementText::fQuery(text);
    QCOMPARE(query.statement, statement);
    QCOMPARE(query.more, more);
}

// Trimming removes blanks, tabs and line ends at both ends only. Text with only whitespace or
// comments holds no statement, even though its trimmed form is not empty.
void TestStatementText::trimmedAndHoldsStatement_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<bool>("holdsStatement");
    QTest::newRow("empty") << ""
                           << "" << false;
    QTest::newRow("blanks, tabs and line ends") << " \t\n\r\n "
                                                << "" << false;
    QTest::newRow("statement between line ends") << "\n B \n"
                                                 << "B" << true;
    QTest::newRow("tabs inside stay") << "\tx\ty\t"
                                      << "x\ty" << true;
    QTest::newRow("line comment") << "-- note\n"
                                  << "-- note" << false;
    QTest::newRow("block comment") << " /* a; b */ "
                                   << "/* a; b */" << false;
    QTest::newRow("statement after a comment") << "/* a */ drop t"
                                               << "/* a */ drop t" << true;
}

void TestStatementText::trimmedAndHoldsStatement() {
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QFETCH(bool, holdsStatement);
    QCOMPARE(StatementText::fTrimmed(text), trimmed);
    QCOMPARE(StatementText::fHoldsStatement(text), holdsStatement);
}

// INSERT, UPDATE, DELETE, MERGE and BEGIN blocks give Changes, even after a comment. SELECT,
// SAVEPOINT and ROLLBACK TO give Keeps, whatever the case and spacing. COMMIT, with or without
// WORK, gives Commits. A bare ROLLBACK gives RollsBack. CREATE and TRUNCATE give Defines.
void TestStatementText::transactionEffect_data() {
    using StatementText::Effect;
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("effect");
    QTest::newRow("insert") << "INSERT INTO t VALUES (1)" << int(Effect::Changes);
    QTest::newRow("update after a comment") << "/* fix */ update t set a = 1" << int(Effect::Changes);
    QTest::newRow("delete") << "\n delete from t" << int(Effect::Changes);
    QTest::newRow("merge") << "MERGE INTO t USING u ON (1 = 1)" << int(Effect::Changes);
    QTest::newRow("block of unknown work") << "BEGIN p; END;" << int(Effect::Changes);
    QTest::newRow("select") << "SELECT * FROM t" << int(Effect::Keeps);
    QTest::newRow("savepoint") << "SAVEPOINT a" << int(Effect::Keeps);
    QTest::newRow("rollback to a savepoint") << "ROLLBACK TO SAVEPOINT a" << int(Effect::Keeps);
    QTest::newRow("rollback to, lower case") << "rollback  to a" << int(Effect::Keeps);
    QTest::newRow("commit") << "commit" << int(Effect::Commits);
    QTest::newRow("commit work") << " COMMIT WORK" << int(Effect::Commits);
    QTest::newRow("rollback") << "ROLLBACK" << int(Effect::RollsBack);
    QTest::newRow("definition commits first") << "CREATE TABLE x (a INT)" << int(Effect::Defines);
    QTest::newRow("truncate") << "TRUNCATE TABLE t" << int(Effect::Defines);
}

void TestStatementText::transactionEffect() {
    QFETCH(QString, statement);
    QFETCH(int, effect);
    QCOMPARE(int(StatementText::fTransactionEffect(statement)), effect);
}

void TestStatementText::trailingSemicolon() {
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QCOMPARE(StatementText::fWithoutTrailingSemicolon(statement), expected);
}

void TestStatementText::quoted() {
    // The text is wrapped in single quotes with each inner quote doubled. An empty text gives two
    // quotes.
    QCOMPARE(StatementText::fQuoted("O'Brien"), QString("'O''Brien'"));
    QCOMPARE(StatementText::fQuoted(""), QString("''"));
}

// A script of bracketed names runs statement by statement, and a query on them returns its rows.
void TestStatementText::bracketedNamesOnTheEngine() {
    QTemporaryDir dir;
    platform::SqliteDatabase db(dir.filePath("names.db"));
    QVERIFY(db.createDatabaseFile());
    const QString script = "CREATE TABLE [o'k](a); INSERT INTO [o'k] VALUES(1); INSERT INTO [o'k] VALUES(2); "
                           "CREATE TABLE [r;s](a); CREATE TABLE [it's](name); "
                           "INSERT INTO [it's] VALUES ('it''s'), ('p;q'), ('other')";
    // There is no final semicolon, so the five semicolons give six parts, none empty. Semicolons
    // and quotes inside brackets do not split.
    const QStringList parts = StatementText::fSplitScript(script);
    QCOMPARE(parts.size(), 6);
    for (const QString& part : parts) {
        // Each part is cleaned and then run as a single command on the engine. The message names
        // the failing part.
        const SessionWork::Result result = SQLiteWork::runCommand(db, StatementText::fClean(part));
        QVERIFY2(result.ok(), qPrintable(part + ": " + result.message));
    }
    // "1,2" shows that both inserts reached [o'k]. A count of 0 shows that [r;s] was created as
    // one table rather than split at its semicolon.
    QCOMPARE(SQLiteWork::fetchList(db, "SELECT group_concat(a) FROM [o'k]").names, QStringList{"1,2"});
    QCOMPARE(SQLiteWork::fetchList(db, "SELECT count(*) FROM [r;s]").names, QStringList{"0"});

    const StatementText::Query query =
        StatementText::fQuery("SELECT name FROM [it's] WHERE name IN ('it''s','p;q') ORDER BY name;");
    QVERIFY(!query.more);
    const SessionWork::ListResult rows = SQLiteWork::fetchList(db, query.statement);
    QVERIFY2(rows.ok(), qPrintable(rows.message));
    QCOMPARE(rows.names, (QStringList{"it's", "p;q"}));
}

VEMO_TEST_MAIN(TestStatementText)
#include "tst_statementtext.moc"
