/*
 * Counts SQLite busy-timeout sleeps by registering, once per process, a copy of the default file
 * layer whose sleep hook bumps a shared atomic and then calls the real sleep. The copy becomes the
 * default, so only connections opened afterwards use it. Each instance keeps the counter's value
 * at its making and reports the difference.
 */
#include "SqliteBusyWaits.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <atomic>

namespace testsupport {
namespace {

// The engine's own file layer with its sleep counted: a busy timeout waits by sleeping through it.
sqlite3_vfs* gEngineLayer = nullptr;
sqlite3_vfs gCountingLayer;
std::atomic<int> gSleeps{0};

int countedSleep(sqlite3_vfs*, int microseconds) {
    ++gSleeps;
    return gEngineLayer->xSleep(gEngineLayer, microseconds);
}

void installCountingLayer() {
    static const bool installed = [] {
        gEngineLayer = sqlite3_vfs_find(nullptr);
        gCountingLayer = *gEngineLayer;
        gCountingLayer.zName = "vemo-test-counted-sleeps";
        // Cleared because sqlite3_vfs_register links the layer into its own list through pNext.
        gCountingLayer.pNext = nullptr;
        gCountingLayer.xSleep = countedSleep;
        return sqlite3_vfs_register(&gCountingLayer, 1) == SQLITE_OK;
    }();
    if (!installed)
        qFatal("The SQLite file layer that counts busy waits could not be installed");
}

} // namespace

SqliteBusyWaits::SqliteBusyWaits() {
    installCountingLayer();
    mStart = gSleeps.load();
}

int SqliteBusyWaits::count() const {
    return gSleeps.load() - mStart;
}

} // namespace testsupport
