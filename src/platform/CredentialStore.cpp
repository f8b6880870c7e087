#include "platform/CredentialStore.h"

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

// What a request is at: answered in time, or given up on at its deadline (then its end is a late
// answer).
struct Pending {
    CredentialStore::Completion done;
    bool settled = false;
    bool abandoned = false;
};

// Starts the job and goes on from its finished signal, or from the deadline when that comes first.
// The job deletes itself once the keyring library is done with it, however late that is: deleting
// it earlier would leave the library writing into freed memory.
void runJob(QKeychain::Job* job, int timeoutMs, CredentialStore::Completion done) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    // A child of the job: it goes with it.
    auto* deadline = new QTimer(job);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, job, [pending] {
        if (pending->settled)
            return;
        pending->settled = true;
        pending->abandoned = true;
        ++gAbandonedJobs;
        std::exchange(pending->done, nullptr)({KeyringAnswer::NoAnswer, {}});
    });
    QObject::connect(job, &QKeychain::Job::finished, job, [pending, deadline](QKeychain::Job* finished) {
        deadline->stop();
        const KeyringAnswer answer = answerOf(finished->error());
        if (pending->abandoned) {
            pending->abandoned = false;
            abandonedJobFinished(answer);
            return;
        }
        if (pending->settled)
            return;
        pending->settled = true;
        KeyringOutcome outcome{answer, {}};
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished);
            read && finished->error() == QKeychain::NoError)
            outcome.password = read->textData();
        std::exchange(pending->done, nullptr)(outcome);
    });
    deadline->start(timeoutMs);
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
