#include "PixelAllocator.h"

#include "PictureLimits.h"

#include <cstdint>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_PIXELS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_PIXELS_FROM_HEAP 1
#endif
#endif

#ifndef ORVANE_PIXELS_FROM_HEAP
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kMappedFrom = kHugePage;  // buffers of this size and more are mapped

size_t RoundUp(size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace
#endif

namespace {

void* Allocate(size_t bytes) {
#ifndef ORVANE_PIXELS_FROM_HEAP
    if (bytes >= kMappedFrom) {
        const size_t size = RoundUp(bytes);
        // Map 2 MB more than needed, then cut the head and the tail so that
        // the block starts on a 2 MB boundary.
        void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
        const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
        const size_t head = aligned - start, tail = kHugePage - head;
        if (head) ::munmap(raw, head);
        if (tail) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
        void* p = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
        ::madvise(p, size, MADV_HUGEPAGE);  // advice only: no huge pages is no error
#endif
        return p;
    }
#endif
    return ::operator new(bytes);
}

}  // namespace

void* AllocatePixelMemory(size_t bytes) {
    void* p = Allocate(bytes);
    CountPixelBytes(int64_t(bytes));
    return p;
}

void FreePixelMemory(void* p, size_t bytes) noexcept {
    if (p == nullptr) return;
    CountPixelBytes(-int64_t(bytes));
#ifndef ORVANE_PIXELS_FROM_HEAP
    if (bytes >= kMappedFrom) {
        ::munmap(p, RoundUp(bytes));
        return;
    }
#endif
    ::operator delete(p);
}
