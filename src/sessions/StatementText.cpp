#include "sessions/StatementText.h"

namespace StatementText {
namespace {
constexpr int kShortestSelection = 5;

bool startsWithWord(const QString& text, const QString& word) {
    return text.left(word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

QString withoutLeadingBlanks(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}
} // namespace

QString fClean(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\r') {
            clean += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n' || c.unicode() >= 32) {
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
    for (int i = 0; i < script.size(); ++i) {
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

QString fWithoutTrailingSemicolon(const QString& statement) {
    return statement.endsWith(';') ? statement.chopped(1) : statement;
}

QString fQuoted(const QString& value) {
    return "'" + QString(value).replace("'", "''") + "'";
}

} // namespace StatementText
