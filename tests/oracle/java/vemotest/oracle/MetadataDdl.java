package vemotest.oracle;

import java.sql.Clob;
import java.sql.Connection;
import java.sql.PreparedStatement;
import java.sql.ResultSet;
import java.sql.SQLException;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * DBMS_METADATA.GET_DDL on the test server: the DDL of one object of the connected user's schema
 * (or of the schema given), as a CLOB that starts with a line end and two blanks.
 */
public final class MetadataDdl {
    private MetadataDdl() {}

    public static Clob getDdl(Connection conn, String kind, String name) throws SQLException {
        return getDdl(conn, kind, name, currentUser(conn));
    }

    public static Clob getDdl(Connection conn, String kind, String name, String schema) throws SQLException {
        String k = kind == null ? "" : kind.toUpperCase(Locale.ROOT);
        String ddl;
        switch (k) {
        case "TABLE":
            ddl = table(conn, schema, name);
            break;
        case "VIEW":
            ddl = view(conn, schema, name);
            break;
        case "SEQUENCE":
            ddl = sequence(conn, schema, name);
            break;
        case "INDEX":
            ddl = index(conn, schema, name);
            break;
        case "TRIGGER":
            ddl = trigger(conn, schema, name);
            break;
        default:
            throw new SQLException("ORA-31600: invalid input value " + kind + " for parameter OBJECT_TYPE in function GET_DDL");
        }
        if (ddl == null)
            throw new SQLException("ORA-31603: object \"" + name + "\" of type " + k + " not found in schema \"" + schema + "\"");
        Clob clob = conn.createClob();
        clob.setString(1, "\n  " + ddl + "\n");
        return clob;
    }

    private static String currentUser(Connection conn) throws SQLException {
        return rows(conn, "SELECT CURRENT_USER FROM DUAL").get(0)[0];
    }

    private static String q(String owner, String name) {
        return "\"" + owner + "\".\"" + name + "\"";
    }

    private static String table(Connection conn, String owner, String name) throws SQLException {
        List<String[]> cols = rows(conn, "SELECT COLUMN_NAME, DATA_TYPE, DATA_LENGTH, DATA_PRECISION, DATA_SCALE, NULLABLE"
                + " FROM SYS.ALL_TAB_COLUMNS WHERE OWNER = ? AND TABLE_NAME = ? ORDER BY COLUMN_ID", owner, name);
        if (cols.isEmpty() || rows(conn, "SELECT 1 FROM SYS.ALL_TABLES WHERE OWNER = ? AND TABLE_NAME = ?", owner, name).isEmpty())
            return null;
        StringBuilder sb = new StringBuilder("CREATE TABLE " + q(owner, name) + "\n   (");
        for (int i = 0; i < cols.size(); i++) {
            String[] c = cols.get(i);
            sb.append(i == 0 ? "\"" : ",\n\t\"").append(c[0]).append("\" ").append(typeText(c));
            if ("N".equals(c[5]))
                sb.append(" NOT NULL ENABLE");
        }
        List<String[]> pk = rows(conn, "SELECT C.COLUMN_NAME FROM INFORMATION_SCHEMA.TABLE_CONSTRAINTS T"
                + " JOIN INFORMATION_SCHEMA.KEY_COLUMN_USAGE C ON C.CONSTRAINT_SCHEMA = T.CONSTRAINT_SCHEMA"
                + " AND C.CONSTRAINT_NAME = T.CONSTRAINT_NAME WHERE T.TABLE_SCHEMA = ? AND T.TABLE_NAME = ?"
                + " AND T.CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY C.ORDINAL_POSITION", owner, name);
        if (!pk.isEmpty())
            sb.append(",\n\t PRIMARY KEY (").append(nameList(pk)).append(")");
        return sb.append("\n   )").toString();
    }

    private static String typeText(String[] c) {
        String type = c[1];
        if (type.equals("NUMBER") && c[3] != null)
            return "NUMBER(" + c[3] + (c[4] == null || c[4].equals("0") ? "" : "," + c[4]) + ")";
        if (type.equals("VARCHAR2") || type.equals("CHAR") || type.equals("RAW"))
            return type + "(" + c[2] + ")";
        return type;
    }

    private static String view(Connection conn, String owner, String name) throws SQLException {
        List<String[]> v = rows(conn, "SELECT TEXT FROM SYS.ALL_VIEWS WHERE OWNER = ? AND VIEW_NAME = ?", owner, name);
        if (v.isEmpty())
            return null;
        List<String[]> cols = rows(conn, "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_SCHEMA = ?"
                + " AND TABLE_NAME = ? ORDER BY ORDINAL_POSITION", owner, name);
        return "CREATE OR REPLACE FORCE VIEW " + q(owner, name) + " (" + nameList(cols) + ") AS \n  " + v.get(0)[0];
    }

    private static String sequence(Connection conn, String owner, String name) throws SQLException {
        List<String[]> s = rows(conn, "SELECT MIN_VALUE, MAX_VALUE, INCREMENT_BY, LAST_NUMBER, CACHE_SIZE, CYCLE_FLAG"
                + " FROM SYS.ALL_SEQUENCES WHERE SEQUENCE_OWNER = ? AND SEQUENCE_NAME = ?", owner, name);
        if (s.isEmpty())
            return null;
        String[] r = s.get(0);
        return "CREATE SEQUENCE  " + q(owner, name) + "  MINVALUE " + r[0] + " MAXVALUE " + r[1] + " INCREMENT BY "
                + r[2] + " START WITH " + r[3] + (r[4].equals("0") ? " NOCACHE" : " CACHE " + r[4]) + "  NOORDER  "
                + ("Y".equals(r[5]) ? "CYCLE" : "NOCYCLE");
    }

    private static String index(Connection conn, String owner, String name) throws SQLException {
        List<String[]> i = rows(conn, "SELECT UNIQUENESS, TABLE_OWNER, TABLE_NAME FROM SYS.ALL_INDEXES"
                + " WHERE OWNER = ? AND INDEX_NAME = ?", owner, name);
        if (i.isEmpty())
            return null;
        List<String[]> cols = rows(conn, "SELECT COLUMN_NAME FROM SYS.ALL_IND_COLUMNS WHERE INDEX_OWNER = ?"
                + " AND INDEX_NAME = ? ORDER BY COLUMN_POSITION", owner, name);
        String unique = "UNIQUE".equals(i.get(0)[0]) ? "UNIQUE " : "";
        return "CREATE " + unique + "INDEX " + q(owner, name) + " ON " + q(i.get(0)[1], i.get(0)[2]) + " ("
                + nameList(cols) + ")";
    }

    private static String trigger(Connection conn, String owner, String name) throws SQLException {
        List<String[]> t = rows(conn, "SELECT TRIGGER_TYPE, TRIGGERING_EVENT, TABLE_OWNER, TABLE_NAME, TRIGGER_BODY"
                + " FROM SYS.ALL_TRIGGERS WHERE OWNER = ? AND TRIGGER_NAME = ?", owner, name);
        if (t.isEmpty())
            return null;
        String[] r = t.get(0);
        String[] type = r[0].split(" ", 2);
        return "CREATE OR REPLACE TRIGGER " + q(owner, name) + "\n" + type[0] + " " + r[1] + " ON " + q(r[2], r[3])
                + (type.length > 1 && type[1].startsWith("EACH") ? " FOR " + type[1] : "") + "\nCALL \"" + r[4] + "\"";
    }

    private static String nameList(List<String[]> names) {
        StringBuilder sb = new StringBuilder();
        for (String[] n : names)
            sb.append(sb.length() == 0 ? "" : ", ").append('"').append(n[0]).append('"');
        return sb.toString();
    }

    private static List<String[]> rows(Connection conn, String sql, String... args) throws SQLException {
        List<String[]> out = new ArrayList<>();
        try (PreparedStatement p = conn.prepareStatement(sql)) {
            for (int i = 0; i < args.length; i++)
                p.setString(i + 1, args[i]);
            try (ResultSet r = p.executeQuery()) {
                int n = r.getMetaData().getColumnCount();
                while (r.next()) {
                    String[] row = new String[n];
                    for (int c = 0; c < n; c++)
                        row[c] = r.getString(c + 1);
                    out.add(row);
                }
            }
        }
        return out;
    }
}
