// Replaces the global allocation functions of the engine tests with ones
// that count the bytes held, for tests of how much memory a computation
// holds at once. Aligned allocations go their own way, uncounted.
#include "LiveBytes.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> live{0}, peak{0};

void* counted(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) return nullptr;
    const size_t size = malloc_usable_size(p);
    const size_t now = live.fetch_add(size, std::memory_order_relaxed) + size;
    for (size_t was = peak.load(std::memory_order_relaxed);
         now > was && !peak.compare_exchange_weak(was, now, std::memory_order_relaxed);) {
    }
    return p;
}

void released(void* p) {
    if (!p) return;
    live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

}  // namespace

namespace tqtest {

size_t liveBytes() { return live.load(std::memory_order_relaxed); }
size_t peakBytes() { return peak.load(std::memory_order_relaxed); }
void resetPeakBytes() { peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace tqtest

void* operator new(size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    if (void* p = counted(n)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { released(p); }
void operator delete[](void* p) noexcept { released(p); }
void operator delete(void* p, size_t) noexcept { released(p); }
void operator delete[](void* p, size_t) noexcept { released(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { released(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { released(p); }
