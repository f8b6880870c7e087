/*
 * These are the entry points that wrap the program's Oracle session and turn its results into
 * warnings for the user. Opening returns 0 or -1 and reports each kind of open failure through
 * sReportOpenFailure. Commit and rollback go through sReportTransactionEnd. A lost connection goes
 * through sReportConnectionLost, which first calls the one handler registered by sOnConnectionLost
 * and then shows what became of the pending changes.
 */
#include "sessions/mCodeBaseRdb_Oracle.h"

#include "core/ErrorReport.h"
#include "core/mCodebaseStd.h"
#include "platform/JdbcConnection.h"
#include "platform/JdbcDriver.h"
#include "platform/JdbcResultSet.h"
#include "sessions/JavaUtil.h"

namespace mCodeBaseRdb_Oracle {

namespace {

const QString kConnectorMissingMessage = QStringLiteral(
    "Connector File Not Found in the Data Folder or the Application Directory...  /   Connector Name: ");
const QString kSearchedInOrder = QStringLiteral("Searched in This Order:");
const QString kConnectionLost = QStringLiteral("The Connection to the Database Was Lost ...");
const QString kConnectAgain = QStringLiteral("Please Connect Again ...");
const QString kNotCommitted = QStringLiteral("The Changes Were Not Committed ...");
const QString kCommitNotKnown = QStringLiteral("Whether the Changes Were Committed Is Not Known: the Commit "
                                               "Was Sent Before the Connection Was Lost ...");
const QString kAutoCommitRefused =
    QStringLiteral("The Driver Would Not Keep Changes Open Until Commit: the Session Was Not Opened ...");

const QString kCouldNotConnectMessage =
    "Could Not Connect to Database ..." + mCodebaseStd::EndOfLine + "Please Check Your Logon Details ...";

// Empty until sOnConnectionLost sets it, and each call there replaces the one before.
std::function<void()> pConnectionLostHandler;

OracleSession& session() {
    return OracleSession::current();
}

// Names the jar and every place it was looked for, in the order of the search.
void warnConnectorMissing() {
    // The warning's lines are the connector's name, then a heading, then each place searched.
    QStringList lines{kConnectorMissingMessage + OracleSession::kConnectorName, kSearchedInOrder};
    lines << platform::JdbcDriver::jarCandidates(OracleSession::kConnectorName);
    mCodebaseStd::sDisplayWarningMessage(lines.join(mCodebaseStd::EndOfLine));
}

} // namespace

int sJAVA_Oracle_Open_Database_1(const ServerLogon& logon) {
    const OracleSession::Opened opened = session().open(logon);
    if (opened.result.ok())
        return 0;
    // A refused logon's reason is the connect flow's to show.
    (void)sReportOpenFailure(opened);
    return -1;
}

// For None and Refused the session's own result comes back and nothing is shown. Every other kind
// shows a warning and returns a Failed result with code 0 and no message, so engineReported() is
// false for it.
SessionWork::Result sReportOpenFailure(const OracleSession::Opened& opened) {
    using Failure = OracleSession::OpenFailure;
    switch (opened.failure) {
    case Failure::None:
        return opened.result;
    case Failure::ConnectorMissing:
        warnConnectorMissing();
        break;
    case Failure::DriverNotLoaded:
        // No Java, a damaged jar or a jar without the driver: the user is told which.
        mCodebaseStd::sDisplayWarningMessage(kCouldNotConnectMessage + mCodebaseStd::EndOfLine +
                                             opened.detail);
        break;
    case Failure::NoConnection:
        mCodebaseStd::sDisplayWarningMessage(kCouldNotConnectMessage);
        break;
    case Failure::AutoCommitRefused:
        // Only this case adds the engine's code and message, since the driver itself refused to
        // turn automatic commit off.
        mCodebaseStd::sDisplayWarningMessage(
            kCouldNotConnectMessage + mCodebaseStd::EndOfLine + kAutoCommitRefused + mCodebaseStd::EndOfLine +
            ErrorReport::fCodeAndMessage(opened.result.code, opened.result.message));
        break;
    case Failure::Refused:
        // The connect flow says why, in its own message.
        return opened.result;
    }
    // Reached after each case that showed its own warning.
    return SessionWork::Result{SessionWork::End::Failed, 0, QString(), 0};
}

std::shared_ptr<platform::JdbcConnection> GETpDBOracleConnection_1() {
    return session().connection();
}

bool GETpDBOracleConnectStatus_1() {
    return session().isOpen();
}

void SETpDBOracleConnectStatus_1(bool value) {
    session().setOpen(value);
}

void SETpDBOracleConnection_1(const QString& command) {
    // Only "Close", in any case, does anything; every other command is ignored.
    if (command.compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0)
        (void)session().close();
}

// The commit flag goes unused. The return is true when the transaction ended or the connection was
// lost, and false only when the engine refused, after that refusal is reported with the execute
// prefix.
bool sReportTransactionEnd(bool /*commit*/, const SessionWork::Result& result) {
    if (result.ok())
        return true;
    if (result.connectionLost) {
        // The session is closed and its work gone with it.
        sReportConnectionLost(result);
        return true;
    }
    JavaUtil::sReportFailure(JavaUtil::kExecuteErrorPrefix, result);
    return false;
}

bool sCommit() {
    return sReportTransactionEnd(true, session().commit());
}

bool sRollback() {
    return sReportTransactionEnd(false, session().rollback());
}

bool fHoldsUncommittedChanges() {
    return session().holdsUncommittedChanges();
}

bool fMeansConnectionLost(int code) {
    return OracleSession::meansConnectionLost(code);
}

void sReportConnectionLost(const SessionWork::Result& result) {
    // Read before the handler shows the session closed.
    const Session::Changes changes = session().changes();
    // The red lamp is already showing while the user reads the warning.
    if (pConnectionLostHandler)
        pConnectionLostHandler();
    QString text = kConnectionLost + mCodebaseStd::EndOfLine +
                   ErrorReport::fReasonLine(result.code, result.message) + mCodebaseStd::EndOfLine;
    // Pending adds the not-committed line, and NotKnown adds the unknown-commit line. None adds
    // nothing, so the text is just the loss, the reason and the request to connect again.
    if (changes == Session::Changes::Pending)
        text += kNotCommitted + mCodebaseStd::EndOfLine;
    else if (changes == Session::Changes::NotKnown)
        text += kCommitNotKnown + mCodebaseStd::EndOfLine;
    mCodebaseStd::sDisplayWarningMessage(text + kConnectAgain);
}

void sOnConnectionLost(std::function<void()> handler) {
    // An empty function clears the handler, and later losses then only show the warning.
    pConnectionLostHandler = std::move(handler);
}

void sReset() {
    // The session is put back to its state at program start.
    session().reset();
}

} // namespace mCodeBaseRdb_Oracle
