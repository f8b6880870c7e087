#include "platform/LeftBehind.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace platform {
namespace {
// Trivially destructible: read by the process's end, set from any thread.
std::atomic<bool> gLeftBehind{false};
std::atomic<int> gUnjoined{0};
} // namespace

void noteWorkLeftBehind() {
    gLeftBehind.store(true);
}

bool workLeftBehind() {
    return gLeftBehind.load() || gUnjoined.load() > 0;
}

UnjoinedWork::UnjoinedWork() {
    ++gUnjoined;
}

UnjoinedWork::~UnjoinedWork() {
    --gUnjoined;
}

void endIfWorkLeftBehind(int code) {
    if (!workLeftBehind())
        return;
    std::fflush(nullptr);
    ::_exit(code);
}

} // namespace platform
