#include "core/mStoredPasswords.h"

#include "core/mCodebaseStd.h"
#include "platform/CredentialStore.h"

#include <QHash>

namespace mStoredPasswords {

const QString kNoKeyringMessage =
    "Warning:  Could Not Reach the Desktop Keyring ..." + mCodebaseStd::EndOfLine +
    "Passwords of stored servers will be remembered until Vemo closes, not after.";

const QString kLeftInStoreMessage =
    "Warning:  Could Not Reach the Desktop Keyring ..." + mCodebaseStd::EndOfLine +
    "A password kept in the local store stays there until the keyring answers.";

namespace {
bool gKeyringFailed = false;
bool gToldLeftInStore = false;
// Passwords the keyring would not take, kept for this run only.
QHash<QString, QString> gThisRun;

void keyringFailed() {
    if (gKeyringFailed)
        return;
    gKeyringFailed = true;
    mCodebaseStd::sDisplayInformationMessage(kNoKeyringMessage);
}
} // namespace

void sStore(const QString& serverName, const QString& password) {
    if (!gKeyringFailed && platform::credentialStore().writePassword(serverName, password))
        return;
    keyringFailed();
    gThisRun.insert(serverName, password);
}

QString fLoad(const QString& serverName) {
    if (!gKeyringFailed) {
        if (const auto password = platform::credentialStore().readPassword(serverName))
            return *password;
        keyringFailed();
    }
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
    gThisRun.remove(serverName);
    if (!gKeyringFailed && !platform::credentialStore().deletePassword(serverName))
        keyringFailed();
}

void sResetAll() {
    gKeyringFailed = false;
    gToldLeftInStore = false;
    gThisRun.clear();
}

} // namespace mStoredPasswords
