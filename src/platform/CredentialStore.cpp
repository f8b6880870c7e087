#include "platform/CredentialStore.h"

#include "platform/WindowWait.h"

#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

// What a finished job said, copied out of it while it still exists.
struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Jobs given up on and not yet finished. While one is outstanding the keyring is not answering, so
// a new request does not wait for it again.
int gAbandonedJobs = 0;
// Whether a job given up on since none was outstanding ended in failure.
bool gAbandonedJobFailed = false;
// Told once the last job given up on has finished.
std::vector<CredentialStore::LateAnswer> gLateAnswerListeners;

bool carriedOut(QKeychain::Error error) {
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

void abandonedJobFinished(QKeychain::Error error) {
    --gAbandonedJobs;
    gAbandonedJobFailed = gAbandonedJobFailed || !carriedOut(error);
    if (gAbandonedJobs > 0)
        return;
    const bool allCarriedOut = !gAbandonedJobFailed;
    gAbandonedJobFailed = false;
    // From the event loop, not from inside the job's signal (a listener may start new jobs), and
    // as a flow's step: never inside a wait or a message of another flow.
    for (CredentialStore::LateAnswer& listener : std::exchange(gLateAnswerListeners, {}))
        QTimer::singleShot(0, [listener = std::move(listener), allCarriedOut] {
            sAfterWaits([listener, allCarriedOut] { listener(allCarriedOut); });
        });
}

// Runs a keychain job and waits for it, at most timeoutMs, as every wait of the window's does (what
// comes meanwhile runs after it). The job deletes itself once the keyring library is done with it,
// however late that is: deleting it earlier would leave the library writing into freed memory. A
// late answer is ignored.
JobOutcome runJob(QKeychain::Job* job, int timeoutMs) {
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    if (gAbandonedJobs > 0) {
        // Never started, so never finished: delete it here.
        delete job;
        return {};
    }
    auto outcome = std::make_shared<JobOutcome>();
    auto abandoned = std::make_shared<bool>(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, abandoned](QKeychain::Job* done) {
        if (*abandoned) {
            abandonedJobFinished(done->error());
            return;
        }
        outcome->finished = true;
        outcome->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->text = read->textData();
    });
    job->start();
    if (!waitUntil([&outcome] { return outcome->finished; }, timeoutMs)) {
        *abandoned = true;
        ++gAbandonedJobs;
    }
    return *outcome;
}

KeyringCredentialStore gKeyring;
CredentialStore* gStore = nullptr;

} // namespace

KeyringCredentialStore::KeyringCredentialStore(QString service, int timeoutMs)
    : mService(std::move(service)), mTimeoutMs(timeoutMs) {}

bool KeyringCredentialStore::writePassword(const QString& key, const QString& password) {
    auto* job = new QKeychain::WritePasswordJob(mService);
    job->setKey(key);
    job->setTextData(password);
    const JobOutcome outcome = runJob(job, mTimeoutMs);
    return outcome.finished && outcome.error == QKeychain::NoError;
}

std::optional<QString> KeyringCredentialStore::readPassword(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(mService);
    job->setKey(key);
    const JobOutcome outcome = runJob(job, mTimeoutMs);
    if (outcome.finished && outcome.error == QKeychain::NoError)
        return outcome.text;
    if (outcome.finished && outcome.error == QKeychain::EntryNotFound)
        return QString();
    return std::nullopt;
}

bool KeyringCredentialStore::deletePassword(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(mService);
    job->setKey(key);
    const JobOutcome outcome = runJob(job, mTimeoutMs);
    return outcome.finished && carriedOut(outcome.error);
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
