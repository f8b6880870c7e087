#pragma once

#include <QString>

// Stored servers' passwords, kept in the desktop keyring under the stored server's name rather
// than in the local store. When no keyring answers, passwords are kept for this run only and the
// user is told so once. A keyring that answers late (one slow to start) is waited for without a
// word: the user is told only when its answer is that a password is not kept.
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

// The messages shown once each when the keyring does not answer.
extern const QString kNoKeyringMessage;
extern const QString kLeftInStoreMessage;

// Forgets that the keyring failed and what was kept for the run; tests use it between cases.
void sResetAll();

} // namespace mStoredPasswords
