package oracle.jdbc.driver;

import java.sql.Connection;
import java.sql.Driver;
import java.sql.DriverManager;
import java.sql.DriverPropertyInfo;
import java.sql.SQLException;
import java.sql.SQLFeatureNotSupportedException;
import java.util.Properties;
import java.util.logging.Logger;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import vemotest.oracle.Forwarder;
import vemotest.oracle.LoadHold;
import vemotest.oracle.OracleErrors;

/**
 * Test driver loaded by the program under the class name it expects. It accepts
 * jdbc:oracle:thin:@//host:port/name and forwards to the H2 server the tests start on that host
 * and port, in H2's Oracle compatibility mode.
 */
public class OracleDriver implements Driver {
    private static final String PREFIX = "jdbc:oracle:thin:@";
    // Host and database name are kept to plain characters: they end up inside an H2 URL, where a
    // ';' would add settings of its own.
    private static final Pattern ADDRESS =
            Pattern.compile("//([A-Za-z0-9._\\-]+):([0-9]{1,5})/([A-Za-z0-9_$#.\\-]+)");

    static {
        LoadHold.await();
        try {
            DriverManager.registerDriver(new OracleDriver());
        } catch (SQLException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    @Override
    public boolean acceptsURL(String url) {
        return url != null && url.startsWith(PREFIX);
    }

    @Override
    public Connection connect(String url, Properties info) throws SQLException {
        if (!acceptsURL(url))
            return null;
        Matcher m = ADDRESS.matcher(url.substring(PREFIX.length()));
        if (!m.matches())
            throw OracleErrors.invalidConnectString();
        // Lazy execution makes the server hand a forward-only result's rows out as they are read, as
        // a server does; else H2 makes the whole result before the first row.
        String h2Url = "jdbc:h2:tcp://" + m.group(1) + ":" + m.group(2) + "/" + m.group(3)
                + ";MODE=Oracle;LAZY_QUERY_EXECUTION=TRUE";
        Properties h2Info = new Properties();
        h2Info.setProperty("user", info.getProperty("user", ""));
        h2Info.setProperty("password", info.getProperty("password", ""));
        try {
            Connection h2 = new org.h2.Driver().connect(h2Url, h2Info);
            Forwarder.enterUserSchema(h2);
            return Forwarder.wrap(h2, m.group(2));
        } catch (SQLException e) {
            throw OracleErrors.translate(e);
        }
    }

    @Override
    public DriverPropertyInfo[] getPropertyInfo(String url, Properties info) {
        return new DriverPropertyInfo[0];
    }

    @Override
    public int getMajorVersion() {
        return 11;
    }

    @Override
    public int getMinorVersion() {
        return 2;
    }

    @Override
    public boolean jdbcCompliant() {
        return true;
    }

    @Override
    public Logger getParentLogger() throws SQLFeatureNotSupportedException {
        throw new SQLFeatureNotSupportedException();
    }
}
