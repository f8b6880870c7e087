#pragma once

// Tells ThreadSanitizer that one thread's hand-over orders it before another's, where the hand-over
// goes through code it cannot see (Qt's event queue, which comes uninstrumented). Nothing in other
// builds.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
namespace platform {
// Before handing over: what this thread wrote so far...
inline void handOver(void* token) {
    __tsan_release(token);
}
// ...is seen by the thread that takes it over after this call.
inline void takeOver(void* token) {
    __tsan_acquire(token);
}
} // namespace platform
#else
namespace platform {
inline void handOver(void*) {}
inline void takeOver(void*) {}
} // namespace platform
#endif
