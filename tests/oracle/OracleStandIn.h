#pragma once

#include "TestFolder.h"

#include <QProcess>
#include <QString>

#include <memory>

namespace testsupport {

// A database server that answers the program's Oracle session in tests: an H2 server on
// 127.0.0.1 at a free port, in H2's Oracle mode, holding one database with the data dictionary
// the program reads and a user with a schema of its own. The program reaches it through the test
// ojdbc5.jar (the driver jar built with the tests) at url().
class OracleStandIn {
  public:
    static constexpr const char* kDatabase = "VEMO";
    static constexpr const char* kUser = "APPUSER";
    static constexpr const char* kPassword = "app-pass";

    OracleStandIn();
    ~OracleStandIn();
    OracleStandIn(const OracleStandIn&) = delete;
    OracleStandIn& operator=(const OracleStandIn&) = delete;

    // Creates the database with the dictionary, the user and its schema, runs `seedSql` on it as
    // the administrator (objects of the user go in schema APPUSER), and starts the server. False,
    // with errorText(), when any step fails.
    bool start(const QString& seedSql = {});
    // Stops the server (the database stays, so start() may run it again).
    void stop();
    bool isRunning() const;
    // Stops the server's process where it stands, and lets it go on: meanwhile the system still
    // takes connections for it, but nothing is answered (a server that went silent). False when no
    // server runs.
    bool pause();
    bool resume();

    // Runs SQL on the running server as the administrator.
    bool runSql(const QString& sql);

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return mPort; }
    QString url() const;
    QString errorText() const { return mError; }

    // The test driver jar, and a well-formed jar that lacks the driver class.
    static QString driverJar();
    static QString jarWithoutDriver();
    // Copies the test driver jar into `folder` as ojdbc5.jar.
    static bool installDriverJar(const QString& folder);
    // Caps the heap of the test program's own Java VM, which starts at its first driver load (call
    // it before): rows that pass through a heap far smaller than themselves were not kept there.
    // The server keeps Java's default.
    static void capProgramHeap(int megabytes);

  private:
    bool runScript(const QString& h2Url, const QString& sql);
    bool startServer();
    bool waitUntilListening(int timeoutMs);

    TestFolder mDir;
    std::unique_ptr<QProcess> mServer;
    quint16 mPort = 0;
    bool mCreated = false;
    bool mPaused = false;
    QString mError;
};

} // namespace testsupport
