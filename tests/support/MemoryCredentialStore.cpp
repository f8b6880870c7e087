#include "MemoryCredentialStore.h"

namespace testsupport {

MemoryCredentialStore::MemoryCredentialStore() : mPrevious(platform::setCredentialStore(this)) {}

MemoryCredentialStore::~MemoryCredentialStore() {
    platform::setCredentialStore(mPrevious);
}

bool MemoryCredentialStore::writePassword(const QString& key, const QString& password) {
    mPasswords.insert(key, password);
    return true;
}

std::optional<QString> MemoryCredentialStore::readPassword(const QString& key) {
    return mPasswords.value(key);
}

bool MemoryCredentialStore::deletePassword(const QString& key) {
    mPasswords.remove(key);
    return true;
}

} // namespace testsupport
