// Storage for pixel buffers. Large buffers (2 MB and more) are mapped on
// their own, aligned to 2 MB and advised for transparent huge pages: a fresh
// 4000 x 3000 picture then costs a few dozen page faults instead of twelve
// thousand, which on some machines is most of the time a JPEG decode takes.
// Small buffers come from the ordinary heap. Under AddressSanitizer every
// buffer comes from the heap, so overflows stay detected.
#pragma once

#include <cstddef>
#include <new>

void* AllocatePixelMemory(size_t bytes);                // throws std::bad_alloc
void FreePixelMemory(void* p, size_t bytes) noexcept;  // bytes as allocated

template <class T>
struct TPixelAllocator {
    using value_type = T;
    TPixelAllocator() noexcept = default;
    template <class U>
    TPixelAllocator(const TPixelAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(AllocatePixelMemory(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { FreePixelMemory(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TPixelAllocator<U>&) const noexcept { return true; }
};
