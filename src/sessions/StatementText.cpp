#include "sessions/StatementText.h"

namespace StatementText {
namespace {
constexpr int kShortestSelection = 5;

bool startsWithWord(const QString& text, const QString& word) {
    return text.left(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Blanks, tabs and line ends: what both engines take as white space between words.
bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

QString withoutLeadingBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

// Where the first character after the blanks and comments from `from` on stands.
qsizetype skipBlanksAndComments(const QString& text, qsizetype from) {
    qsizetype i = from;
    while (i < text.size()) {
        if (isBlank(text[i])) {
            ++i;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = text.indexOf('\n', i);
            i = end < 0 ? text.size() : end + 1;
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? text.size() : end + 2;
        } else {
            break;
        }
    }
    return i;
}

const QStringList kKeepingWords{"SELECT", "WITH", "SAVEPOINT", "SET", "LOCK"};
const QStringList kEndingWords{"COMMIT",   "ROLLBACK", "CREATE",  "ALTER",  "DROP",
                               "TRUNCATE", "RENAME",   "GRANT",   "REVOKE", "COMMENT",
                               "ANALYZE",  "AUDIT",    "NOAUDIT", "PURGE",  "FLASHBACK"};
} // namespace

QString fClean(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\r') {
            clean += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n' || c == '\t' || c.unicode() >= 32) {
            clean += c;
        } else {
            clean += ' ';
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
    const QString text = withoutLeadingBlanks(statement);
    if (oracle && startsWithWord(text, QStringLiteral("SELECT DBMS_")))
        return Route::Lob;
    if (startsWithWord(text, QStringLiteral("SELECT")))
        return oracle && explain ? Route::Explain : Route::Query;
    return Route::Script;
}

QStringList fSplitScript(const QString& script) {
    QStringList parts;
    QString current;
    enum class In { Code, Literal, Name, LineComment, BlockComment } in = In::Code;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < script.size() ? script[i + 1] : QChar();
        switch (in) {
        case In::Code:
            if (c == ';') {
                parts << current;
                current.clear();
                continue;
            }
            if (c == '\'')
                in = In::Literal;
            else if (c == '"')
                in = In::Name;
            else if (c == '-' && next == '-')
                in = In::LineComment;
            else if (c == '/' && next == '*')
                in = In::BlockComment;
            break;
        case In::Literal:
            if (c == '\'')
                in = In::Code; // a doubled quote leaves and re-enters at once
            break;
        case In::Name:
            if (c == '"')
                in = In::Code;
            break;
        case In::LineComment:
            if (c == '\n' || c == '\r')
                in = In::Code;
            break;
        case In::BlockComment:
            if (c == '*' && next == '/') {
                current += c;
                current += next;
                ++i;
                in = In::Code;
                continue;
            }
            break;
        }
        current += c;
    }
    parts << current;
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
    return end > 0 && statement[end - 1] == ';' ? statement.left(end - 1) : statement;
}

Query fQuery(const QString& text) {
    const QString statement = fWithoutTrailingSemicolon(text);
    const QStringList parts = fSplitScript(statement);
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (fHoldsStatement(parts[i]))
            return Query{parts.first(), true};
    return Query{statement, false};
}

Effect fTransactionEffect(const QString& statement) {
    const QString word = fFirstWord(statement);
    // ROLLBACK TO a savepoint keeps what came before the savepoint.
    const qsizetype afterWord = skipBlanksAndComments(statement, 0) + word.size();
    if (word == QLatin1String("ROLLBACK") && fFirstWord(statement.mid(afterWord)) == QLatin1String("TO"))
        return Effect::Keeps;
    if (kEndingWords.contains(word))
        return Effect::Ends;
    if (kKeepingWords.contains(word))
        return Effect::Keeps;
    return Effect::Changes;
}

QString fQuoted(const QString& value) {
    return "'" + QString(value).replace("'", "''") + "'";
}

} // namespace StatementText
