package vemotest.oracle;

import java.io.File;

/**
 * A driver whose load takes long: while the environment variable VEMO_TEST_DRIVER_HOLD names a
 * file that does not exist yet, the driver's class initialization goes on, looking classes up and
 * asking them for their constructors as a large driver's load does, and returns once the file is
 * there. Without the variable the driver loads at once.
 */
public final class LoadHold {
    static final String HOLD_VARIABLE = "VEMO_TEST_DRIVER_HOLD";

    private static final String[] LOOKED_UP = {"java.util.HashMap", "java.util.ArrayList",
            "java.util.concurrent.ConcurrentHashMap", "java.sql.DriverManager", "java.net.Socket",
            "java.util.zip.ZipFile", "java.lang.StringBuilder", "java.util.Properties"};

    private LoadHold() {
    }

    public static void await() {
        String path = System.getenv(HOLD_VARIABLE);
        if (path == null || path.isEmpty())
            return;
        File released = new File(path);
        while (!released.exists()) {
            for (String name : LOOKED_UP) {
                try {
                    Class.forName(name).getDeclaredConstructors();
                } catch (ClassNotFoundException e) {
                    throw new IllegalStateException(e);
                }
            }
            try {
                Thread.sleep(1);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }
}
