/*
 * The counting and late keyrings count each read before handing it on, and the late one defers its
 * answer to a timer. The dead keyring answers every request at once with its single answer, and is
 * the installed store while it lives. fAnswer turns a callback request into a blocking call by
 * running the event loop until the completion fills a shared slot.
 */
#include "FakeKeyrings.h"

#include <QTest>

#include <memory>
#include <optional>

namespace testsupport {

void CountingKeyring::read(const QString& key, Completion done) {
    ++reads;
    MemoryCredentialStore::read(key, std::move(done));
}

void LateKeyring::read(const QString& key, Completion done) {
    ++reads;
    waiting = true;
    // mTimers is the timer's context, so a keyring destroyed before lateMs passes drops the
    // pending answer.
    QTimer::singleShot(mLateMs, &mTimers, [this, key, done = std::move(done)] {
        waiting = false;
        // mGivenUp never clears once set, so fAwaitingLateAnswer stays true for the rest of this
        // keyring's life.
        mGivenUp = mGivenUp || mAnswer == platform::KeyringAnswer::NoAnswer;
        if (mAnswer == platform::KeyringAnswer::Done)
            MemoryCredentialStore::read(key, done);
        else
            done({mAnswer, {}});
    });
}

DeadKeyring::DeadKeyring(platform::KeyringAnswer answer)
    : mAnswer(answer), mPrevious(platform::setCredentialStore(this)) {}

DeadKeyring::~DeadKeyring() {
    platform::setCredentialStore(mPrevious);
}

void DeadKeyring::read(const QString&, Completion done) {
    done({mAnswer, {}});
}

void DeadKeyring::write(const QString&, const QString&, Completion done) {
    done({mAnswer, {}});
}

void DeadKeyring::remove(const QString&, Completion done) {
    done({mAnswer, {}});
}

platform::KeyringOutcome fAnswer(const std::function<void(platform::CredentialStore::Completion)>& request,
                                 int timeoutMs) {
    // The slot is shared because a store may keep the completion and call it after this function
    // has returned.
    auto answer = std::make_shared<std::optional<platform::KeyringOutcome>>();
    request([answer](const platform::KeyringOutcome& outcome) { *answer = outcome; });
    (void)QTest::qWaitFor([&answer] { return answer->has_value(); }, timeoutMs);
    // An answer given inside request is already there when the wait begins; one never given
    // becomes NoAnswer after timeoutMs.
    return answer->value_or(platform::KeyringOutcome{platform::KeyringAnswer::NoAnswer, {}});
}

platform::KeyringOutcome fRead(platform::CredentialStore& store, const QString& key) {
    return fAnswer([&](platform::CredentialStore::Completion done) { store.read(key, std::move(done)); });
}

platform::KeyringOutcome fWrite(platform::CredentialStore& store, const QString& key,
                                const QString& password) {
    return fAnswer(
        [&](platform::CredentialStore::Completion done) { store.write(key, password, std::move(done)); });
}

platform::KeyringOutcome fRemove(platform::CredentialStore& store, const QString& key) {
    return fAnswer([&](platform::CredentialStore::Completion done) { store.remove(key, std::move(done)); });
}

QString fReadText(platform::CredentialStore& store, const QString& key) {
    const platform::KeyringOutcome outcome = fRead(store, key);
    // Every outcome whose ok() is false, refused or unreachable alike, reads as the same text.
    return outcome.ok() ? outcome.password : QStringLiteral("<no answer>");
}

} // namespace testsupport
