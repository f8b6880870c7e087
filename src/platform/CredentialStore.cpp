#include "platform/CredentialStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <utility>

namespace platform {
namespace {

// Runs a keychain job and waits for it, at most timeoutMs; false when it failed or took too long.
bool runJob(QKeychain::Job* job, int timeoutMs) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    if (!finished)
        loop.exec();
    return finished;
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
    const bool ok = runJob(job, mTimeoutMs) && job->error() == QKeychain::NoError;
    job->deleteLater();
    return ok;
}

std::optional<QString> KeyringCredentialStore::readPassword(const QString& key) {
    auto* job = new QKeychain::ReadPasswordJob(mService);
    job->setKey(key);
    std::optional<QString> result;
    if (runJob(job, mTimeoutMs)) {
        if (job->error() == QKeychain::NoError)
            result = job->textData();
        else if (job->error() == QKeychain::EntryNotFound)
            result = QString();
    }
    job->deleteLater();
    return result;
}

bool KeyringCredentialStore::deletePassword(const QString& key) {
    auto* job = new QKeychain::DeletePasswordJob(mService);
    job->setKey(key);
    const bool ok = runJob(job, mTimeoutMs) &&
                    (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound);
    job->deleteLater();
    return ok;
}

CredentialStore& credentialStore() {
    return gStore ? *gStore : gKeyring;
}

CredentialStore* setCredentialStore(CredentialStore* store) {
    return std::exchange(gStore, store);
}

} // namespace platform
