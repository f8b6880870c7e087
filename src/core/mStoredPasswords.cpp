#include "core/mStoredPasswords.h"

#include "core/mCodebaseStd.h"
#include "platform/CredentialStore.h"

namespace mStoredPasswords {

const QString kNoKeyringMessage =
    "Warning:  Could Not Reach the Desktop Keyring ..." + mCodebaseStd::EndOfLine +
    "Passwords of stored servers will be remembered until Vemo closes, not after.";

namespace {
bool gKeyringFailed = false;
platform::MemoryCredentialStore gThisRun;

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
    gThisRun.writePassword(serverName, password);
}

QString fLoad(const QString& serverName) {
    if (!gKeyringFailed) {
        if (const auto password = platform::credentialStore().readPassword(serverName))
            return *password;
        keyringFailed();
    }
    return gThisRun.readPassword(serverName).value_or(QString());
}

void sForget(const QString& serverName) {
    gThisRun.deletePassword(serverName);
    if (!gKeyringFailed && !platform::credentialStore().deletePassword(serverName))
        keyringFailed();
}

void sResetAll() {
    gKeyringFailed = false;
    gThisRun = platform::MemoryCredentialStore();
}

} // namespace mStoredPasswords
