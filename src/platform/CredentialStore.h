#pragma once

#include <QString>

#include <functional>

// Where stored servers' passwords live: the desktop keyring, keyed by the stored server's name.
namespace platform {

// How a request to the store ended.
enum class KeyringAnswer {
    Done,        // carried out; a read found the password, or nothing for the key (an empty text)
    Refused,     // the keyring, or the user at its prompt, refused (a locked keyring left locked)
    Unreachable, // no keyring answers on this desktop, or it failed
    NoAnswer,    // not answered in time; the keyring may still carry it out later
};

struct KeyringOutcome {
    KeyringAnswer answer = KeyringAnswer::Done;
    // What a read found.
    QString password;
    bool ok() const { return answer == KeyringAnswer::Done; }
};

class CredentialStore {
  public:
    // Called once with the outcome: from the event loop, or at once by a store that needs no wait.
    using Completion = std::function<void(const KeyringOutcome& outcome)>;

    virtual ~CredentialStore() = default;
    virtual void read(const QString& key, Completion done) = 0;
    virtual void write(const QString& key, const QString& password, Completion done) = 0;
    virtual void remove(const QString& key, Completion done) = 0;

    // A store may give up waiting for a request that it goes on to carry out later (a keyring that
    // is slow to start). While such a request is outstanding this is true, and NoAnswer means "no
    // answer yet", not "refused".
    virtual bool fAwaitingLateAnswer() const { return false; }
    // Calls `then` from the event loop once no request is outstanding any more, told Done when every
    // outstanding request was carried out in the end, else how one failed. Nothing is called when
    // none is outstanding.
    using LateAnswer = std::function<void(KeyringAnswer answer)>;
    virtual void sWhenAnswered(LateAnswer then) { (void)then; }
};

// How long a request to the keyring is waited for. A keyring slow to start (or asking to be
// unlocked) answers within it; one that has not answered by then is told to the user.
inline constexpr int kKeyringAnswerSeconds = 10;

// The desktop keyring (Secret Service) through QtKeychain. Each request is a job of the keyring
// library whose end is its answer; the deadline is a timer, so nothing waits for the keyring.
class KeyringCredentialStore : public CredentialStore {
  public:
    explicit KeyringCredentialStore(QString service = QStringLiteral("Vemo"),
                                    int timeoutMs = kKeyringAnswerSeconds * 1000);
    void read(const QString& key, Completion done) override;
    void write(const QString& key, const QString& password, Completion done) override;
    void remove(const QString& key, Completion done) override;
    bool fAwaitingLateAnswer() const override;
    void sWhenAnswered(LateAnswer then) override;

  private:
    QString mService;
    int mTimeoutMs;
};

// The store in force: the keyring unless a test installed its own.
CredentialStore& credentialStore();
// Installs a store (not owned); nullptr brings the keyring back. Returns the store installed
// before, nullptr for the keyring.
CredentialStore* setCredentialStore(CredentialStore* store);

} // namespace platform
