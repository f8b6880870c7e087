#pragma once

#include "core/ServerLogon.h"
#include "sessions/OracleWork.h"
#include "sessions/Session.h"
#include "sessions/StatementText.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
class JdbcConnection;
class JdbcDriver;
} // namespace platform

// The Oracle session: a JDBC connection through the driver jar, with automatic commit off, and its
// state. The driver cannot tell whether a transaction holds changes, so the session keeps the
// account of them from the statements it runs: a change makes them pending, a commit or roll back
// ends them once answered, and a definition commits them (the server commits before it runs one,
// whether the definition then succeeds or not); sent and not answered, a commit leaves them not
// known.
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
    // On the session's thread: the session takes the connection made (closing any it held) when the
    // connect succeeded; the driver and the connection then leave `opened`.
    void adopt(Opened& opened);
    // Both, here: opens the session on the server; one already open is closed first.
    [[nodiscard]] Opened open(const ServerLogon& logon);
    // The server's address as the driver takes it: "jdbc:oracle:thin:@//host:port/name".
    static QString url(const ServerLogon& logon);
    bool isOpen() const override;
    Changes changes() const override;
    [[nodiscard]] SessionWork::Result commit() override;
    [[nodiscard]] SessionWork::Result rollback() override;
    [[nodiscard]] SessionWork::Result command(const QString& sql) override;
    // Runs a query; its rows are then read on the session's thread.
    [[nodiscard]] OracleWork::Selected select(const QString& sql, const QStringList& binds = {});
    // Rolls back what is pending, then closes; a roll back refused on a connection still there is
    // returned, and the connection is abandoned rather than closed (the driver's close commits).
    SessionWork::Result close() override;
    void interrupt() override;

    // A failure of work on this session, seen on the session's thread: when it means that the
    // connection is gone, the session closes and the result says so (connectionLost).
    [[nodiscard]] SessionWork::Result checked(SessionWork::Result result);
    void setOpen(bool open) override;
    // The errors that mean a connection is gone: the network, a closed connection, a server shut
    // down or a session ended by the server.
    static bool meansConnectionLost(int code);
    // The connection of the last successful open (nullptr before the first).
    std::shared_ptr<platform::JdbcConnection> connection() const;
    // Back to the state at program start.
    void reset();
    // How many cancels may wait for servers at once, one per connection; an interrupt beyond them
    // waits for the next.
    static constexpr int kCancelsAtOnce = 4;

  protected:
    std::shared_ptr<void> currentLink() const override { return mOwnLink.get(); }
    void detachLink() override { mOwnLink.renew(); }

  private:
    // A connection and the session's state on it. The driver and connection are replaced only under
    // the lock; the state is set by the work and read by the window.
    struct Link {
        mutable std::mutex lock;
        std::shared_ptr<platform::JdbcDriver> driver;
        std::shared_ptr<platform::JdbcConnection> connection;
        std::atomic<bool> open{false};
        std::atomic<Changes> changes{Changes::None};
        // A cancel of this connection waits for the server: the next one waits for it.
        std::atomic<bool> cancelling{false};
        std::shared_ptr<platform::JdbcConnection> current() const;
        Link() = default;
        // Let go while still open, it was left behind by the session: it is ended as close() ends
        // it, never committing. On the thread that lets it go last.
        ~Link();
        Link(const Link&) = delete;
        Link& operator=(const Link&) = delete;
    };
    // The link of the work on the calling thread, or the session's own.
    std::shared_ptr<Link> link() const { return std::static_pointer_cast<Link>(boundLink()); }
    SessionWork::Result endTransaction(bool commit);
    // A statement's (or commit's, or roll back's) effect on the link's account: as it is sent, then
    // once the server has answered it, done or refused. A connection lost meanwhile is no answer.
    enum class Phase { Sent, Done, Refused };
    static void noteEffect(Link& link, StatementText::Effect effect, Phase phase);
    // The same once the statement returned `result`; `before` is the account before it was sent.
    static void noteAnswer(Link& link, StatementText::Effect effect, const SessionWork::Result& result,
                           Changes before);
    // Ends the link's connection when it is open, without committing (see close()), and counts it
    // closed.
    static SessionWork::Result closeLink(Link& link);
    // The same for a connection that is gone: nothing is left to roll back, the account is kept.
    static void dropLink(Link& link);

    OwnLink<Link> mOwnLink;
};
