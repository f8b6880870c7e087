package vemotest.oracle;

import java.sql.Connection;
import java.sql.SQLException;

/**
 * Faults of a server that a test names by the server's port in a system property, as SilentServer
 * does: a server that refuses every roll back, and a connection lost after the server has carried
 * out a commit, before its answer reaches the program. An Oracle connection's abort ends the session
 * without the close's commit; the server then rolls back what was open.
 */
final class ConnectionFaults {
    static final String REFUSE_ROLLBACK_PROPERTY = "vemotest.oracle.refuseRollbackPort";
    static final String LOSE_AFTER_COMMIT_PROPERTY = "vemotest.oracle.loseAfterCommitPort";

    private ConnectionFaults() {
    }

    /** True when a call on an H2 connection was answered here; false to pass it on. */
    static boolean answer(Connection h2, String method, Object[] args, String port) throws SQLException {
        boolean noArguments = args == null || args.length == 0;
        switch (method) {
        case "abort":
            // H2 keeps an aborted connection as it is; its close rolls back.
            h2.close();
            return true;
        case "rollback":
            if (noArguments && port.equals(System.getProperty(REFUSE_ROLLBACK_PROPERTY)))
                throw OracleErrors.ora(604, "error occurred at recursive SQL level 1", null);
            return false;
        case "commit":
            if (!port.equals(System.getProperty(LOSE_AFTER_COMMIT_PROPERTY)))
                return false;
            h2.commit();
            h2.close();
            throw OracleErrors.lostConnection();
        default:
            return false;
        }
    }
}
