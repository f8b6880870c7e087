#pragma once

#include "platform/CredentialStore.h"

#include <QHash>

namespace testsupport {

// A keyring that keeps the passwords in memory. Installed while it lives; the store before it comes
// back afterwards.
class MemoryCredentialStore : public platform::CredentialStore {
  public:
    MemoryCredentialStore();
    ~MemoryCredentialStore() override;
    MemoryCredentialStore(const MemoryCredentialStore&) = delete;
    MemoryCredentialStore& operator=(const MemoryCredentialStore&) = delete;

    bool writePassword(const QString& key, const QString& password) override;
    std::optional<QString> readPassword(const QString& key) override;
    bool deletePassword(const QString& key) override;

  private:
    QHash<QString, QString> mPasswords;
    platform::CredentialStore* mPrevious;
};

} // namespace testsupport
