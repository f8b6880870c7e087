package vemotest.oracle;

import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** Oracle syntax that H2 does not parse, turned into what H2 does. */
public final class SqlRewriter {
    private static final Pattern EXPLAIN = Pattern.compile("(?is)^\\s*EXPLAIN\\s+PLAN\\s+FOR\\s+(.*)$");
    // The plan read as a tree from its top step; plan rows are stored in that order already.
    private static final Pattern PLAN_TREE = Pattern.compile(
            "(?is)\\bstart\\s+with\\s+id\\s*=\\s*0\\s+connect\\s+by\\s+prior\\s+id\\s*=\\s*parent_id\\b");
    private static final Pattern LEVEL = Pattern.compile("(?i)\\blevel\\b");
    // DBMS_RANDOM.VALUE, called with or without brackets: H2 reserves the name VALUE.
    private static final Pattern RANDOM_VALUE = Pattern.compile("(?i)\\bDBMS_RANDOM\\.VALUE\\b(\\s*\\(\\s*\\))?");

    private SqlRewriter() {}

    /** The statement to explain, or null when the text is no EXPLAIN PLAN FOR. */
    public static String explainedStatement(String sql) {
        Matcher m = EXPLAIN.matcher(sql);
        return m.matches() ? m.group(1) : null;
    }

    public static String rewrite(String sql) {
        sql = RANDOM_VALUE.matcher(sql).replaceAll("DBMS_RANDOM.RANDOM_VALUE()");
        Matcher tree = PLAN_TREE.matcher(sql);
        if (!tree.find())
            return sql;
        String flat = tree.replaceFirst("ORDER BY id");
        return LEVEL.matcher(flat).replaceAll("(depth + 1)");
    }
}
