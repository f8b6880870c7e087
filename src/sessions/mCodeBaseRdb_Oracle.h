#pragma once

#include "sessions/OracleSession.h"
#include "sessions/SessionWork.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class JdbcConnection;
} // namespace platform

// The routines of the program's one Oracle session (OracleSession::current()), on the window's
// thread: each shows what went wrong itself.
namespace mCodeBaseRdb_Oracle {

// The driver class the session loads from its jar.
inline const QString kDriverClass = OracleSession::kDriverClass;

// Opens the session here, waiting for it: 0 when it is open, -1 otherwise (after the warnings that
// sReportOpenFailure shows).
int sJAVA_Oracle_Open_Database_1(const ServerLogon& logon);
// Shows why an open failed, where the failure has a warning of its own (a missing jar, a driver
// that did not load); returns what the connect flow still has to say: the driver's code and message
// when it refused the logon, an empty failure otherwise.
SessionWork::Result sReportOpenFailure(const OracleSession::Opened& opened);

// The connection of the last successful open (nullptr before the first); after a close it stays
// held, closed, and only the flag tells that no session is open.
std::shared_ptr<platform::JdbcConnection> GETpDBOracleConnection_1();
bool GETpDBOracleConnectStatus_1();
void SETpDBOracleConnectStatus_1(bool value);
// A command, not a store: "Close" closes the held connection; any other text does nothing.
void SETpDBOracleConnection_1(const QString& command);

// End the open transaction here, waiting for it: true when it ended, or without an open session
// (nothing to end). A refusal is shown (sReportTransactionEnd).
bool sCommit();
bool sRollback();
// Shows how an end of the transaction went: a refusal in its "Error Code (EXE): " warning; a lost
// connection in its warning (sReportConnectionLost). True when there is nothing left to settle.
bool sReportTransactionEnd(bool commit, const SessionWork::Result& result);

// The session is open and a statement has changed data since the last commit or rollback.
bool fHoldsUncommittedChanges();
// True for the errors that mean the session's connection is gone.
bool fMeansConnectionLost(int code);
// A result that found the connection gone (the session has closed): tells the lost-session
// handler and shows one warning with the reason and what the session's account holds of its
// changes: not committed when they were pending (the server rolls back a session it loses), not
// known when a commit was sent.
void sReportConnectionLost(const SessionWork::Result& result);
// Called after a session is found lost, to show it (the window's lamp and status).
void sOnConnectionLost(std::function<void()> handler);
// Back to the state at program start (tests).
void sReset();

} // namespace mCodeBaseRdb_Oracle
