#include "FakeKeyrings.h"

#include "platform/WindowWait.h"

#include <QDeadlineTimer>

namespace testsupport {

std::optional<QString> CountingKeyring::readPassword(const QString& key) {
    ++reads;
    return MemoryCredentialStore::readPassword(key);
}

std::optional<QString> LateKeyring::readPassword(const QString& key) {
    ++reads;
    waiting = true;
    const QDeadlineTimer answer(mLateMs);
    platform::waitUntil([&answer] { return answer.hasExpired(); }, platform::kKeyringAnswerSeconds * 1000);
    waiting = false;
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
