package vemotest.oracle;

/**
 * A server that has gone silent answers no cancel either. H2's cancel only sends its request and
 * returns, so a test that stops the server's process also names the server's port in a system
 * property: a cancel sent to that port then waits, as a cancel that needs the server's answer does,
 * until the property names it no more.
 */
final class SilentServer {
    static final String PORT_PROPERTY = "vemotest.oracle.silentPort";

    private SilentServer() {
    }

    static void awaitAnswer(String port) {
        while (port.equals(System.getProperty(PORT_PROPERTY))) {
            try {
                Thread.sleep(10);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }
}
