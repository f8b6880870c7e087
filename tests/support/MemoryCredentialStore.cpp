/*
 * Stands in for the platform keyring during a test. Construction installs this store through
 * platform::setCredentialStore and keeps the one it replaced, and destruction puts that one back,
 * so nested instances must end in reverse order of making. Every call reads or changes one
 * in-memory hash and calls its completion before returning.
 */
#include "MemoryCredentialStore.h"

namespace testsupport {

MemoryCredentialStore::MemoryCredentialStore() : mPrevious(platform::setCredentialStore(this)) {}

MemoryCredentialStore::~MemoryCredentialStore() {
    platform::setCredentialStore(mPrevious);
}

void MemoryCredentialStore::read(const QString& key, Completion done) {
    // An unknown key still answers Done, carrying whatever QHash::value gives for a missing key.
    done({platform::KeyringAnswer::Done, mPasswords.value(key)});
}

void MemoryCredentialStore::write(const QString& key, const QString& password, Completion done) {
    writePassword(key, password);
    done({});
}

void MemoryCredentialStore::remove(const QString& key, Completion done) {
    deletePassword(key);
    done({});
}

std::optional<QString> MemoryCredentialStore::readPassword(const QString& key) const {
    return mPasswords.value(key);
}

bool MemoryCredentialStore::writePassword(const QString& key, const QString& password) {
    mPasswords.insert(key, password);
    return true;
}

bool MemoryCredentialStore::deletePassword(const QString& key) {
    mPasswords.remove(key);
    return true;
}

} // namespace testsupport
