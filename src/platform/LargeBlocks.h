#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>

// Memory for the large, fast-growing blocks of a big list: whole multiples of 2 MiB, aligned to 2 MiB and
// marked for the kernel's huge pages where it offers them. Filling a fresh block then costs one page
// fault per 2 MiB rather than one per 4 KiB page, which on a virtual machine is most of the cost of
// taking in a million rows. Blocks under kLargeBlock come from the ordinary heap, so small lists
// never hold a huge page.
namespace platform::largeblocks {

inline constexpr std::size_t kLargeBlock = std::size_t(2) << 20;

// `bytes` rounded up to a multiple of 2 MiB; throws std::bad_alloc when the memory cannot be had.
void* allocate(std::size_t bytes);
// Gives back what allocate(bytes) gave.
void release(void* block, std::size_t bytes) noexcept;

// An allocator for containers that grow large: requests of kLargeBlock or more go to allocate().
template <class T> struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_alloc();
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kLargeBlock)
            return static_cast<T*>(largeblocks::allocate(bytes));
        return std::allocator<T>().allocate(count);
    }
    void deallocate(T* block, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes >= kLargeBlock)
            largeblocks::release(block, bytes);
        else
            std::allocator<T>().deallocate(block, count);
    }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace platform::largeblocks
