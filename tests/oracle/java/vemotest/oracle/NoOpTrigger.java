package vemotest.oracle;

import java.sql.Connection;
import org.h2.api.Trigger;

/** A trigger that does nothing: test schemas need triggers to list, not their effect. */
public class NoOpTrigger implements Trigger {
    @Override
    public void fire(Connection conn, Object[] oldRow, Object[] newRow) {}
}
