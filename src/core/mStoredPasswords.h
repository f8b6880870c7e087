#pragma once

#include "platform/CredentialStore.h"

#include <QString>
#include <QStringList>

#include <functional>

// Stored servers' passwords, kept in the desktop keyring under the stored server's name rather
// than in the local store. When no keyring answers, passwords are kept for this run only and the
// user is told so once. Nothing waits for the keyring: each request goes on from its answer. A
// keyring that answers late (one slow to start, or one asking the user for a new keyring's
// password) has platform::kKeyringAnswerSeconds; past that a password it was to keep is kept for the
// run and handed to it once it answers. The user hears of that password only if it is not stored in
// the end: once, when the keyring refuses it, or at quit when the keyring has still not answered.
namespace mStoredPasswords {

// An empty password keeps no entry: any earlier one is removed, without a word when it cannot be.
void sStore(const QString& serverName, const QString& password);
// Reads the stored password and hands it to `then`: an empty text when there is none, or when the
// keyring did not give it (the user has been told why, once, and fLastLoadUnanswered() is true).
// `then` runs once the keyring has answered, at once when no answer is needed. A load of a password
// that is being read joins that read.
using Loaded = std::function<void(const QString& password)>;
void sLoad(const QString& serverName, Loaded then);
void sForget(const QString& serverName);

// Hands a password found in the local store's column to the keyring; `taken` runs once the keyring
// holds it (the column may then be blanked). Without a keyring it stays in the store, and the user
// is told so once.
void sTakeFromStore(const QString& serverName, const QString& password, std::function<void()> taken);

// True when the last load found no password because the keyring did not give it (the user has been
// told): the server's settings are not at fault.
bool fLastLoadUnanswered();
// Why the last load found no password, for a Connect, which says so each time: the keyring did not
// give it, and the load did not say so itself (it had been said before). Otherwise an empty text.
QString fLastLoadUntold();

// At quit: tells the user which passwords the keyring has still not taken, and so were not stored.
void sReportNotStored();

// The messages shown once each when the keyring cannot be reached, or was refused.
extern const QString kNoKeyringMessage;
extern const QString kRefusedMessage;
extern const QString kLeftInStoreMessage;
// The password of the named server could not be read: the keyring did not answer in time (NoAnswer),
// or could not be reached, or was refused.
QString fNotReadMessage(const QString& serverName,
                        platform::KeyringAnswer why = platform::KeyringAnswer::NoAnswer);
// The passwords of the named servers were not stored when Vemo closed: the keyring never answered.
QString fNotStoredMessage(const QStringList& serverNames);

// Forgets that the keyring failed and what was kept for the run, and drops the answers still to
// come; tests use it between cases.
void sResetAll();

} // namespace mStoredPasswords
