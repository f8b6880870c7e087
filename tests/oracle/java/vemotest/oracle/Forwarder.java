package vemotest.oracle;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.math.BigDecimal;
import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.ResultSetMetaData;
import java.sql.SQLException;
import java.sql.Statement;
import java.sql.Types;
import java.util.Set;

/**
 * Wraps every JDBC object that H2 hands out, so that its errors carry Oracle's codes and the
 * statements that H2 cannot parse are answered here.
 */
public final class Forwarder implements InvocationHandler {
    private final Object target;
    private final Connection h2;
    // The server's port, as the program's address gave it.
    private final String port;
    // The SQL types of a result set's columns, read once when a value is first read as text.
    private int[] columnTypes;

    private Forwarder(Object target, Connection h2, String port) {
        this.target = target;
        this.h2 = h2;
        this.port = port;
    }

    public static Connection wrap(Connection h2, String port) {
        return (Connection) proxy(Connection.class, h2, h2, port);
    }

    /** Oracle users work in the schema of their own name, with the dictionary views beside it. */
    public static void enterUserSchema(Connection h2) throws SQLException {
        String user;
        boolean hasSchema;
        try (Statement s = h2.createStatement();
                ResultSet r = s.executeQuery("SELECT CURRENT_USER, (SELECT COUNT(*) FROM INFORMATION_SCHEMA.SCHEMATA"
                        + " WHERE SCHEMA_NAME = CURRENT_USER) FROM DUAL")) {
            r.next();
            user = r.getString(1);
            hasSchema = r.getInt(2) > 0;
        }
        String own = hasSchema ? quote(user) : "PUBLIC";
        try (Statement s = h2.createStatement()) {
            s.execute("SET SCHEMA " + own);
            s.execute("SET SCHEMA_SEARCH_PATH " + own + ", SYS");
        }
    }

    private static String quote(String name) {
        return "\"" + name.replace("\"", "\"\"") + "\"";
    }

    private static Object proxy(Class<?> type, Object target, Connection h2, String port) {
        return Proxy.newProxyInstance(Forwarder.class.getClassLoader(), new Class<?>[] {type},
                new Forwarder(target, h2, port));
    }

    @Override
    public Object invoke(Object self, Method method, Object[] args) throws Throwable {
        switch (method.getName()) {
        case "equals":
            return args != null && args.length == 1 && self == args[0];
        case "hashCode":
            return System.identityHashCode(self);
        case "unwrap":
        case "isWrapperFor":
            return method.invoke(target, args);
        default:
            break;
        }
        if (target instanceof Statement && method.getName().equals("cancel"))
            SilentServer.awaitAnswer(port);
        try {
            Semicolons.refuseInStatement(method, args);
            Object answer = answerHere(method, args);
            if (answer != NOT_HANDLED)
                return answer;
            rewriteSqlArgument(method, args);
            return wrapResult(method.getReturnType(), method.invoke(target, args));
        } catch (InvocationTargetException e) {
            Throwable cause = e.getCause();
            if (cause instanceof SQLException)
                throw OracleErrors.translate((SQLException) cause, target);
            throw cause;
        } catch (SQLException e) {
            throw OracleErrors.translate(e, target);
        }
    }

    private static final Object NOT_HANDLED = new Object();

    // The moves of a scrollable result set, which H2 lets pass on a forward-only one before its
    // first row.
    private static final Set<String> SCROLLS =
            Set.of("beforeFirst", "first", "last", "afterLast", "absolute", "relative", "previous");

    // EXPLAIN PLAN FOR runs on a plain statement, as a query, an update or a bare execute; a CLOB
    // is given only for a CLOB column, where H2 would convert any value; a number reads as its plain
    // digits; closing a connection commits its open work, as the thin driver does; a forward-only
    // result set refuses every move but next(), as the thin driver's does.
    private Object answerHere(Method method, Object[] args) throws SQLException {
        if (target instanceof ResultSet && SCROLLS.contains(method.getName())
                && ((ResultSet) target).getType() == ResultSet.TYPE_FORWARD_ONLY)
            throw OracleErrors.forwardOnly(method.getName());
        if (target instanceof ResultSet && method.getName().equals("getClob")) {
            checkClobColumn((ResultSet) target, args[0]);
            return NOT_HANDLED;
        }
        if (target instanceof ResultSet && method.getName().equals("getString"))
            return numberText((ResultSet) target, args[0]);
        if (target instanceof Connection && method.getName().equals("close")) {
            closeCommitting((Connection) target);
            return null;
        }
        if (target instanceof Connection && ConnectionFaults.answer((Connection) target, method.getName(), args, port))
            return null;
        if (!(target instanceof Statement) || target instanceof PreparedStatement || args == null || args.length == 0
                || !(args[0] instanceof String))
            return NOT_HANDLED;
        String sql = (String) args[0];
        String explained = SqlRewriter.explainedStatement(sql);
        if (explained == null)
            return NOT_HANDLED;
        switch (method.getName()) {
        case "executeQuery":
            ExplainPlan.fill(h2, explained);
            return wrapResult(ResultSet.class, ((Statement) target).executeQuery("SELECT 1 FROM DUAL WHERE 1 = 0"));
        case "executeUpdate":
            ExplainPlan.fill(h2, explained);
            return 0;
        case "execute":
            ExplainPlan.fill(h2, explained);
            return false;
        default:
            return NOT_HANDLED;
        }
    }

    private static void checkClobColumn(ResultSet rows, Object column) throws SQLException {
        int index = column instanceof Integer ? (Integer) column : rows.findColumn((String) column);
        int type = rows.getMetaData().getColumnType(index);
        if (type != Types.CLOB && type != Types.NCLOB)
            throw OracleErrors.invalidColumnType("getCLOB");
    }

    private static void closeCommitting(Connection connection) throws SQLException {
        try {
            if (!connection.isClosed() && !connection.getAutoCommit())
                connection.commit();
        } finally {
            connection.close();
        }
    }

    // A server's NUMBER keeps no trailing zeros and is never written with an exponent; H2 writes
    // its decimal values as BigDecimal.toString does (10 without a precision reads "1E+1").
    private Object numberText(ResultSet rows, Object column) throws SQLException {
        int index = column instanceof Integer ? (Integer) column : rows.findColumn((String) column);
        int type = columnType(rows, index);
        if (type != Types.NUMERIC && type != Types.DECIMAL)
            return NOT_HANDLED;
        BigDecimal value = rows.getBigDecimal(index);
        if (value == null)
            return null;
        return value.signum() == 0 ? "0" : value.stripTrailingZeros().toPlainString();
    }

    private int columnType(ResultSet rows, int index) throws SQLException {
        if (columnTypes == null) {
            ResultSetMetaData meta = rows.getMetaData();
            columnTypes = new int[meta.getColumnCount() + 1];
            for (int i = 1; i < columnTypes.length; i++)
                columnTypes[i] = meta.getColumnType(i);
        }
        return index > 0 && index < columnTypes.length ? columnTypes[index] : Types.OTHER;
    }

    // The calls that run (or prepare) the statement whose SQL text is their first argument.
    private static final Set<String> STATEMENT_CALLS = Set.of("execute", "executeQuery", "executeUpdate",
            "executeLargeUpdate", "addBatch", "prepareStatement", "prepareCall");

    private static String sqlArgument(Object[] args) {
        return args != null && args.length > 0 && args[0] instanceof String ? (String) args[0] : null;
    }

    /** The SQL text of a statement-running call, or null for any other call. */
    static String statementSql(Method method, Object[] args) {
        return STATEMENT_CALLS.contains(method.getName()) ? sqlArgument(args) : null;
    }

    // nativeSQL runs nothing, but answers the text as the server would take it.
    private static void rewriteSqlArgument(Method method, Object[] args) {
        String sql = sqlArgument(args);
        if (sql != null && (STATEMENT_CALLS.contains(method.getName()) || method.getName().equals("nativeSQL")))
            args[0] = SqlRewriter.rewrite(sql);
    }

    private Object wrapResult(Class<?> declared, Object result) {
        if (result == null || !declared.isInterface() || !declared.getName().startsWith("java.sql."))
            return result;
        return proxy(declared, result, h2, port);
    }
}
