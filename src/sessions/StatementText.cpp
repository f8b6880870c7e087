#include "sessions/StatementText.h"

#include <algorithm>

namespace StatementText {
namespace {
constexpr int kShortestSelection = 5;

bool startsWithWord(QStringView text, QStringView word) {
    return text.left(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Blanks, tabs and line ends: what both engines take as white space between words.
bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// What the scanner finds at a position: plain code, or a stretch in which ";", quotes and comment
// marks are text: a string literal or quoted name ('...', "...", [...], `...`), or a comment. Every
// function here that looks for a ";", a word or a comment scans with it, so that all agree.
enum class Stretch { Code, Quoted, Comment };
struct Span {
    Stretch kind;
    qsizetype end; // one past the last character: the closing mark, or the text's end without one
};

qsizetype endOfLine(const QString& text, qsizetype from) {
    qsizetype i = from;
    while (i < text.size() && text[i] != '\n' && text[i] != '\r')
        ++i;
    return i;
}

qsizetype pastClosing(const QString& text, qsizetype from, QStringView close) {
    const qsizetype at = text.indexOf(close, from);
    return at < 0 ? text.size() : at + close.size();
}

// A doubled quote inside a literal or name closes one stretch and opens the next at once, which
// keeps everything between them text. A line comment ends before its line end.
Span spanAt(const QString& text, qsizetype i) {
    const QChar c = text[i];
    const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
    if (c == '\'' || c == '"' || c == '`')
        return {Stretch::Quoted, pastClosing(text, i + 1, QStringView(&c, 1))};
    if (c == '[')
        return {Stretch::Quoted, pastClosing(text, i + 1, u"]")};
    if (c == '-' && next == '-')
        return {Stretch::Comment, endOfLine(text, i + 2)};
    if (c == '/' && next == '*')
        return {Stretch::Comment, pastClosing(text, i + 2, u"*/")};
    return {Stretch::Code, i + 1};
}

// The position is plain code, not inside a literal, quoted name or comment.
bool isCodeAt(const QString& text, qsizetype at) {
    qsizetype i = 0;
    while (i < at)
        i = spanAt(text, i).end;
    return i == at;
}

// Where the first character after the blanks and comments from `from` on stands.
qsizetype skipBlanksAndComments(const QString& text, qsizetype from) {
    qsizetype i = from;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
            continue;
        }
        const Span span = spanAt(text, i);
        if (span.kind != Stretch::Comment)
            break;
        i = span.end;
    }
    return i;
}

// Appends the character at i as fClean has it and moves past it (past both of a "\r\n").
void appendCleaned(QString& clean, const QString& text, qsizetype& i) {
    const QChar c = text[i++];
    if (c == '\r') {
        clean += '\n';
        if (i < text.size() && text[i] == '\n')
            ++i;
    } else if (c == '\n' || c == '\t' || c.unicode() >= 32) {
        clean += c;
    } else {
        clean += ' ';
    }
}

const QStringList kKeepingWords{"SELECT", "WITH", "SAVEPOINT", "SET", "LOCK"};
const QStringList kDefiningWords{"CREATE",  "ALTER",   "DROP",  "TRUNCATE", "RENAME", "GRANT",    "REVOKE",
                                 "COMMENT", "ANALYZE", "AUDIT", "NOAUDIT",  "PURGE",  "FLASHBACK"};
} // namespace

QString fClean(const QString& text) {
    // Most texts hold nothing to clean: they are handed on as they are, not copied.
    const bool nothingToClean = std::none_of(
        text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 32 && c != '\n' && c != '\t'; });
    if (nothingToClean)
        return text;
    QString clean;
    clean.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const Span span = spanAt(text, i);
        if (span.kind == Stretch::Quoted) {
            clean += QStringView(text).sliced(i, span.end - i);
            i = span.end;
        } else {
            while (i < span.end)
                appendCleaned(clean, text, i);
        }
    }
    return clean;
}

QString fPick(const QString& editorText, int selStart, int selLength) {
    if (selLength > 0 && selStart >= 0 && selStart < editorText.size()) {
        const QString selection = fClean(editorText.mid(selStart, selLength));
        if (selection.size() >= kShortestSelection)
            return selection;
    }
    return fClean(editorText);
}

Route fRoute(const QString& statement, bool oracle, bool explain) {
    const QStringView text = QStringView(statement).sliced(skipBlanksAndComments(statement, 0));
    if (oracle && startsWithWord(text, u"SELECT DBMS_"))
        return Route::Lob;
    // Oracle's queries that begin with WITH return rows as a SELECT does.
    if (startsWithWord(text, u"SELECT") || (oracle && fFirstWord(statement) == QLatin1String("WITH")))
        return oracle && explain ? Route::Explain : Route::Query;
    return Route::Script;
}

QStringList fSplitScript(const QString& script) {
    QStringList parts;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i < script.size();) {
        const Span span = spanAt(script, i);
        if (span.kind == Stretch::Code && script[i] == ';') {
            parts << script.mid(partStart, i - partStart);
            partStart = i + 1;
        }
        i = span.end;
    }
    parts << script.mid(partStart);
    return parts;
}

QString fTrimmed(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

bool fHoldsStatement(const QString& text) {
    return skipBlanksAndComments(text, 0) < text.size();
}

QString fFirstWord(const QString& statement) {
    qsizetype i = skipBlanksAndComments(statement, 0);
    QString word;
    while (i < statement.size() && (statement[i].isLetter() || statement[i] == '_'))
        word += statement[i++].toUpper();
    return word;
}

QString fWithoutTrailingSemicolon(const QString& statement) {
    qsizetype end = statement.size();
    while (end > 0 && isBlank(statement[end - 1]))
        --end;
    const bool endsWithSemicolon = end > 0 && statement[end - 1] == ';' && isCodeAt(statement, end - 1);
    return endsWithSemicolon ? statement.left(end - 1) : statement;
}

Query fQuery(const QString& text) {
    // Only as far as the first ";" and what follows it: a long script is not cut into its parts.
    for (qsizetype i = 0; i < text.size();) {
        const Span span = spanAt(text, i);
        if (span.kind == Stretch::Code && text[i] == ';') {
            qsizetype after = i + 1;
            while ((after = skipBlanksAndComments(text, after)) < text.size() && text[after] == ';')
                ++after;
            if (after < text.size())
                return Query{text.left(i), true};
            break;
        }
        i = span.end;
    }
    return Query{fWithoutTrailingSemicolon(text), false};
}

Effect fTransactionEffect(const QString& statement) {
    const QString word = fFirstWord(statement);
    // ROLLBACK TO a savepoint keeps what came before the savepoint.
    const qsizetype afterWord = skipBlanksAndComments(statement, 0) + word.size();
    if (word == QLatin1String("ROLLBACK") && fFirstWord(statement.mid(afterWord)) == QLatin1String("TO"))
        return Effect::Keeps;
    if (word == QLatin1String("COMMIT"))
        return Effect::Commits;
    if (word == QLatin1String("ROLLBACK"))
        return Effect::RollsBack;
    if (kDefiningWords.contains(word))
        return Effect::Defines;
    if (kKeepingWords.contains(word))
        return Effect::Keeps;
    return Effect::Changes;
}

QString fQuoted(const QString& value) {
    return "'" + QString(value).replace("'", "''") + "'";
}

} // namespace StatementText
