package vemotest.oracle;

import java.lang.reflect.Method;
import java.sql.SQLException;
import java.util.regex.Pattern;

/**
 * An Oracle server takes one statement at a time: a ';' outside string literals, quoted names and
 * comments is refused with ORA-00911, a trailing one included. Only a PL/SQL block ends with one.
 */
final class Semicolons {
    private static final Pattern PLSQL = Pattern.compile(
            "(?is)^\\s*(BEGIN|DECLARE|CREATE\\s+(OR\\s+REPLACE\\s+)?(PROCEDURE|FUNCTION|PACKAGE|TRIGGER|TYPE))\\b");

    private Semicolons() {}

    /** Refuses the SQL text of a statement-running call, as the server would. */
    static void refuseInStatement(Method method, Object[] args) throws SQLException {
        String sql = Forwarder.statementSql(method, args);
        if (sql != null && !PLSQL.matcher(sql).find() && hasSeparator(sql))
            throw OracleErrors.ora(911, "invalid character", null);
    }

    private enum In { CODE, LITERAL, NAME, LINE_COMMENT, BLOCK_COMMENT }

    static boolean hasSeparator(String sql) {
        In in = In.CODE;
        for (int i = 0; i < sql.length(); ++i) {
            char c = sql.charAt(i);
            char next = i + 1 < sql.length() ? sql.charAt(i + 1) : '\0';
            switch (in) {
            case CODE:
                if (c == ';')
                    return true;
                if (c == '\'')
                    in = In.LITERAL;
                else if (c == '"')
                    in = In.NAME;
                else if (c == '-' && next == '-')
                    in = In.LINE_COMMENT;
                else if (c == '/' && next == '*') {
                    in = In.BLOCK_COMMENT;
                    ++i;
                }
                break;
            case LITERAL:
                if (c == '\'')
                    in = In.CODE; // a doubled quote leaves and re-enters at once
                break;
            case NAME:
                if (c == '"')
                    in = In.CODE;
                break;
            case LINE_COMMENT:
                if (c == '\n')
                    in = In.CODE;
                break;
            case BLOCK_COMMENT:
                if (c == '*' && next == '/') {
                    in = In.CODE;
                    ++i;
                }
                break;
            }
        }
        return false;
    }
}
