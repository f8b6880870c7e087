package vemobench;

import java.sql.Connection;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.sql.Statement;
import java.util.ArrayList;
import java.util.List;

/**
 * The benchmarks' baseline: a loop written in Java over the same driver and connection as the
 * program, running a query as the program runs it (a scroll-insensitive, updatable result set)
 * and reading every value with getString into memory, or running a script's statements one by one.
 */
public final class JavaLoop {
    private JavaLoop() {
    }

    /** Reads every row of the query; returns how many there were. */
    public static int readAll(Connection connection, String sql) throws SQLException {
        List<String[]> rows = new ArrayList<>();
        try (Statement statement = connection.createStatement(ResultSet.TYPE_SCROLL_INSENSITIVE,
                ResultSet.CONCUR_UPDATABLE); ResultSet result = statement.executeQuery(sql)) {
            int columns = result.getMetaData().getColumnCount();
            while (result.next()) {
                String[] row = new String[columns];
                for (int i = 0; i < columns; ++i)
                    row[i] = result.getString(i + 1);
                rows.add(row);
            }
        }
        return rows.size();
    }

    /** Runs each statement in turn, as a script's commands run; returns how many ran. */
    public static int runAll(Connection connection, String[] statements) throws SQLException {
        int ran = 0;
        for (String sql : statements) {
            try (Statement statement = connection.createStatement()) {
                statement.executeUpdate(sql);
            }
            ++ran;
        }
        return ran;
    }

    /** Reads every row of each query in turn, as the catalogue lists are filled; returns the rows. */
    public static int readLists(Connection connection, String[] queries) throws SQLException {
        int rows = 0;
        for (String sql : queries)
            rows += readAll(connection, sql);
        return rows;
    }
}
