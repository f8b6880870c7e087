#pragma once

#include "sessions/SessionWork.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class JdbcConnection;
struct JavaError;
} // namespace platform

// The program's one Oracle session: a JDBC connection through the driver jar, held with its
// connected flag until the next open replaces it.
namespace mCodeBaseRdb_Oracle {

// The driver class the session loads from its jar.
inline const QString kDriverClass = QStringLiteral("oracle.jdbc.driver.OracleDriver");

// Opens the session: 0 when it is open, -1 otherwise. The five texts go into the URL and the
// logon unchanged.
int sJAVA_Oracle_Open_Database_1(const QString& host, const QString& port, const QString& dbName,
                                 const QString& userName, const QString& password);
// Why the last open returned -1: the driver's code and message when the driver refused the logon;
// an empty failure when the open has shown its own warning.
SessionWork::Result fLastOpenFailure();

// The connection of the last successful open (nullptr before the first); after a close it stays
// held, closed, and only the flag tells that no session is open.
std::shared_ptr<platform::JdbcConnection> GETpDBOracleConnection_1();
bool GETpDBOracleConnectStatus_1();
void SETpDBOracleConnectStatus_1(bool value);
// A command, not a store: "Close" closes the held connection; any other text does nothing.
void SETpDBOracleConnection_1(const QString& command);
// End the open transaction on the held connection: true when it ended, or without an open session
// (nothing to end). A refusal by the driver is shown in its "Error Code (EXE): " warning.
bool sCommit();
bool sRollback();
// Notes a statement that ran on the session: the driver cannot tell whether the transaction holds
// changes, so the session keeps count of what changed data since the last commit or rollback.
void sNoteStatementRun(const QString& sql);
// The session is open and a statement has changed data since the last commit or rollback.
bool fHoldsUncommittedChanges();

// True for the errors that mean the session's connection is gone: the network, a closed
// connection, a server shut down or a session ended by the server.
bool fMeansConnectionLost(int code);
// When the error means the connection is gone and it came from the open session's connection:
// closes the session, tells the lost-session handler, shows one warning with the reason and
// returns true. False otherwise, with nothing done.
bool sConnectionLostIf(const std::shared_ptr<platform::JdbcConnection>& connection, int code,
                       const QString& message);
// Called after a session is found lost, to show it (the window's lamp and status).
void sOnConnectionLost(std::function<void()> handler);

// Back to the state at program start (tests).
void sReset();

} // namespace mCodeBaseRdb_Oracle
