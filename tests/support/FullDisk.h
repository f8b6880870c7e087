#pragma once

#include <QString>

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// While it lives, this process may not make any file larger than `bytes`: a write past that is
// refused with "File too large", as a full disk refuses it with "No space left on device". Such a
// refusal reaches the program where a full disk's does: often only when buffered data is flushed.
// Needs no superuser and no file system of its own, and is undone on destruction.
class FullDisk {
  public:
    static inline const QString kReason = QStringLiteral("File too large");

    explicit FullDisk(rlim_t bytes = 0) {
        getrlimit(RLIMIT_FSIZE, &mBefore);
        // Without this the refused write would end the process.
        mSignalBefore = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = mBefore;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &mBefore);
        std::signal(SIGXFSZ, mSignalBefore);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit mBefore{};
    void (*mSignalBefore)(int) = nullptr;
};

} // namespace testsupport
