#pragma once

namespace testsupport {

// While it lives, every SQLite file this process opens after the first FailingDisk was made refuses
// to be written, synced or truncated, as a failing disk does: each ends in `code` (SQLITE_IOERR_WRITE
// unless told otherwise); with `reads` set, reads fail too. Once it is gone, the same open files are
// written and read again.
class FailingDisk {
  public:
    explicit FailingDisk(int code = 0, bool reads = false);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Makes the file layer the engine's default without failing anything yet: connections opened
    // before a FailingDisk is made must be opened after this to fail with it.
    static void sInstall();
};

} // namespace testsupport
