#pragma once

#include "MemoryCredentialStore.h"

#include "platform/CredentialStore.h"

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

} // namespace testsupport
