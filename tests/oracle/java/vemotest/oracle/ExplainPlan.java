package vemotest.oracle;

import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** Fills plan_table with an Oracle-style plan built from H2's own plan of the statement. */
public final class ExplainPlan {
    // A table in H2's plan, followed by the comment that tells how it is read.
    private static final Pattern ACCESS =
            Pattern.compile("\"([^\"]+)\"\\.\"([^\"]+)\"(?:\\s+\"[^\"]+\")?\\s*/\\*\\s*([^*]*?)\\s*\\*/");

    private ExplainPlan() {}

    private static final class Step {
        final String operation;
        final String options;
        final String owner;
        final String object;
        final int depth;

        Step(String operation, String options, String owner, String object, int depth) {
            this.operation = operation;
            this.options = options;
            this.owner = owner;
            this.object = object;
            this.depth = depth;
        }
    }

    public static void fill(Connection h2, String statement) throws SQLException {
        String plan;
        try (Statement s = h2.createStatement(); ResultSet r = s.executeQuery("EXPLAIN " + statement)) {
            r.next();
            plan = r.getString(1);
        }
        store(h2, steps(h2, statement, plan));
    }

    private static List<Step> steps(Connection h2, String statement, String plan) throws SQLException {
        List<Step> steps = new ArrayList<>();
        String kind = firstWord(statement);
        steps.add(new Step(kind + " STATEMENT", null, null, null, 0));
        List<String[]> accesses = new ArrayList<>();
        Matcher m = ACCESS.matcher(plan);
        while (m.find())
            accesses.add(new String[] {m.group(1), m.group(2), m.group(3)});
        int depth = 1;
        if (!kind.equals("SELECT") && !accesses.isEmpty())
            steps.add(new Step(kind, null, accesses.get(0)[0], accesses.get(0)[1], depth++));
        if (accesses.size() > 1)
            steps.add(new Step("NESTED LOOPS", null, null, null, depth++));
        if (accesses.isEmpty() && kind.equals("SELECT"))
            steps.add(new Step("FAST DUAL", null, null, null, depth));
        for (String[] a : accesses)
            addAccess(h2, steps, a[0], a[1], a[2], depth);
        return steps;
    }

    private static void addAccess(Connection h2, List<Step> steps, String owner, String table, String how, int depth)
            throws SQLException {
        if (how.endsWith(".tableScan")) {
            steps.add(new Step("TABLE ACCESS", "FULL", owner, table, depth));
            return;
        }
        int colon = how.indexOf(':');
        String index = colon < 0 ? how : how.substring(0, colon);
        index = index.substring(index.indexOf('.') + 1);
        String scan = index.startsWith("PRIMARY_KEY") ? "UNIQUE SCAN" : "RANGE SCAN";
        steps.add(new Step("TABLE ACCESS", "BY INDEX ROWID", owner, table, depth));
        steps.add(new Step("INDEX", scan, owner, dictionaryName(h2, owner, index), depth + 1));
    }

    // The index as the data dictionary names it.
    private static String dictionaryName(Connection h2, String owner, String index) throws SQLException {
        try (PreparedStatement p = h2.prepareStatement(
                "SELECT INDEX_NAME FROM SYS.STANDIN_INDEX_NAMES WHERE INDEX_SCHEMA = ? AND H2_INDEX_NAME = ?")) {
            p.setString(1, owner);
            p.setString(2, index);
            try (ResultSet r = p.executeQuery()) {
                return r.next() ? r.getString(1) : index;
            }
        }
    }

    private static String firstWord(String statement) {
        String word = statement.trim().split("\\s+", 2)[0].toUpperCase(Locale.ROOT);
        return word.isEmpty() ? "SELECT" : word;
    }

    // Ids follow the tree in pre-order; each step's parent is the nearest earlier step one level up.
    private static void store(Connection h2, List<Step> steps) throws SQLException {
        String sql = "INSERT INTO SYS.PLAN_TABLE (STATEMENT_ID, TIMESTAMP, OPERATION, OPTIONS, OBJECT_OWNER,"
                + " OBJECT_NAME, ID, PARENT_ID, DEPTH, POSITION) VALUES (NULL, CURRENT_TIMESTAMP, ?, ?, ?, ?, ?, ?, ?, ?)";
        int[] lastAtDepth = new int[steps.size() + 1];
        int[] childCount = new int[steps.size() + 1];
        try (PreparedStatement p = h2.prepareStatement(sql)) {
            for (int id = 0; id < steps.size(); id++) {
                Step s = steps.get(id);
                lastAtDepth[s.depth] = id;
                Integer parent = s.depth == 0 ? null : lastAtDepth[s.depth - 1];
                int position = parent == null ? 1 : ++childCount[parent];
                p.setString(1, s.operation);
                p.setString(2, s.options);
                p.setString(3, s.owner);
                p.setString(4, s.object);
                p.setInt(5, id);
                p.setObject(6, parent);
                p.setInt(7, s.depth);
                p.setInt(8, position);
                p.executeUpdate();
            }
        }
    }
}
