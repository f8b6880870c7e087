#include "platform/CredentialStore.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Jobs given up on and not yet finished. Later requests are still tried: each has its own deadline.
int gAbandonedJobs = 0;
// How the jobs given up on since none was outstanding ended: Done while all were carried out.
KeyringAnswer gAbandonedOutcome = KeyringAnswer::Done;
// Told once the last job given up on has finished.
std::vector<CredentialStore::LateAnswer> gLateAnswerListeners;

KeyringAnswer answerOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
    case QKeychain::EntryNotFound:
        return KeyringAnswer::Done;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return KeyringAnswer::Refused;
    default:
        return KeyringAnswer::Unreachable;
    }
}

void abandonedJobFinished(KeyringAnswer answer) {
    --gAbandonedJobs;
    // A refusal says more than another failure.
    if (answer != KeyringAnswer::Done && gAbandonedOutcome != KeyringAnswer::Refused)
        gAbandonedOutcome = answer;
    if (gAbandonedJobs > 0)
        return;
    const KeyringAnswer outcome = std::exchange(gAbandonedOutcome, KeyringAnswer::Done);
    // From the event loop, not from inside the job's signal: a listener may start new jobs.
    for (CredentialStore::LateAnswer& listener : std::exchange(gLateAnswerListeners, {}))
        QTimer::singleShot(0, [listener = std::move(listener), outcome] { listener(outcome); });
}

// A request under way. Its `done` is called once: with its outcome, or with NoAnswer at the deadline;
// in the latter case it is given up on, and its end is a late answer.
struct Pending {
    CredentialStore::Completion done;
    QPointer<QTimer> deadline;
    bool abandoned = false;
};

void finish(const std::shared_ptr<Pending>& pending, const KeyringOutcome& outcome) {
    if (pending->abandoned) {
        abandonedJobFinished(outcome.answer);
        return;
    }
    if (pending->deadline)
        pending->deadline->deleteLater();
    std::exchange(pending->done, nullptr)(outcome);
}

void giveUp(const std::shared_ptr<Pending>& pending) {
    if (!pending->done)
        return;
    pending->abandoned = true;
    ++gAbandonedJobs;
    if (pending->deadline)
        pending->deadline->deleteLater();
    std::exchange(pending->done, nullptr)({KeyringAnswer::NoAnswer, {}});
}

// What the desktop's default keyring, where the entries go, is at.
enum class DefaultKeyring { Open, Locked, Missing, Unreachable };

// The keyring answered that there is no such keyring (each service words it its own way).
bool fNoSuchObject(const QDBusError& error) {
    switch (error.type()) {
    case QDBusError::UnknownObject:
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownInterface:
        return true;
    default:
        return error.name() == QStringLiteral("org.freedesktop.Secret.Error.NoSuchObject");
    }
}

// Asked after a request failed or found nothing, to tell the user why. A keyring left locked (its
// unlock prompt dismissed, or none could show) hides its entries: a read then finds nothing. A
// keyring never made (its first use asks for one, and that prompt was dismissed) takes nothing. In
// both, the keyring answered and was refused, rather than not reached.
void askDefaultKeyring(std::function<void(DefaultKeyring state)> then) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        then(DefaultKeyring::Unreachable);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets/aliases/default"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    // A keyring that did not answer the request (held, or gone) need not hold up its outcome long.
    constexpr int kAskMs = 5000;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(get, kAskMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher* answered) {
                         answered->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *answered;
                         if (!reply.isError())
                             then(reply.value().variant().toBool() ? DefaultKeyring::Locked
                                                                   : DefaultKeyring::Open);
                         else if (fNoSuchObject(reply.error()))
                             then(DefaultKeyring::Missing);
                         else
                             then(DefaultKeyring::Unreachable);
                     });
}

// Starts the job and goes on from its finished signal, or from the deadline when that comes first.
// The job deletes itself once the keyring library is done with it, however late that is: deleting
// it earlier would leave the library writing into freed memory.
void runJob(QKeychain::Job* job, int timeoutMs, CredentialStore::Completion done) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    pending->deadline = new QTimer();
    pending->deadline->setSingleShot(true);
    QObject::connect(pending->deadline, &QTimer::timeout, pending->deadline, [pending] { giveUp(pending); });
    QObject::connect(job, &QKeychain::Job::finished, job, [pending](QKeychain::Job* finished) {
        KeyringOutcome outcome{answerOf(finished->error()), {}};
        auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished);
        if (read && finished->error() == QKeychain::NoError)
            outcome.password = read->textData();
        const bool foundNothing = read && finished->error() == QKeychain::EntryNotFound;
        if (!foundNothing && outcome.answer != KeyringAnswer::Unreachable) {
            finish(pending, outcome);
            return;
        }
        askDefaultKeyring([pending, outcome, foundNothing](DefaultKeyring state) mutable {
            if (state == DefaultKeyring::Locked || (!foundNothing && state == DefaultKeyring::Missing))
                outcome.answer = KeyringAnswer::Refused;
            finish(pending, outcome);
        });
    });
    pending->deadline->start(timeoutMs);
    job->start();
}

KeyringCredentialStore gKeyring;
CredentialStore* gStore = nullptr;

} // namespace

KeyringCredentialStore::KeyringCredentialStore(QString service, int timeoutMs)
    : mService(std::move(service)), mTimeoutMs(timeoutMs) {}

void KeyringCredentialStore::read(const QString& key, Completion done) {
    auto* job = new QKeychain::ReadPasswordJob(mService);
    job->setKey(key);
    runJob(job, mTimeoutMs, std::move(done));
}

void KeyringCredentialStore::write(const QString& key, const QString& password, Completion done) {
    auto* job = new QKeychain::WritePasswordJob(mService);
    job->setKey(key);
    job->setTextData(password);
    runJob(job, mTimeoutMs, std::move(done));
}

void KeyringCredentialStore::remove(const QString& key, Completion done) {
    auto* job = new QKeychain::DeletePasswordJob(mService);
    job->setKey(key);
    runJob(job, mTimeoutMs, std::move(done));
}

bool KeyringCredentialStore::fAwaitingLateAnswer() const {
    return gAbandonedJobs > 0;
}

void KeyringCredentialStore::sWhenAnswered(LateAnswer then) {
    if (gAbandonedJobs > 0)
        gLateAnswerListeners.push_back(std::move(then));
}

CredentialStore& credentialStore() {
    return gStore ? *gStore : gKeyring;
}

CredentialStore* setCredentialStore(CredentialStore* store) {
    return std::exchange(gStore, store);
}

} // namespace platform
