#pragma once

#include <QString>
#include <QStringList>

// What the execute flows do with the editor's text before it reaches an engine. None of it knows
// a widget, so it is tested and measured on its own.
namespace StatementText {

enum class Route { Query, Lob, Explain, Script };

// The text to run: the selection when it holds at least 5 characters, else the whole text.
// selStart and selLength are the editor's (zero-based, in characters). Cleaned by fClean.
QString fPick(const QString& editorText, int selStart, int selLength);

// Control characters become blanks; tabs and line ends are kept as typed (a line end as "\n"), so
// two lines are never joined and a "--" comment ends where its line does. String literals and
// quoted names ('...', "...", [...], `...`) keep their characters exactly.
QString fClean(const QString& text);

// The text without the blanks, tabs and line ends around it.
QString fTrimmed(const QString& text);
// The text holds a statement: something besides blanks, line ends and comments.
bool fHoldsStatement(const QString& text);
// The first word of a statement, upper-cased, after blanks and comments ("" when none).
QString fFirstWord(const QString& statement);

// Where a statement goes, by its first word; leading blanks and comments are not part of it. Only
// Oracle knows LOB reads ("SELECT DBMS_") and explain plans; on Oracle a first word of WITH is a
// query too. (Whether another SQLite statement returns rows only the engine can say.)
Route fRoute(const QString& statement, bool oracle, bool explain);

// The parts of a script: the text cut at every ";" outside string literals, quoted names ("...",
// [...], `...`) and comments, the ";" dropped; empty parts included, so n separators give n + 1
// parts.
QStringList fSplitScript(const QString& script);

// The statement without a last ";" that only blanks and line ends follow and that stands outside
// literals, quoted names and comments (one ";" only: engines that run one statement at a time
// refuse it).
QString fWithoutTrailingSemicolon(const QString& statement);

// What a query, LOB read or explain plan sends to the engine: the statement without its trailing
// ";". When the text holds more statements after the first, only the first is sent and `more` says
// that the others did not run.
struct Query {
    QString statement;
    bool more = false;
};
Query fQuery(const QString& text);

// What a statement does to the open transaction of a session whose engine cannot tell: Keeps it as
// it was (a read, a savepoint), Changes data in it, Commits it, RollsBack it, or Defines (a
// definition, before which the server commits, whatever becomes of the definition itself). A
// statement of unknown kind counts as a change.
enum class Effect { Keeps, Changes, Commits, RollsBack, Defines };
Effect fTransactionEffect(const QString& statement);

// A text as an SQL literal in single quotes, quotes inside doubled: how a name bound as a value is
// shown in the SQL history.
QString fQuoted(const QString& value);

} // namespace StatementText
