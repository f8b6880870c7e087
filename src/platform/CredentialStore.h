#pragma once

#include <QString>

#include <functional>
#include <optional>

// Where stored servers' passwords live: the desktop keyring, keyed by the stored server's name.
namespace platform {

class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    // Each returns false when the store did not answer (no keyring, locked, refused).
    virtual bool writePassword(const QString& key, const QString& password) = 0;
    // nullopt when the store did not answer; an empty text when it holds nothing for the key.
    virtual std::optional<QString> readPassword(const QString& key) = 0;
    virtual bool deletePassword(const QString& key) = 0;

    // A store may give up waiting for a request that it goes on to carry out later (a keyring that
    // is slow to start). While such a request is outstanding this is true, and a failure means "no
    // answer yet", not "refused".
    virtual bool fAwaitingLateAnswer() const { return false; }
    // Calls `then` from the event loop once no request is outstanding any more, told whether every
    // outstanding request was carried out in the end. Nothing is called when none is outstanding.
    using LateAnswer = std::function<void(bool carriedOut)>;
    virtual void sWhenAnswered(LateAnswer then) { (void)then; }
};

// How long a request to the keyring is waited for. A keyring slow to start (or asking to be
// unlocked) answers within it; one that has not answered by then is told to the user.
inline constexpr int kKeyringAnswerSeconds = 10;

// The desktop keyring (Secret Service) through QtKeychain, waited for with the window answering.
class KeyringCredentialStore : public CredentialStore {
  public:
    explicit KeyringCredentialStore(QString service = QStringLiteral("Vemo"),
                                    int timeoutMs = kKeyringAnswerSeconds * 1000);
    bool writePassword(const QString& key, const QString& password) override;
    std::optional<QString> readPassword(const QString& key) override;
    bool deletePassword(const QString& key) override;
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
