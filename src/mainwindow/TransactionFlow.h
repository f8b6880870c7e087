#pragma once

#include "sessions/Session.h"

#include <QString>

#include <functional>

// Uncommitted changes are never dropped in silence: before a session closes (Connect while
// connected, a change of database kind, Disconnect, closing the window) the user is asked once
// whether to commit them or roll them back, or to keep the session open.
namespace TransactionFlow {

extern const QString kQuestionHeading;
extern const QString kQuestionText;
extern const QString kCommitButton;
extern const QString kRollBackButton;
extern const QString kCancelButton;
// The status line after a refused commit or rollback.
extern const QString kCommitRefusedStatus;
extern const QString kRollBackRefusedStatus;
// The status line after a commit or rollback that succeeds where one was refused before.
extern const QString kCommittedStatus;
extern const QString kRolledBackStatus;

// Settles the session's uncommitted changes before it closes, then runs `then`, told whether the
// session may close: nothing was pending, the changes were committed, or they were rolled back (a
// refused rollback has shown its warning; nothing more can be done for them). False when the user
// chose Cancel, or the engine refused the commit (after its warning): the session and its changes
// stay as they were. The commit or rollback runs on the session's thread; the window goes on from
// its end. The answer given is always carried out.
using Settled = std::function<void(bool mayClose)>;
void sSettleOracle(Settled then);
void sSettleSQLite(Settled then);

// Commit or Roll Back pressed: the session ends its transaction on its own thread, and `report`
// shows how it went (see mCodeBaseRdb_*::sReportTransactionEnd). Nothing while other work runs.
using Report = std::function<bool(bool commit, const SessionWork::Result& result)>;
void sEndTransaction(Session& session, bool commit, Report report);

} // namespace TransactionFlow
