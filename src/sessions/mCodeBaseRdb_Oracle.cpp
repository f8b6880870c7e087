#include "sessions/mCodeBaseRdb_Oracle.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "sessions/JavaUtil.h"
#include "sessions/StatementText.h"

#include <algorithm>
#include <iterator>

namespace mCodeBaseRdb_Oracle {

namespace {

// The jar the session needs, looked up in the data folder, then in the program folder.
const QString kConnectorName = QStringLiteral("ojdbc5.jar");
const QString kUrlPrefix = QStringLiteral("jdbc:oracle:thin:@//");
const QString kConnectorMissingMessage = QStringLiteral(
    "Connector File Not Found in the Data Folder or the Application Directory...  /   Connector Name: ");
const QString kSearchedInOrder = QStringLiteral("Searched in This Order:");
const QString kConnectionLost = QStringLiteral("The Connection to the Database Was Lost ...");
const QString kConnectAgain = QStringLiteral("Please Connect Again ...");

const QString kCouldNotConnectMessage =
    "Could Not Connect to Database ..." + mCodebaseStd::EndOfLine + "Please Check Your Logon Details ...";

// The driver's and server's codes of a connection that is gone: I/O error, closed connection, no
// more data from the socket; end-of-file on the channel, not connected, lost contact, not logged
// on, session killed, shutdown in progress, not available, instance terminated.
const int kLostCodes[] = {17002, 17008, 17410, 3113, 3114, 3135, 1012, 28, 1089, 1033, 1034, 1092};

bool pDBOracleConnectStatus_1 = false;
std::shared_ptr<platform::JdbcConnection> pDBOracleConnection_1;
QString pDBOracleConnector;
QString pDBOracleConnectorFolder;
std::unique_ptr<platform::JdbcDriver> pDBOracleDataBase_1;
bool pDBOracleUncommitted = false;
SessionWork::Result pLastOpenFailure;
std::function<void()> pConnectionLostHandler;

// The transaction's end on the open session; a refusal by the driver is shown, never passed over.
bool endTransaction(bool commit) {
    if (!pDBOracleConnectStatus_1 || !pDBOracleConnection_1)
        return true;
    const bool ok = commit ? pDBOracleConnection_1->commit() : pDBOracleConnection_1->rollback();
    if (ok) {
        pDBOracleUncommitted = false;
        return true;
    }
    const platform::JavaError error = pDBOracleConnection_1->error();
    if (sConnectionLostIf(pDBOracleConnection_1, error.code, error.message)) {
        // The session is closed and its work gone with it; the user has been told.
        pDBOracleUncommitted = false;
        return true;
    }
    JavaUtil::sWarnJavaError(JavaUtil::kExecuteErrorPrefix, error);
    return false;
}

// Names the jar and every place it was looked for, in the order of the search.
void warnConnectorMissing() {
    QStringList lines{kConnectorMissingMessage + pDBOracleConnector, kSearchedInOrder};
    lines << platform::JdbcDriver::jarCandidates(pDBOracleConnector);
    mCodebaseStd::sDisplayWarningMessage(lines.join(mCodebaseStd::EndOfLine));
}

} // namespace

int sJAVA_Oracle_Open_Database_1(const QString& host, const QString& port, const QString& dbName,
                                 const QString& userName, const QString& password) {
    if (pDBOracleConnectStatus_1 && pDBOracleConnection_1) {
        pDBOracleConnection_1->close();
        // A closed connection is never flagged as open, whatever the new open brings.
        pDBOracleConnectStatus_1 = false;
    }
    pLastOpenFailure = SessionWork::Result{SessionWork::End::Failed, 0, QString(), 0};
    const QString url = kUrlPrefix + host + ":" + port + "/" + dbName;
    pDBOracleConnector = kConnectorName;
    pDBOracleConnectorFolder = platform::JdbcDriver::findJar(pDBOracleConnector);
    if (pDBOracleConnectorFolder.isEmpty()) {
        warnConnectorMissing();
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
        const platform::JavaError& refusal = pDBOracleDataBase_1->error();
        if (refusal.kind == platform::JavaError::Kind::JavaException) {
            // The driver refused (wrong logon, no server, malformed address): the connect flow says why.
            pLastOpenFailure.code = refusal.code;
            pLastOpenFailure.message = refusal.message;
            return -1;
        }
        pDBOracleConnectStatus_1 = false;
        mCodebaseStd::sDisplayWarningMessage(kCouldNotConnectMessage);
        return -1;
    }
    pDBOracleConnection_1 = std::move(connection);
    pDBOracleConnectStatus_1 = true;
    pDBOracleUncommitted = false;
    pDBOracleConnection_1->setAutoCommit(false);
    pLastOpenFailure = SessionWork::Result{};
    return 0;
}

SessionWork::Result fLastOpenFailure() {
    return pLastOpenFailure;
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

bool fMeansConnectionLost(int code) {
    return std::find(std::begin(kLostCodes), std::end(kLostCodes), code) != std::end(kLostCodes);
}

bool sConnectionLostIf(const std::shared_ptr<platform::JdbcConnection>& connection, int code,
                       const QString& message) {
    if (!pDBOracleConnectStatus_1 || !connection || connection != pDBOracleConnection_1 ||
        !fMeansConnectionLost(code))
        return false;
    // Whatever the server still held of the session is gone with it; the close only lets go.
    pDBOracleConnection_1->close();
    pDBOracleConnectStatus_1 = false;
    // The red lamp is already showing while the user reads the warning.
    if (pConnectionLostHandler)
        pConnectionLostHandler();
    mCodebaseStd::sDisplayWarningMessage(kConnectionLost + mCodebaseStd::EndOfLine +
                                         ErrorReport::fReasonLine(code, message) + mCodebaseStd::EndOfLine +
                                         kConnectAgain);
    return true;
}

void sOnConnectionLost(std::function<void()> handler) {
    pConnectionLostHandler = std::move(handler);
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
    pLastOpenFailure = SessionWork::Result{};
}

} // namespace mCodeBaseRdb_Oracle
