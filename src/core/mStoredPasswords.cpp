#include "core/mStoredPasswords.h"

#include "core/mCodebaseStd.h"
#include "platform/CredentialStore.h"

#include <QHash>

#include <utility>

namespace mStoredPasswords {

namespace {
const QString kNoKeyring = QStringLiteral("Warning:  Could Not Reach the Desktop Keyring ...");
} // namespace

const QString kNoKeyringMessage =
    kNoKeyring + mCodebaseStd::EndOfLine +
    "Passwords of stored servers will be remembered until Vemo closes, not after.";

const QString kLeftInStoreMessage =
    kNoKeyring + mCodebaseStd::EndOfLine +
    "A password kept in the local store stays there until the keyring answers.";

namespace {
bool gKeyringFailed = false;
bool gToldLeftInStore = false;
// Passwords the keyring has not taken, kept for this run only.
QHash<QString, QString> gThisRun;

// While the keyring is slow rather than missing: what to write once it answers (an empty password:
// the entry to remove), and whether that answer is being waited for.
QHash<QString, QString> gOnceAnswered;
bool gWaitingForAnswer = false;

void keyringFailed() {
    gOnceAnswered.clear();
    if (gKeyringFailed)
        return;
    gKeyringFailed = true;
    mCodebaseStd::sDisplayInformationMessage(kNoKeyringMessage);
}

void keyringAnswered(bool carriedOut);

// The keyring did not carry out a write or a removal: it refused, or it has not answered yet and
// may still carry it out. Only a password that is in fact not kept is said, and only once.
void keyringDidNotTake(const QString& serverName, const QString& password) {
    if (!password.isEmpty())
        gThisRun.insert(serverName, password);
    platform::CredentialStore& store = platform::credentialStore();
    if (gKeyringFailed || !store.fAwaitingLateAnswer()) {
        // A stale entry that stays is harmless: its server has no password to ask for.
        if (!password.isEmpty())
            keyringFailed();
        return;
    }
    gOnceAnswered.insert(serverName, password);
    if (!gWaitingForAnswer) {
        gWaitingForAnswer = true;
        store.sWhenAnswered(keyringAnswered);
    }
}

// Keeps the password in the keyring; an empty password is kept by keeping no entry.
void write(const QString& serverName, const QString& password) {
    platform::CredentialStore& store = platform::credentialStore();
    if (!gKeyringFailed &&
        (password.isEmpty() ? store.deletePassword(serverName) : store.writePassword(serverName, password)))
        gThisRun.remove(serverName);
    else
        keyringDidNotTake(serverName, password);
}

// The keyring has answered what it had been given: now it takes what came meanwhile. When it failed
// after all, the passwords are kept for this run only, and the user is told.
void keyringAnswered(bool carriedOut) {
    gWaitingForAnswer = false;
    const QHash<QString, QString> waiting = std::exchange(gOnceAnswered, {});
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        if (carriedOut)
            write(it.key(), it.value());
        else
            keyringDidNotTake(it.key(), it.value());
    }
}
} // namespace

void sStore(const QString& serverName, const QString& password) {
    gThisRun.remove(serverName);
    write(serverName, password);
}

QString fLoad(const QString& serverName) {
    // What waits for a slow keyring is newer than what the keyring holds.
    if (gKeyringFailed || gOnceAnswered.contains(serverName))
        return gThisRun.value(serverName);
    platform::CredentialStore& store = platform::credentialStore();
    if (const auto password = store.readPassword(serverName))
        return *password;
    if (!store.fAwaitingLateAnswer())
        keyringFailed();
    return gThisRun.value(serverName);
}

bool fTakeFromStore(const QString& serverName, const QString& password) {
    if (!gKeyringFailed && platform::credentialStore().writePassword(serverName, password))
        return true;
    if (!gToldLeftInStore) {
        gToldLeftInStore = true;
        mCodebaseStd::sDisplayInformationMessage(kLeftInStoreMessage);
    }
    return false;
}

void sForget(const QString& serverName) {
    sStore(serverName, QString());
}

void sResetAll() {
    gKeyringFailed = false;
    gToldLeftInStore = false;
    gThisRun.clear();
    gOnceAnswered.clear();
    gWaitingForAnswer = false;
}

} // namespace mStoredPasswords
