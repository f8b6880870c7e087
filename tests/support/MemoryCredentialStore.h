#pragma once

#include "platform/CredentialStore.h"

#include <QHash>

#include <optional>

namespace testsupport {

// A keyring that keeps the passwords in memory and answers at once. Installed while it lives; the
// store before it comes back afterwards.
class MemoryCredentialStore : public platform::CredentialStore {
  public:
    MemoryCredentialStore();
    ~MemoryCredentialStore() override;
    MemoryCredentialStore(const MemoryCredentialStore&) = delete;
    MemoryCredentialStore& operator=(const MemoryCredentialStore&) = delete;

    void read(const QString& key, Completion done) override;
    void write(const QString& key, const QString& password, Completion done) override;
    void remove(const QString& key, Completion done) override;

    // What it holds, looked at or set by a test directly.
    std::optional<QString> readPassword(const QString& key) const;
    bool writePassword(const QString& key, const QString& password);
    bool deletePassword(const QString& key);

  private:
    QHash<QString, QString> mPasswords;
    platform::CredentialStore* mPrevious;
};

} // namespace testsupport
