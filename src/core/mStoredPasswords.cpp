#include "core/mStoredPasswords.h"

#include "core/mCodebaseStd.h"
#include "platform/Modals.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

namespace mStoredPasswords {

using platform::KeyringAnswer;
using platform::KeyringOutcome;

namespace {
const QString kNoKeyring = QStringLiteral("Warning:  Could Not Reach the Desktop Keyring ...");
const QString kRefused = QStringLiteral("Warning:  Access to the Desktop Keyring Was Refused ...");
const QString kNoAnswer = QStringLiteral("Warning:  The Desktop Keyring Did Not Answer ...");
const QString kWithin = " within " + QString::number(platform::kKeyringAnswerSeconds) + " seconds";
const QString kForThisRun =
    QStringLiteral("Passwords of stored servers will be remembered until Vemo closes, not after.");

QString serverPassword(const QString& serverName) {
    return "The password of the stored server \"" + serverName + "\"";
}
} // namespace

QString fNotReadMessage(const QString& serverName, KeyringAnswer why) {
    if (why == KeyringAnswer::NoAnswer)
        return kNoAnswer + mCodebaseStd::EndOfLine + serverPassword(serverName) + " could not be read" +
               kWithin + ". Connect again once the keyring answers.";
    return (why == KeyringAnswer::Refused ? kRefused : kNoKeyring) + mCodebaseStd::EndOfLine +
           serverPassword(serverName) + " could not be read." + mCodebaseStd::EndOfLine + kForThisRun;
}

QString fNotStoredMessage(const QStringList& serverNames) {
    QStringList lines{kNoAnswer};
    for (const QString& name : serverNames)
        lines << serverPassword(name) + " was not stored.";
    lines << QStringLiteral("Enter the password again in the Servers window once the keyring answers.");
    return lines.join(mCodebaseStd::EndOfLine);
}

const QString kNoKeyringMessage = kNoKeyring + mCodebaseStd::EndOfLine + kForThisRun;

const QString kRefusedMessage = kRefused + mCodebaseStd::EndOfLine + kForThisRun;

const QString kLeftInStoreMessage =
    kNoKeyring + mCodebaseStd::EndOfLine +
    "A password kept in the local store stays there until the keyring answers.";

namespace {
bool gKeyringFailed = false;
// How it failed: what the user is told.
KeyringAnswer gFailure = KeyringAnswer::Unreachable;
// Told that passwords last for this run only.
bool gToldNoKeyring = false;
bool gToldLeftInStore = false;
// Servers whose password could not be read, told once while the keyring has not answered.
QStringList gToldNotRead;
// Passwords the keyring has not taken, kept for this run only (an empty one: the server has none).
QHash<QString, QString> gThisRun;
// Writes sent to the keyring and not yet answered: newer than what it would give to a read.
struct Writing {
    QString password;
    quint64 id = 0;
};
QHash<QString, Writing> gWriting;
quint64 gLastWrite = 0;

// While the keyring is slow rather than missing: what to write once it answers (an empty password:
// the entry to remove), and whether that answer is being waited for.
QHash<QString, QString> gOnceAnswered;
bool gWaitingForAnswer = false;
// Reads of a password under way, with the loads waiting for each: a load of the same password made
// meanwhile (Connect pressed again) joins the read rather than asking the keyring again.
using Waiting = std::shared_ptr<QList<Loaded>>;
QHash<QString, Waiting> gReading;
// What the last load found when the keyring did not give the password.
struct LastLoad {
    bool unanswered = false;
    // The load said so itself: it was the first to find it so.
    bool told = false;
    QString serverName;
    KeyringAnswer why = KeyringAnswer::NoAnswer;
};
LastLoad gLastLoad;
// Answers to requests made before the last reset are dropped.
quint64 gEra = 0;

// A message from a keyring's answer: never over another dialog.
void tell(const QString& message) {
    platform::sWhenNoModal([message] { mCodebaseStd::sDisplayInformationMessage(message); });
}

void markFailed(KeyringAnswer why) {
    gOnceAnswered.clear();
    gKeyringFailed = true;
    gFailure = why == KeyringAnswer::Refused ? why : KeyringAnswer::Unreachable;
}

void keyringFailed(KeyringAnswer why) {
    markFailed(why);
    if (std::exchange(gToldNoKeyring, true))
        return;
    tell(gFailure == KeyringAnswer::Refused ? kRefusedMessage : kNoKeyringMessage);
}

void keyringAnswered(KeyringAnswer answer);

// Listens for the keyring's late answer, once for all that waits for it.
void waitForAnswer(platform::CredentialStore& store) {
    if (gWaitingForAnswer)
        return;
    gWaitingForAnswer = true;
    store.sWhenAnswered([era = gEra](KeyringAnswer answer) {
        if (era == gEra)
            keyringAnswered(answer);
    });
}

// The keyring did not carry out a write or a removal: it refused, or it has not answered yet and
// may still carry it out. Only a password that is in fact not kept is said, once, when that is
// known: a keyring that has not answered may be asking the user (a new keyring's first use asks for
// its own password), and the answer decides what became of the password.
void keyringDidNotTake(const QString& serverName, const QString& password, KeyringAnswer why) {
    gThisRun.insert(serverName, password);
    platform::CredentialStore& store = platform::credentialStore();
    if (!gKeyringFailed && why == KeyringAnswer::NoAnswer && store.fAwaitingLateAnswer()) {
        gOnceAnswered.insert(serverName, password);
        waitForAnswer(store);
        return;
    }
    // A stale entry that stays is harmless: its server has no password to ask for.
    if (!password.isEmpty())
        keyringFailed(gKeyringFailed ? gFailure : why);
}

// Keeps the password in the keyring; an empty password is kept by keeping no entry.
void write(const QString& serverName, const QString& password) {
    platform::CredentialStore& store = platform::credentialStore();
    if (gKeyringFailed) {
        keyringDidNotTake(serverName, password, gFailure);
        return;
    }
    // A request still outstanding: the keyring is not answering, and what comes meanwhile goes to it
    // after that request, in order, once it answers.
    if (store.fAwaitingLateAnswer()) {
        keyringDidNotTake(serverName, password, KeyringAnswer::NoAnswer);
        return;
    }
    const quint64 id = ++gLastWrite;
    gWriting.insert(serverName, {password, id});
    auto done = [serverName, password, id, era = gEra](const KeyringOutcome& outcome) {
        if (era != gEra)
            return;
        if (gWriting.value(serverName).id == id)
            gWriting.remove(serverName);
        if (outcome.ok())
            gThisRun.remove(serverName);
        else
            keyringDidNotTake(serverName, password, outcome.answer);
    };
    if (password.isEmpty())
        store.remove(serverName, done);
    else
        store.write(serverName, password, done);
}

// The keyring has answered what it had been given: now it takes what came meanwhile. When it failed
// after all, the passwords are kept for this run only, and the user is told.
void keyringAnswered(KeyringAnswer answer) {
    gWaitingForAnswer = false;
    gToldNotRead.clear();
    const QHash<QString, QString> waiting = std::exchange(gOnceAnswered, {});
    if (answer == KeyringAnswer::Done) {
        for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
            write(it.key(), it.value());
        return;
    }
    // It refused after all (a new keyring's first use refused by the user, say): what it was to keep
    // lasts for this run, as without a keyring, and the user is told so once.
    bool passwordRefused = false;
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        gThisRun.insert(it.key(), it.value());
        passwordRefused = passwordRefused || !it.value().isEmpty();
    }
    markFailed(answer);
    if (passwordRefused)
        keyringFailed(answer);
}

// What this run knows of the password that is newer than the keyring: a write not yet answered, or
// one waiting for the keyring's answer.
std::optional<QString> newerThanKeyring(const QString& serverName) {
    if (gWriting.contains(serverName))
        return gWriting.value(serverName).password;
    if (gOnceAnswered.contains(serverName))
        return gThisRun.value(serverName);
    return std::nullopt;
}

// The keyring did not give the password. Not the settings' fault: the user is told what is missing
// and why, once for each server until the keyring answers (a Connect says it each time, itself).
LastLoad notRead(const QString& serverName, KeyringAnswer why) {
    platform::CredentialStore& store = platform::credentialStore();
    if (why == KeyringAnswer::NoAnswer && store.fAwaitingLateAnswer()) {
        waitForAnswer(store);
    } else if (!gKeyringFailed) {
        // The message says too that passwords now last for this run.
        markFailed(why);
        gToldNoKeyring = true;
    }
    LastLoad last{true, false, serverName, gKeyringFailed ? gFailure : why};
    if (gToldNotRead.contains(serverName))
        return last;
    gToldNotRead << serverName;
    tell(fNotReadMessage(serverName, last.why));
    last.told = true;
    return last;
}

void loaded(const QString& serverName, const KeyringOutcome& outcome, const QList<Loaded>& waiting) {
    QString password;
    LastLoad last;
    if (const auto newer = newerThanKeyring(serverName)) {
        password = *newer;
    } else if (outcome.ok()) {
        gToldNotRead.clear();
        password = outcome.password;
    } else {
        if (!gThisRun.contains(serverName))
            last = notRead(serverName, outcome.answer);
        password = gThisRun.value(serverName);
    }
    for (const Loaded& then : waiting) {
        gLastLoad = last;
        then(password);
    }
}
} // namespace

void sStore(const QString& serverName, const QString& password) {
    gThisRun.remove(serverName);
    write(serverName, password);
}

void sLoad(const QString& serverName, Loaded then) {
    gLastLoad = {};
    if (const auto newer = newerThanKeyring(serverName)) {
        then(*newer);
        return;
    }
    if (gKeyringFailed) {
        loaded(serverName, {gFailure, {}}, {then});
        return;
    }
    if (const Waiting reading = gReading.value(serverName)) {
        reading->append(std::move(then));
        return;
    }
    // Before the read: a store that needs no wait answers at once.
    const Waiting waiting = std::make_shared<QList<Loaded>>(QList<Loaded>{std::move(then)});
    gReading.insert(serverName, waiting);
    platform::credentialStore().read(serverName,
                                     [serverName, waiting, era = gEra](const KeyringOutcome& outcome) {
                                         if (era != gEra) {
                                             for (const Loaded& stale : *waiting)
                                                 stale(outcome.password);
                                             return;
                                         }
                                         gReading.remove(serverName);
                                         loaded(serverName, outcome, *waiting);
                                     });
}

bool fLastLoadUnanswered() {
    return gLastLoad.unanswered;
}

QString fLastLoadUntold() {
    if (!gLastLoad.unanswered || gLastLoad.told)
        return {};
    return fNotReadMessage(gLastLoad.serverName, gLastLoad.why);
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

void sTakeFromStore(const QString& serverName, const QString& password, std::function<void()> taken) {
    auto leftInStore = [] {
        if (!std::exchange(gToldLeftInStore, true))
            tell(kLeftInStoreMessage);
    };
    if (gKeyringFailed) {
        leftInStore();
        return;
    }
    platform::credentialStore().write(
        serverName, password,
        [taken = std::move(taken), leftInStore, era = gEra](const KeyringOutcome& outcome) {
            if (era != gEra)
                return;
            if (outcome.ok())
                taken();
            else
                leftInStore();
        });
}

void sForget(const QString& serverName) {
    sStore(serverName, QString());
}

void sResetAll() {
    ++gEra;
    gKeyringFailed = false;
    gFailure = KeyringAnswer::Unreachable;
    gToldNoKeyring = false;
    gToldNotRead.clear();
    gToldLeftInStore = false;
    gThisRun.clear();
    gWriting.clear();
    gOnceAnswered.clear();
    gWaitingForAnswer = false;
    gReading.clear();
    gLastLoad = {};
}

} // namespace mStoredPasswords
