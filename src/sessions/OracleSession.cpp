#include "sessions/OracleSession.h"

#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "sessions/StatementText.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace {

// The driver's and server's codes of a connection that is gone: I/O error, closed connection, no
// more data from the socket; end-of-file on the channel, not connected, lost contact, not logged
// on, session killed, shutdown in progress, not available, instance terminated.
const int kLostCodes[] = {17002, 17008, 17410, 3113, 3114, 3135, 1012, 28, 1089, 1033, 1034, 1092};

using SessionWork::End;
using SessionWork::Result;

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

void OracleSession::adopt(const Opened& opened) {
    if (!opened.result.ok())
        return;
    close();
    {
        std::lock_guard<std::mutex> lock(mRunningLock);
        mConnection = opened.connection;
    }
    mDriver = opened.driver;
    mOpen = true;
    mUncommitted = false;
}

OracleSession::Opened OracleSession::open(const ServerLogon& logon) {
    close();
    Opened opened = connect(logon);
    adopt(opened);
    return opened;
}

Result OracleSession::endTransaction(bool commit) {
    if (!mOpen || !mConnection)
        return Result{};
    if (commit ? mConnection->commit() : mConnection->rollback()) {
        mUncommitted = false;
        return Result{};
    }
    return checked(OracleWork::fromError(End::Failed, mConnection->error()));
}

Result OracleSession::commit() {
    return endTransaction(true);
}

Result OracleSession::rollback() {
    return endTransaction(false);
}

Result OracleSession::command(const QString& sql) {
    if (!mOpen)
        return Result{End::Failed, 0, QString(), 0};
    const Result result = checked(OracleWork::runCommand(mConnection, sql));
    if (result.ok())
        noteStatementRun(sql);
    return result;
}

OracleWork::Selected OracleSession::select(const QString& sql, const QStringList& binds) {
    if (!mOpen)
        return OracleWork::Selected{nullptr, Result{End::Failed, 0, QString(), 0}};
    OracleWork::Selected selected = OracleWork::select(mConnection, sql, binds);
    selected.result = checked(selected.result);
    return selected;
}

void OracleSession::noteStatementRun(const QString& sql) {
    switch (StatementText::fTransactionEffect(sql)) {
    case StatementText::Effect::Changes:
        mUncommitted = true;
        break;
    case StatementText::Effect::Ends:
        mUncommitted = false;
        break;
    case StatementText::Effect::Keeps:
        break;
    }
}

Result OracleSession::checked(Result result) {
    if (result.ok() || result.end == End::Abandoned || !mOpen || !meansConnectionLost(result.code))
        return result;
    // Whatever the server still held of the session is gone with it; the close only lets go.
    mConnection->close();
    mOpen = false;
    mUncommitted = false;
    result.connectionLost = true;
    return result;
}

void OracleSession::close() {
    if (mOpen && mConnection)
        mConnection->close();
    mOpen = false;
}

void OracleSession::interrupt() {
    std::shared_ptr<platform::JdbcConnection> connection;
    {
        std::lock_guard<std::mutex> lock(mRunningLock);
        connection = mConnection;
    }
    // The driver's cancel talks to the server, which may not answer either: it goes on a thread of
    // its own, one at a time, so that the window never waits for it.
    if (!connection || mCancelling.exchange(true))
        return;
    std::thread([connection, this] {
        connection->cancelRunning();
        mCancelling = false;
    }).detach();
}

void OracleSession::reset() {
    stopWork();
    if (mConnection)
        mConnection->close();
    std::lock_guard<std::mutex> lock(mRunningLock);
    mConnection.reset();
    mDriver.reset();
    mOpen = false;
    mUncommitted = false;
}
