#pragma once

#include <QString>

// The Oracle session: whether it is open, and the commands on its connection.
namespace mCodeBaseRdb_Oracle {

bool GETpDBOracleConnectStatus_1();
void SETpDBOracleConnectStatus_1(bool value);
// A command, not a store: "Close" closes the held connection; any other text does nothing.
void SETpDBOracleConnection_1(const QString& command);
// End the open transaction on the held connection; nothing happens without one.
void sCommit();
void sRollback();

} // namespace mCodeBaseRdb_Oracle
