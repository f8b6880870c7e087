package vemotest.oracle;

import java.sql.SQLException;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/** Turns H2's errors into the error codes and texts an Oracle server and its thin driver give. */
public final class OracleErrors {
    private static final Pattern ORA = Pattern.compile("ORA-(\\d{5}): (.*?)(?:; SQL statement:|[\\r\\n\\[]|$)");

    private OracleErrors() {}

    public static SQLException translate(SQLException e) {
        return translate(e, null);
    }

    /** As translate(e), for an error raised by a call on `source` (a connection, statement or result set). */
    public static SQLException translate(SQLException e, Object source) {
        if (e instanceof OracleStyle)
            return e;
        if (e.getErrorCode() == 90007)
            return closedObject(source, e);
        Matcher m = ORA.matcher(String.valueOf(e.getMessage()));
        if (m.find())
            return ora(Integer.parseInt(m.group(1)), m.group(2).trim(), e);
        switch (e.getErrorCode()) {
        case 42102: case 42103: case 42104:
            return ora(942, "table or view does not exist", e);
        case 42122: case 90022:
            return ora(904, "invalid identifier", e);
        case 42000: case 42001:
            return ora(900, "invalid SQL statement", e);
        case 42101: case 90045: case 90035:
            return ora(955, "name is already used by an existing object", e);
        case 23505:
            return ora(1, "unique constraint violated", e);
        case 23502:
            return ora(1400, "cannot insert NULL", e);
        case 23503: case 23506:
            return ora(2291, "integrity constraint violated - parent key not found", e);
        case 23513: case 23514:
            return ora(2290, "check constraint violated", e);
        case 22001:
            if (String.valueOf(e.getMessage()).contains(" NUMERIC("))
                return ora(1438, "value larger than specified precision allowed for this column", e);
            return ora(12899, "value too large for column", e);
        case 22018:
            return ora(1722, "invalid number", e);
        case 22012:
            return ora(1476, "divisor is equal to zero", e);
        case 28000:
            return ora(1017, "invalid username/password; logon denied", e);
        case 90149: case 90146: case 90013:
            return ora(12514, "TNS:listener does not currently know of service requested in connect descriptor", e);
        // H2 says "connection broken" both when it cannot reach the server and when a connection
        // it had goes away; the thin driver tells the two apart.
        case 90067: case 90028: case 90031:
            if (source != null)
                return driver(17410, "No more data to read from socket", e);
            return driver(17002, "IO Error: The Network Adapter could not establish the connection", e);
        case 22003:
            return ora(1438, "value larger than specified precision allowed for this column", e);
        case 22007:
            return ora(1861, "literal does not match format string", e);
        case 42121:
            return ora(957, "duplicate column name", e);
        case 40001:
            return ora(60, "deadlock detected while waiting for resource", e);
        case 50200:
            return ora(54, "resource busy and acquire with NOWAIT specified or timeout expired", e);
        case 90016:
            return ora(979, "not a GROUP BY expression", e);
        case 90054:
            return ora(934, "group function is not allowed here", e);
        // The database closes under the session: the server is shutting down.
        case 90098:
            return ora(1089, "immediate shutdown or close in progress - no operations are permitted", e);
        // A session the server has closed: "database is already closed".
        case 90121:
            return driver(17008, "Closed Connection", e);
        default:
            // Whatever has no counterpart of its own is the server's internal error, as Oracle
            // reports one: the underlying code and text go in its arguments.
            return ora(600, "internal error code, arguments: [" + e.getErrorCode() + "], [" + text(e) + "]", e);
        }
    }

    // H2's message without the statement it quotes and its own code at the end.
    private static String text(SQLException e) {
        String message = String.valueOf(e.getMessage());
        int statement = message.indexOf("; SQL statement:");
        if (statement >= 0)
            message = message.substring(0, statement);
        return message.replaceAll("\\s*\\[\\d+-\\d+\\]\\s*$", "").replaceAll("\\s+", " ").trim();
    }

    // The thin driver names the object that was closed.
    private static SQLException closedObject(Object source, SQLException e) {
        if (source instanceof java.sql.ResultSet)
            return driver(17010, "Closed Resultset", e);
        if (source instanceof java.sql.Statement)
            return driver(17009, "Closed Statement", e);
        return driver(17008, "Closed Connection", e);
    }

    public static SQLException invalidConnectString() {
        return new OracleStyle("IO Error: Invalid connection string format, a valid format is: \"host:port:sid\"",
                "08006", 17067, null);
    }

    public static SQLException invalidColumnType(String getter) {
        return driver(17004, "Invalid column type: " + getter + " not implemented for this column", null);
    }

    /** The driver's error of a connection whose server stopped answering mid-call. */
    public static SQLException lostConnection() {
        return driver(17410, "No more data to read from socket", null);
    }

    /** The driver's refusal of a move that a forward-only result set cannot make. */
    public static SQLException forwardOnly(String move) {
        return driver(17075, "Invalid operation for forward only resultset: " + move, null);
    }

    /** A server error: ORA-nnnnn and its text, as the server reports it. */
    public static SQLException ora(int code, String text, Throwable cause) {
        return new OracleStyle(String.format("ORA-%05d: %s%n", code, text), "42000", code, cause);
    }

    /** An error raised by the driver itself, which carries no ORA- prefix. */
    private static SQLException driver(int code, String text, Throwable cause) {
        return new OracleStyle(text, "08006", code, cause);
    }

    /** Marks an error as already translated, so that wrapping layers pass it on unchanged. */
    static final class OracleStyle extends SQLException {
        private static final long serialVersionUID = 1L;

        OracleStyle(String message, String state, int code, Throwable cause) {
            super(message, state, code, cause);
        }
    }
}
