#include "sessions/mCodeBaseRdb_Oracle.h"

#include "core/mCodebaseStd.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "sessions/JavaUtil.h"
#include "sessions/StatementText.h"

namespace mCodeBaseRdb_Oracle {

namespace {

// The jar the session needs, looked up in the data folder, then in the program folder.
const QString kConnectorName = QStringLiteral("ojdbc5.jar");
const QString kUrlPrefix = QStringLiteral("jdbc:oracle:thin:@//");
const QString kConnectorMissingMessage =
    QStringLiteral("Connector File Not Found in Application Directory...  /   Connector Name: ");
const QString kCouldNotConnectMessage =
    "Could Not Connect to Database ..." + mCodebaseStd::EndOfLine + "Please Check Your Logon Details ...";

bool pDBOracleConnectStatus_1 = false;
std::shared_ptr<platform::JdbcConnection> pDBOracleConnection_1;
QString pDBOracleConnector;
QString pDBOracleConnectorFolder;
std::unique_ptr<platform::JdbcDriver> pDBOracleDataBase_1;
bool pDBOracleUncommitted = false;

// The transaction's end on the open session; a refusal by the driver is shown, never passed over.
bool endTransaction(bool commit) {
    if (!pDBOracleConnectStatus_1 || !pDBOracleConnection_1)
        return true;
    const bool ok = commit ? pDBOracleConnection_1->commit() : pDBOracleConnection_1->rollback();
    if (!ok) {
        JavaUtil::sWarnJavaError(JavaUtil::kExecuteErrorPrefix, pDBOracleConnection_1->error());
        return false;
    }
    pDBOracleUncommitted = false;
    return true;
}
} // namespace

int sJAVA_Oracle_Open_Database_1(const QString& host, const QString& port, const QString& dbName,
                                 const QString& userName, const QString& password) {
    if (pDBOracleConnectStatus_1 && pDBOracleConnection_1) {
        pDBOracleConnection_1->close();
        // A closed connection is never flagged as open, whatever the new open brings.
        pDBOracleConnectStatus_1 = false;
    }
    const QString url = kUrlPrefix + host + ":" + port + "/" + dbName;
    pDBOracleConnector = kConnectorName;
    pDBOracleConnectorFolder = platform::JdbcDriver::findJar(pDBOracleConnector);
    if (pDBOracleConnectorFolder.isEmpty()) {
        mCodebaseStd::sDisplayWarningMessage(kConnectorMissingMessage + pDBOracleConnector);
        return -1;
    }
    platform::JavaError error;
    auto driver = platform::JdbcDriver::load(pDBOracleConnectorFolder, kDriverClass, error);
    if (!driver) {
        // No Java, a damaged jar or a jar without the driver: the user is told which.
        mCodebaseStd::sDisplayWarningMessage(kCouldNotConnectMessage + mCodebaseStd::EndOfLine +
                                             error.message);
        return -1;
    }
    pDBOracleDataBase_1 = std::move(driver);
    auto connection = pDBOracleDataBase_1->connect(url, userName, password);
    if (!connection) {
        if (pDBOracleDataBase_1->error().kind == platform::JavaError::Kind::JavaException)
            return -1; // the driver refused: wrong logon, no server, malformed address
        pDBOracleConnectStatus_1 = false;
        mCodebaseStd::sDisplayWarningMessage(kCouldNotConnectMessage);
        return -1;
    }
    pDBOracleConnection_1 = std::move(connection);
    pDBOracleConnectStatus_1 = true;
    pDBOracleUncommitted = false;
    pDBOracleConnection_1->setAutoCommit(false);
    return 0;
}

std::shared_ptr<platform::JdbcConnection> GETpDBOracleConnection_1() {
    return pDBOracleConnection_1;
}

bool GETpDBOracleConnectStatus_1() {
    return pDBOracleConnectStatus_1;
}

void SETpDBOracleConnectStatus_1(bool value) {
    pDBOracleConnectStatus_1 = value;
}

void SETpDBOracleConnection_1(const QString& command) {
    if (command.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0 && pDBOracleConnection_1)
        pDBOracleConnection_1->close();
}

bool sCommit() {
    return endTransaction(true);
}

bool sRollback() {
    return endTransaction(false);
}

void sNoteStatementRun(const QString& sql) {
    switch (StatementText::fTransactionEffect(sql)) {
    case StatementText::Effect::Changes:
        pDBOracleUncommitted = true;
        break;
    case StatementText::Effect::Ends:
        pDBOracleUncommitted = false;
        break;
    case StatementText::Effect::Keeps:
        break;
    }
}

bool fHoldsUncommittedChanges() {
    return pDBOracleConnectStatus_1 && pDBOracleUncommitted;
}

void sReset() {
    if (pDBOracleConnection_1)
        pDBOracleConnection_1->close();
    pDBOracleConnection_1.reset();
    pDBOracleDataBase_1.reset();
    pDBOracleConnectStatus_1 = false;
    pDBOracleUncommitted = false;
    pDBOracleConnector.clear();
    pDBOracleConnectorFolder.clear();
}

} // namespace mCodeBaseRdb_Oracle
