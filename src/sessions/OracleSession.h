#pragma once

#include "core/ServerLogon.h"
#include "sessions/OracleWork.h"
#include "sessions/Session.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
class JdbcConnection;
class JdbcDriver;
} // namespace platform

// The Oracle session: a JDBC connection through the driver jar, with automatic commit off, and its
// state. The driver cannot tell whether a transaction holds changes, so the session keeps count of
// the statements that changed data since the last commit or rollback.
class OracleSession : public Session {
  public:
    // The program's Oracle session.
    static OracleSession& current();
    // The driver's jar, looked up in the data folder, then in the program folder, and its class.
    static inline const QString kConnectorName = QStringLiteral("ojdbc5.jar");
    static inline const QString kDriverClass = QStringLiteral("oracle.jdbc.driver.OracleDriver");

    // Why an open failed, beyond the driver's code and message.
    enum class OpenFailure {
        None,
        ConnectorMissing,
        DriverNotLoaded,
        Refused,
        NoConnection,
        AutoCommitRefused
    };
    struct Opened {
        SessionWork::Result result;
        OpenFailure failure = OpenFailure::None;
        QString detail; // the driver loader's reason, or the places the jar was looked for
        std::shared_ptr<platform::JdbcDriver> driver;
        std::shared_ptr<platform::JdbcConnection> connection;
    };
    // Makes a connection to the server, with automatic commit off, and touches nothing of the
    // session's: on the session's thread, while the window may give up waiting for it.
    [[nodiscard]] static Opened connect(const ServerLogon& logon);
    // The session takes the connection made (closing any it held) when the connect succeeded.
    void adopt(const Opened& opened);
    // Both, here: opens the session on the server; one already open is closed first.
    [[nodiscard]] Opened open(const ServerLogon& logon);
    // The server's address as the driver takes it: "jdbc:oracle:thin:@//host:port/name".
    static QString url(const ServerLogon& logon);
    bool isOpen() const override { return mOpen; }
    bool holdsUncommittedChanges() const override { return mOpen && mUncommitted; }
    [[nodiscard]] SessionWork::Result commit() override;
    [[nodiscard]] SessionWork::Result rollback() override;
    [[nodiscard]] SessionWork::Result command(const QString& sql) override;
    // Runs a query; its rows are then read on the session's thread.
    [[nodiscard]] OracleWork::Selected select(const QString& sql, const QStringList& binds = {});
    void close() override;
    void interrupt() override;

    // Notes a statement that ran: whether it changed data, or ended the transaction.
    void noteStatementRun(const QString& sql);
    // A failure of work on this session, seen on the session's thread: when it means that the
    // connection is gone, the session closes and the result says so (connectionLost).
    [[nodiscard]] SessionWork::Result checked(SessionWork::Result result);
    void setOpen(bool open) override {
        mOpen = open;
        if (!open)
            mUncommitted = false;
    }
    // The errors that mean a connection is gone: the network, a closed connection, a server shut
    // down or a session ended by the server.
    static bool meansConnectionLost(int code);
    // The connection of the last successful open (nullptr before the first).
    std::shared_ptr<platform::JdbcConnection> connection() const { return mConnection; }
    // Back to the state at program start.
    void reset();

  private:
    SessionWork::Result endTransaction(bool commit);

    std::shared_ptr<platform::JdbcDriver> mDriver;
    std::shared_ptr<platform::JdbcConnection> mConnection;
    // Read by work left behind on a thread of its own (see Session::stopWork) as the window closes
    // the session: atomic.
    std::atomic<bool> mOpen{false};
    std::atomic<bool> mUncommitted{false};
    // The statement running now, for interrupt() from another thread.
    std::mutex mRunningLock;
    std::atomic<bool> mCancelling{false};
};
