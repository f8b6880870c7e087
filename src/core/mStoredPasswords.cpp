#include "core/mStoredPasswords.h"

#include "core/mCodebaseStd.h"
#include "platform/CredentialStore.h"

#include <QHash>

#include <utility>

namespace mStoredPasswords {

namespace {
const QString kNoKeyring = QStringLiteral("Warning:  Could Not Reach the Desktop Keyring ...");
const QString kNoAnswer = QStringLiteral("Warning:  The Desktop Keyring Did Not Answer ...");
const QString kWithin = " within " + QString::number(platform::kKeyringAnswerSeconds) + " seconds";

QString serverPassword(const QString& serverName) {
    return "The password of the stored server \"" + serverName + "\"";
}
} // namespace

QString fNotReadMessage(const QString& serverName) {
    return kNoAnswer + mCodebaseStd::EndOfLine + serverPassword(serverName) + " could not be read" + kWithin +
           ". Connect again once the keyring answers.";
}

QString fNotStoredMessage(const QStringList& serverNames) {
    QStringList lines{kNoAnswer};
    for (const QString& name : serverNames)
        lines << serverPassword(name) + " was not stored.";
    lines << QStringLiteral("Enter the password again in the Servers window once the keyring answers.");
    return lines.join(mCodebaseStd::EndOfLine);
}

const QString kNoKeyringMessage =
    kNoKeyring + mCodebaseStd::EndOfLine +
    "Passwords of stored servers will be remembered until Vemo closes, not after.";

const QString kLeftInStoreMessage =
    kNoKeyring + mCodebaseStd::EndOfLine +
    "A password kept in the local store stays there until the keyring answers.";

namespace {
bool gKeyringFailed = false;
bool gToldNoKeyring = false;
bool gToldLeftInStore = false;
// Servers whose password could not be read, told once while the keyring has not answered.
QStringList gToldNotRead;
// Passwords the keyring has not taken, kept for this run only.
QHash<QString, QString> gThisRun;

// While the keyring is slow rather than missing: what to write once it answers (an empty password:
// the entry to remove), and whether that answer is being waited for.
QHash<QString, QString> gOnceAnswered;
bool gWaitingForAnswer = false;
bool gLastLoadUnanswered = false;

void keyringFailed() {
    gOnceAnswered.clear();
    gKeyringFailed = true;
    if (gToldNoKeyring)
        return;
    gToldNoKeyring = true;
    mCodebaseStd::sDisplayInformationMessage(kNoKeyringMessage);
}

void keyringAnswered(bool carriedOut);

// Listens for the keyring's late answer, once for all that waits for it.
void waitForAnswer(platform::CredentialStore& store) {
    if (gWaitingForAnswer)
        return;
    gWaitingForAnswer = true;
    store.sWhenAnswered(keyringAnswered);
}

// The keyring did not carry out a write or a removal: it refused, or it has not answered yet and
// may still carry it out. Only a password that is in fact not kept is said, once, when that is
// known: a keyring that has not answered may be asking the user (a new keyring's first use asks for
// its own password), and the answer decides what became of the password.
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
    waitForAnswer(store);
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
    gToldNotRead.clear();
    const QHash<QString, QString> waiting = std::exchange(gOnceAnswered, {});
    if (carriedOut) {
        for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
            write(it.key(), it.value());
        return;
    }
    // It refused after all (a new keyring's first use refused by the user, say): what it was to keep
    // lasts for this run, as without a keyring, and the user is told so once.
    bool passwordRefused = false;
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        gThisRun.insert(it.key(), it.value());
        passwordRefused = true;
    }
    gKeyringFailed = true;
    if (passwordRefused)
        keyringFailed();
}
} // namespace

void sStore(const QString& serverName, const QString& password) {
    gThisRun.remove(serverName);
    write(serverName, password);
}

QString fLoad(const QString& serverName) {
    gLastLoadUnanswered = false;
    // What waits for a slow keyring is newer than what the keyring holds.
    if (gKeyringFailed || gOnceAnswered.contains(serverName))
        return gThisRun.value(serverName);
    platform::CredentialStore& store = platform::credentialStore();
    if (const auto password = store.readPassword(serverName)) {
        gToldNotRead.clear();
        return *password;
    }
    if (!store.fAwaitingLateAnswer())
        keyringFailed();
    else if (!gThisRun.contains(serverName)) {
        // Not the settings' fault: the user is told what is missing and why, once until the keyring
        // answers.
        gLastLoadUnanswered = true;
        waitForAnswer(store);
        if (!gToldNotRead.contains(serverName)) {
            gToldNotRead << serverName;
            mCodebaseStd::sDisplayInformationMessage(fNotReadMessage(serverName));
        }
    }
    return gThisRun.value(serverName);
}

bool fLastLoadUnanswered() {
    return gLastLoadUnanswered;
}

void sReportNotStored() {
    QStringList notStored;
    for (auto it = gOnceAnswered.cbegin(); it != gOnceAnswered.cend(); ++it)
        if (!it.value().isEmpty())
            notStored << it.key();
    if (notStored.isEmpty())
        return;
    notStored.sort();
    mCodebaseStd::sDisplayWarningMessage(fNotStoredMessage(notStored));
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
    gToldNoKeyring = false;
    gToldNotRead.clear();
    gToldLeftInStore = false;
    gThisRun.clear();
    gOnceAnswered.clear();
    gWaitingForAnswer = false;
    gLastLoadUnanswered = false;
}

} // namespace mStoredPasswords
