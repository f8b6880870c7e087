#include "sessions/mCodeBaseRdb_Oracle.h"

namespace mCodeBaseRdb_Oracle {
namespace {
bool pDBOracleConnectStatus_1 = false;
} // namespace

bool GETpDBOracleConnectStatus_1() {
    return pDBOracleConnectStatus_1;
}

void SETpDBOracleConnectStatus_1(bool value) {
    pDBOracleConnectStatus_1 = value;
}

void SETpDBOracleConnection_1(const QString& command) {
    // The held connection arrives with the Oracle session; until then there is nothing to close.
    Q_UNUSED(command);
}

void sCommit() {}

void sRollback() {}

} // namespace mCodeBaseRdb_Oracle
