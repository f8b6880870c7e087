#include "platform/LargeBlocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace platform::largeblocks {
namespace {

std::size_t roundedUp(std::size_t bytes) {
    return (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock;
}

} // namespace

void* allocate(std::size_t bytes) {
    const std::size_t size = roundedUp(bytes);
    // Mapped 2 MiB larger than asked, so that an aligned run of `size` lies inside; the rest
    // is given back at once.
    const std::size_t mapped = size + kLargeBlock;
    void* start = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        throw std::bad_alloc();
    const auto first = reinterpret_cast<std::uintptr_t>(start);
    const std::uintptr_t aligned = (first + kLargeBlock - 1) & ~(std::uintptr_t(kLargeBlock) - 1);
    if (aligned > first)
        munmap(start, aligned - first);
    const std::uintptr_t end = first + mapped;
    if (end > aligned + size)
        munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    void* block = reinterpret_cast<void*>(aligned);
    // Only advice: without huge pages the block works all the same.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void release(void* block, std::size_t bytes) noexcept {
    if (block)
        munmap(block, roundedUp(bytes));
}

} // namespace platform::largeblocks
