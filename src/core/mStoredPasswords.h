#pragma once

#include <QString>
#include <QStringList>

// Stored servers' passwords, kept in the desktop keyring under the stored server's name rather
// than in the local store. When no keyring answers, passwords are kept for this run only and the
// user is told so once. A keyring that answers late (one slow to start, or one asking the user for
// a new keyring's password) is waited for, with the window answering, up to
// platform::kKeyringAnswerSeconds; past that a password it was to keep is kept for the run and
// handed to it once it answers. The user hears of that password only if it is not stored in the
// end: once, when the keyring refuses it, or at quit when the keyring has still not answered.
namespace mStoredPasswords {

// An empty password keeps no entry: any earlier one is removed, without a word when it cannot be.
void sStore(const QString& serverName, const QString& password);
// The stored password, or an empty text when there is none.
QString fLoad(const QString& serverName);
void sForget(const QString& serverName);

// Hands a password found in the local store's column to the keyring; true when the keyring took it
// (the column may then be blanked). Without a keyring it stays in the store, and the user is told
// so once.
bool fTakeFromStore(const QString& serverName, const QString& password);

// True when the last load found no password because the keyring did not answer in time (the user
// has been told): the server's settings are not at fault.
bool fLastLoadUnanswered();

// At quit: tells the user which passwords the keyring has still not taken, and so were not stored.
void sReportNotStored();

// The messages shown once each when the keyring does not answer.
extern const QString kNoKeyringMessage;
extern const QString kLeftInStoreMessage;
// The messages of a keyring that did not answer in time: the password of the named server could
// not be read, or was not stored when Vemo closed.
QString fNotReadMessage(const QString& serverName);
QString fNotStoredMessage(const QStringList& serverNames);

// Forgets that the keyring failed and what was kept for the run; tests use it between cases.
void sResetAll();

} // namespace mStoredPasswords
