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

// Control characters become blanks, except that a line end stays one line end ("\n"): two lines
// are never joined, and a "--" comment still ends where its line does.
QString fClean(const QString& text);

// Where a statement goes, by its first word; leading blanks are not part of it. Only Oracle knows
// LOB reads ("SELECT DBMS_") and explain plans.
Route fRoute(const QString& statement, bool oracle, bool explain);

// The parts of a script: the text cut at every ";" outside string literals, quoted names and
// comments, the ";" dropped; empty parts included, so n separators give n + 1 parts.
QStringList fSplitScript(const QString& script);

// The statement without its last character when that is ";" (one only).
QString fWithoutTrailingSemicolon(const QString& statement);

// A text as an SQL literal in single quotes, quotes inside doubled: how a name bound as a value is
// shown in the SQL history.
QString fQuoted(const QString& value);

} // namespace StatementText
