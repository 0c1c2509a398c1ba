#pragma once
// Heap bytes in use and allocations made, counted by replacing the global
// allocation functions (plain and aligned). Include in one source file of a
// benchmark program.

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace HeapCounter {

inline size_t heapBytes = 0;
inline size_t allocations = 0;

inline void* Counted(void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    heapBytes += malloc_usable_size(p);
    ++allocations;
    return p;
}

inline void Release(void* p) noexcept
{
    if (p != nullptr)
        heapBytes -= malloc_usable_size(p);
    std::free(p);
}

} // namespace HeapCounter

// None of them inlined, so that the compiler never pairs the malloc inside a
// new with the free inside a delete (a false mismatch warning).
__attribute__((noinline)) void* operator new(size_t size)
{
    return HeapCounter::Counted(std::malloc(size != 0 ? size : 1));
}

__attribute__((noinline)) void* operator new(size_t size, std::align_val_t align)
{
    const auto alignment = static_cast<size_t>(align);
    return HeapCounter::Counted(std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment));
}

__attribute__((noinline)) void operator delete(void* p) noexcept
{
    HeapCounter::Release(p);
}

__attribute__((noinline)) void operator delete(void* p, size_t) noexcept
{
    HeapCounter::Release(p);
}

__attribute__((noinline)) void operator delete(void* p, std::align_val_t) noexcept
{
    HeapCounter::Release(p);
}

__attribute__((noinline)) void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    HeapCounter::Release(p);
}
