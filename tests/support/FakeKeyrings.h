#pragma once

#include "MemoryCredentialStore.h"

#include "platform/CredentialStore.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace testsupport {

// The in-memory keyring, counting the reads.
class CountingKeyring : public MemoryCredentialStore {
  public:
    void read(const QString& key, Completion done) override;

    int reads = 0;
};

// A keyring that cannot be reached (or, given Refused, one that refuses every request): it says so
// at once. Installed while it lives; the store before it comes back afterwards.
class DeadKeyring : public platform::CredentialStore {
  public:
    explicit DeadKeyring(platform::KeyringAnswer answer = platform::KeyringAnswer::Unreachable);
    ~DeadKeyring() override;
    DeadKeyring(const DeadKeyring&) = delete;
    DeadKeyring& operator=(const DeadKeyring&) = delete;

    void read(const QString& key, Completion done) override;
    void write(const QString& key, const QString& password, Completion done) override;
    void remove(const QString& key, Completion done) override;

  private:
    platform::KeyringAnswer mAnswer;
    platform::CredentialStore* mPrevious;
};

// A keyring that answers every read after lateMs, from a timer, as the desktop keyring's answers
// come: with what it holds, or with the failure given. Given NoAnswer it never answers: each read is
// given up on after lateMs and stays outstanding, as the desktop keyring's are. `waiting` is true
// while a read waits. An answer not given before it goes is never given.
class LateKeyring : public MemoryCredentialStore {
  public:
    explicit LateKeyring(int lateMs, platform::KeyringAnswer answer = platform::KeyringAnswer::Done)
        : mLateMs(lateMs), mAnswer(answer) {}
    void read(const QString& key, Completion done) override;
    bool fAwaitingLateAnswer() const override { return mGivenUp; }

    bool waiting = false;
    int reads = 0;

  private:
    int mLateMs;
    platform::KeyringAnswer mAnswer;
    bool mGivenUp = false;
    QObject mTimers;
};

// A keyring slow to start. While it is held, the first request goes unanswered, as one given up on
// after the wait, and stays outstanding; requests made meanwhile get no answer either. answer()
// lands the late answer: the outstanding write carried out, or refused.
class SlowKeyring : public MemoryCredentialStore {
  public:
    void write(const QString& key, const QString& password, Completion done) override {
        finish(
            hold([=, this] { writePassword(key, password); }), [=, this] { writePassword(key, password); },
            done);
    }
    void read(const QString& key, Completion done) override {
        if (!hold([] {})) {
            done({platform::KeyringAnswer::NoAnswer, {}});
            return;
        }
        MemoryCredentialStore::read(key, std::move(done));
    }
    void remove(const QString& key, Completion done) override {
        finish(
            hold([=, this] { deletePassword(key); }), [=, this] { deletePassword(key); }, done);
    }
    bool fAwaitingLateAnswer() const override { return bool(mOutstanding); }
    void sWhenAnswered(LateAnswer then) override {
        if (mOutstanding)
            mListeners << then;
    }
    // True: carried out; false: refused (a new keyring's first use refused by the user).
    void answer(bool carriedOut) {
        answer(carriedOut ? platform::KeyringAnswer::Done : platform::KeyringAnswer::Refused);
    }
    void answer(platform::KeyringAnswer answer) {
        mHeld = false;
        if (answer == platform::KeyringAnswer::Done && mOutstanding)
            mOutstanding();
        mOutstanding = nullptr;
        // As the desktop keyring's answer comes: from the event loop.
        for (const LateAnswer& listener : std::exchange(mListeners, {}))
            QTimer::singleShot(0, [listener, answer] { listener(answer); });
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
    static void finish(bool answered, const std::function<void()>& request, const Completion& done) {
        if (!answered) {
            done({platform::KeyringAnswer::NoAnswer, {}});
            return;
        }
        request();
        done({});
    }
    bool mHeld = true;
    std::function<void()> mOutstanding;
    QList<LateAnswer> mListeners;
};

// Makes one request of a store and runs the event loop until it is answered (at most timeoutMs;
// NoAnswer when it was not). For instance: fAnswer([&](auto done) { keyring.read("prod", done); }).
platform::KeyringOutcome fAnswer(const std::function<void(platform::CredentialStore::Completion)>& request,
                                 int timeoutMs = 60000);
// The same for each kind of request.
platform::KeyringOutcome fRead(platform::CredentialStore& store, const QString& key);
platform::KeyringOutcome fWrite(platform::CredentialStore& store, const QString& key,
                                const QString& password);
platform::KeyringOutcome fRemove(platform::CredentialStore& store, const QString& key);
// What a read found, or "<no answer>".
QString fReadText(platform::CredentialStore& store, const QString& key);

} // namespace testsupport
