#include "FakeKeyrings.h"

namespace testsupport {

std::optional<QString> CountingKeyring::readPassword(const QString& key) {
    ++reads;
    return MemoryCredentialStore::readPassword(key);
}

DeadKeyring::DeadKeyring() : mPrevious(platform::setCredentialStore(this)) {}

DeadKeyring::~DeadKeyring() {
    platform::setCredentialStore(mPrevious);
}

bool DeadKeyring::writePassword(const QString&, const QString&) {
    return false;
}

std::optional<QString> DeadKeyring::readPassword(const QString&) {
    return std::nullopt;
}

bool DeadKeyring::deletePassword(const QString&) {
    return false;
}

} // namespace testsupport
