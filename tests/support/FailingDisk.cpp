#include "FailingDisk.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <atomic>

namespace testsupport {
namespace {

// The code a write ends in while the disk fails; 0 while it works.
std::atomic<int> gWriteFailure{0};
// The code a read ends in while reads fail too; 0 while they work.
std::atomic<int> gReadFailure{0};

sqlite3_vfs* gEngineLayer = nullptr;
sqlite3_vfs gFailingLayer;

// A file of the failing layer: the engine's own file follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

int xClose(sqlite3_file* f) {
    return real(f)->pMethods->xClose(real(f));
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (const int code = gReadFailure.load())
        return code;
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (const int code = gWriteFailure.load())
        return code;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int code = gWriteFailure.load())
        return code;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (const int code = gWriteFailure.load())
        return code;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1 of the file methods: no shared memory (write-ahead logs) and no memory mapping, so the
// engine's rollback journal, which every write goes through, meets the failing writes.
const sqlite3_io_methods kMethods = {1,
                                     xClose,
                                     xRead,
                                     xWrite,
                                     xTruncate,
                                     xSync,
                                     xFileSize,
                                     xLock,
                                     xUnlock,
                                     xCheckReservedLock,
                                     xFileControl,
                                     xSectorSize,
                                     xDeviceCharacteristics,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int rc = gEngineLayer->xOpen(gEngineLayer, name, wrapped->real, flags, outFlags);
    // A file the engine did not open has no methods, and is not closed.
    wrapped->base.pMethods = wrapped->real->pMethods ? &kMethods : nullptr;
    return rc;
}

} // namespace

void FailingDisk::sInstall() {
    static const bool installed = [] {
        gEngineLayer = sqlite3_vfs_find(nullptr);
        gFailingLayer = *gEngineLayer;
        gFailingLayer.zName = "vemo-test-failing-disk";
        gFailingLayer.pNext = nullptr;
        gFailingLayer.szOsFile = int(sizeof(File)) + gEngineLayer->szOsFile;
        gFailingLayer.xOpen = xOpen;
        return sqlite3_vfs_register(&gFailingLayer, 1) == SQLITE_OK;
    }();
    if (!installed)
        qFatal("The SQLite file layer of a failing disk could not be installed");
}

FailingDisk::FailingDisk(int code, bool reads) {
    sInstall();
    gWriteFailure = code ? code : SQLITE_IOERR_WRITE;
    gReadFailure = reads ? gWriteFailure.load() : 0;
}

FailingDisk::~FailingDisk() {
    gWriteFailure = 0;
    gReadFailure = 0;
}

} // namespace testsupport
