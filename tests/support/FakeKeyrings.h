#pragma once

#include "MemoryCredentialStore.h"

#include "platform/CredentialStore.h"
#include "platform/WindowWait.h"

#include <QList>
#include <QTimer>

#include <functional>
#include <utility>

namespace testsupport {

// The in-memory keyring, counting the reads.
class CountingKeyring : public MemoryCredentialStore {
  public:
    std::optional<QString> readPassword(const QString& key) override;

    int reads = 0;
};

// A keyring that never answers. Installed while it lives; the store before it comes back afterwards.
class DeadKeyring : public platform::CredentialStore {
  public:
    DeadKeyring();
    ~DeadKeyring() override;
    DeadKeyring(const DeadKeyring&) = delete;
    DeadKeyring& operator=(const DeadKeyring&) = delete;

    bool writePassword(const QString& key, const QString& password) override;
    std::optional<QString> readPassword(const QString& key) override;
    bool deletePassword(const QString& key) override;

  private:
    platform::CredentialStore* mPrevious;
};

// A keyring that answers every read after lateMs, waited for as the desktop keyring's answers are
// (platform::waitUntil). `waiting` is true while a read waits.
class LateKeyring : public MemoryCredentialStore {
  public:
    explicit LateKeyring(int lateMs) : mLateMs(lateMs) {}
    std::optional<QString> readPassword(const QString& key) override;

    bool waiting = false;
    int reads = 0;

  private:
    int mLateMs;
};

// A keyring slow to start. While it is held, the first request goes unanswered, as one given up on
// after the wait, and stays outstanding; requests made meanwhile fail at once, as they do with the
// desktop keyring. answer() lands the late answer: the outstanding write carried out, or refused.
class SlowKeyring : public MemoryCredentialStore {
  public:
    bool writePassword(const QString& key, const QString& password) override {
        return hold([=, this] { MemoryCredentialStore::writePassword(key, password); }) &&
               MemoryCredentialStore::writePassword(key, password);
    }
    std::optional<QString> readPassword(const QString& key) override {
        if (!hold([] {}))
            return std::nullopt;
        return MemoryCredentialStore::readPassword(key);
    }
    bool deletePassword(const QString& key) override {
        return hold([=, this] { MemoryCredentialStore::deletePassword(key); }) &&
               MemoryCredentialStore::deletePassword(key);
    }
    bool fAwaitingLateAnswer() const override { return bool(mOutstanding); }
    void sWhenAnswered(LateAnswer then) override {
        if (mOutstanding)
            mListeners << then;
    }
    void answer(bool carriedOut) {
        mHeld = false;
        if (carriedOut && mOutstanding)
            mOutstanding();
        mOutstanding = nullptr;
        // As the desktop keyring's answer comes: from the event loop, after any wait.
        for (const LateAnswer& listener : std::exchange(mListeners, {}))
            QTimer::singleShot(0, [listener, carriedOut] {
                platform::sAfterWaits([listener, carriedOut] { listener(carriedOut); });
            });
    }

  private:
    // False while held: the request is then left outstanding, or refused when one already is.
    bool hold(std::function<void()> request) {
        if (!mHeld)
            return true;
        if (!mOutstanding)
            mOutstanding = std::move(request);
        return false;
    }
    bool mHeld = true;
    std::function<void()> mOutstanding;
    QList<LateAnswer> mListeners;
};

} // namespace testsupport
