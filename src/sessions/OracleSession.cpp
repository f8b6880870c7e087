#include "sessions/OracleSession.h"

#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "platform/LeftBehind.h"
#include "sessions/StatementText.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace {

// The driver's and server's codes of a connection that is gone: I/O error, closed connection, no
// more data from the socket; end-of-file on the channel, not connected, lost contact, not logged
// on, session killed, shutdown in progress, not available, instance terminated.
const int kLostCodes[] = {17002, 17008, 17410, 3113, 3114, 3135, 1012, 28, 1089, 1033, 1034, 1092};
// The driver's "Closed Connection": a call it refuses without reaching the server.
constexpr int kClosedConnection = 17008;

using SessionWork::End;
using SessionWork::Result;
using StatementText::Effect;

} // namespace

bool OracleSession::meansConnectionLost(int code) {
    return std::find(std::begin(kLostCodes), std::end(kLostCodes), code) != std::end(kLostCodes);
}

OracleSession& OracleSession::current() {
    // Never destroyed: its Java objects must not be let go after the threads that reach the Java VM
    // have ended, at the program's exit.
    static OracleSession* session = new OracleSession;
    return *session;
}

QString OracleSession::url(const ServerLogon& logon) {
    return QStringLiteral("jdbc:oracle:thin:@//") + logon.host + ":" + logon.port + "/" + logon.database;
}

OracleSession::Opened OracleSession::connect(const ServerLogon& logon) {
    Opened opened{Result{End::Failed, 0, QString(), 0}, OpenFailure::None, QString(), nullptr, nullptr};
    const QString jar = platform::JdbcDriver::findJar(kConnectorName);
    if (jar.isEmpty()) {
        opened.failure = OpenFailure::ConnectorMissing;
        return opened;
    }
    platform::JavaError error;
    opened.driver = platform::JdbcDriver::load(jar, kDriverClass, error);
    if (!opened.driver) {
        // No Java, a damaged jar or a jar without the driver: the user is told which.
        opened.failure = OpenFailure::DriverNotLoaded;
        opened.detail = error.message;
        return opened;
    }
    auto connection = opened.driver->connect(url(logon), logon.user, logon.password);
    if (!connection) {
        const platform::JavaError& refusal = opened.driver->error();
        if (refusal.kind == platform::JavaError::Kind::JavaException) {
            // The driver refused (wrong logon, no server, malformed address): the user is told why.
            opened.failure = OpenFailure::Refused;
            opened.result.code = refusal.code;
            opened.result.message = refusal.message;
        } else {
            opened.failure = OpenFailure::NoConnection;
        }
        return opened;
    }
    // Changes stay open until Commit or Roll Back; a driver that refuses this would commit every
    // statement behind the user's back, so the session does not open.
    if (!connection->setAutoCommit(false)) {
        opened.failure = OpenFailure::AutoCommitRefused;
        opened.result.code = connection->error().code;
        opened.result.message = connection->error().message;
        connection->close();
        return opened;
    }
    opened.connection = std::move(connection);
    opened.result = Result{};
    return opened;
}

OracleSession::Link::~Link() {
    if (open)
        (void)closeLink(*this);
}

std::shared_ptr<platform::JdbcConnection> OracleSession::Link::current() const {
    std::lock_guard<std::mutex> guard(lock);
    return connection;
}

bool OracleSession::isOpen() const {
    return link()->open;
}

Session::Changes OracleSession::changes() const {
    return link()->changes;
}

void OracleSession::setOpen(bool open) {
    link()->open = open;
}

std::shared_ptr<platform::JdbcConnection> OracleSession::connection() const {
    return link()->current();
}

Result OracleSession::closeLink(Link& link) {
    const auto connection = link.current();
    Result refused;
    if (link.open && connection) {
        // The driver's close commits open work: whatever the account says, nothing goes with it that
        // the user did not commit.
        if (connection->rollback()) {
            if (link.changes == Changes::Pending)
                link.changes = Changes::RolledBack;
            connection->close();
        } else if (meansConnectionLost(connection->error().code)) {
            connection->close();
        } else {
            // Still there, and holding the changes: they are left to the server, which rolls back a
            // session that ends without a commit.
            refused = OracleWork::fromError(End::Failed, connection->error());
            (void)connection->abandon();
        }
    }
    link.open = false;
    return refused;
}

void OracleSession::dropLink(Link& link) {
    if (const auto connection = link.current(); link.open && connection)
        connection->close();
    link.open = false;
}

void OracleSession::adopt(Opened& opened) {
    if (!opened.result.ok())
        return;
    const auto target = link();
    (void)closeLink(*target);
    {
        std::lock_guard<std::mutex> guard(target->lock);
        target->connection = std::move(opened.connection);
        target->driver = std::move(opened.driver);
    }
    target->changes = Changes::None;
    target->open = true;
}

OracleSession::Opened OracleSession::open(const ServerLogon& logon) {
    (void)close();
    Opened opened = connect(logon);
    adopt(opened);
    return opened;
}

Result OracleSession::endTransaction(bool commit) {
    const auto current = link();
    const auto connection = current->current();
    if (!current->open || !connection)
        return Result{};
    const Effect effect = commit ? Effect::Commits : Effect::RollsBack;
    const Changes before = current->changes;
    noteEffect(*current, effect, Phase::Sent);
    if (commit ? connection->commit() : connection->rollback()) {
        noteEffect(*current, effect, Phase::Done);
        return Result{};
    }
    const Result result = checked(OracleWork::fromError(End::Failed, connection->error()));
    noteAnswer(*current, effect, result, before);
    return result;
}

Result OracleSession::commit() {
    return endTransaction(true);
}

Result OracleSession::rollback() {
    return endTransaction(false);
}

Result OracleSession::command(const QString& sql) {
    const auto current = link();
    if (!current->open)
        return Result{End::Failed, 0, QString(), 0};
    const Effect effect = StatementText::fTransactionEffect(sql);
    const Changes before = current->changes;
    noteEffect(*current, effect, Phase::Sent);
    const Result result = checked(OracleWork::runCommand(current->current(), sql));
    noteAnswer(*current, effect, result, before);
    return result;
}

OracleWork::Selected OracleSession::select(const QString& sql, const QStringList& binds) {
    const auto current = link();
    if (!current->open)
        return OracleWork::Selected{nullptr, Result{End::Failed, 0, QString(), 0}};
    OracleWork::Selected selected = OracleWork::select(current->current(), sql, binds);
    selected.result = checked(selected.result);
    return selected;
}

void OracleSession::noteAnswer(Link& link, Effect effect, const Result& result, Changes before) {
    // The driver refuses a call on a connection it knows closed before sending anything.
    if (result.code == kClosedConnection) {
        link.changes = before;
        return;
    }
    // A connection lost meanwhile leaves the account as sent; a statement stopped was answered.
    if (!result.connectionLost)
        noteEffect(link, effect, result.ok() ? Phase::Done : Phase::Refused);
}

void OracleSession::noteEffect(Link& link, Effect effect, Phase phase) {
    const Changes before = link.changes;
    const bool held = before == Changes::Pending || before == Changes::NotKnown;
    switch (effect) {
    case Effect::Keeps:
        return;
    case Effect::Changes:
        if (phase == Phase::Done)
            link.changes = Changes::Pending;
        return;
    case Effect::Commits:
        // Sent, its outcome is the server's until it answers; refused, the changes stay pending.
        if (held)
            link.changes = phase == Phase::Sent   ? Changes::NotKnown
                           : phase == Phase::Done ? Changes::Committed
                                                  : Changes::Pending;
        return;
    case Effect::RollsBack:
        // Sent and not answered, nothing commits the changes: they stay pending until it answers.
        if (held && phase == Phase::Done)
            link.changes = Changes::RolledBack;
        return;
    case Effect::Defines:
        // The server commits before it runs a definition, whatever becomes of the definition.
        if (held)
            link.changes = phase == Phase::Sent ? Changes::NotKnown : Changes::Committed;
        return;
    }
}

Result OracleSession::checked(Result result) {
    const auto current = link();
    if (result.ok() || result.end == End::Abandoned || !current->open || !meansConnectionLost(result.code))
        return result;
    // Whatever the server still held of the session is gone with it; the close only lets go. Only
    // this work's connection: work left behind never closes the session's next one.
    dropLink(*current);
    result.connectionLost = true;
    return result;
}

Result OracleSession::close() {
    return closeLink(*link());
}

namespace {
// Cancels waiting for a server, across sessions and connections.
std::atomic<int> pCancelsWaiting{0};
} // namespace

void OracleSession::interrupt() {
    const auto current = link();
    // The driver's cancel talks to the server, which may not answer either: it goes on a thread of
    // its own so that the window never waits for it. One at a time per connection, and a few in all:
    // a cancel that never returns holds its connection's place, and the interrupts of the other
    // connections (the session's next one) still reach their servers.
    if (!current->current() || current->cancelling.exchange(true))
        return;
    if (pCancelsWaiting.fetch_add(1) >= kCancelsAtOnce) {
        --pCancelsWaiting;
        current->cancelling = false;
        return;
    }
    // Nobody joins it: the process's end does not wait for it, nor destroys what it uses under it.
    std::thread([link = current, unjoined = std::make_unique<platform::UnjoinedWork>()]() mutable {
        // Counted until the thread has left the Java runtime too: the thread's own ends run in the
        // reverse order they were made, and this one is made before the runtime's attachment.
        thread_local std::unique_ptr<platform::UnjoinedWork> tCounted;
        tCounted = std::move(unjoined);
        if (const auto connection = link->current())
            connection->cancelRunning();
        link->cancelling = false;
        --pCancelsWaiting;
        // What it holds goes while it is still counted.
        link.reset();
    }).detach();
}

void OracleSession::reset() {
    stopAtOnce();
    (void)close();
    detachLink();
}
