// The heap of the program and the benchmarks: jemalloc, with its arenas on
// transparent huge pages (its own bookkeeping too, once it grows past what a
// small process needs). The first touch of a fresh page costs tens of
// microseconds on the machines this runs on, and a file of 10^5 atoms touches
// tens of thousands of pages; a huge page takes 512 such faults at once. The
// kernel is asked per mapping (madvise), so no system setting has to change.
//
// The kernel backs only the whole, aligned 2 MiB stretches of a mapping with
// huge pages, and jemalloc grows an arena by mappings of 2, 2.5, 3, 3.5 MiB...:
// their odd ends, a quarter of what a large file makes, were still touched
// page by page. So the arena takes its memory from reserves of
// our own, each one aligned mapping, handed out in order: what the arena
// touches lies in huge pages from the first byte on.

#include <jemalloc/jemalloc.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

// Read by jemalloc once, before its first allocation (declared by its header).
// One arena for every thread: only one thread works on the model at a time
// (the deep work runs on a large-stack thread while the caller waits), and
// another arena would neither take from the reserves nor reuse what the first
// freed. Blocks of any size come from it (none from the arena kept for the
// largest), so all come from the reserves.
const char* malloc_conf = "thp:always,metadata_thp:auto,oversize_threshold:0,narenas:1";

namespace {

constexpr size_t hugePage = size_t(2) << 20;
// Address space only: pages are made when first touched.
constexpr size_t reserveStep = size_t(64) << 20;

size_t RoundUp(size_t size, size_t step)
{
    return (size + step - 1) / step * step;
}

extent_hooks_t* defaultHooks = nullptr;

// The reserve being handed out: [next, end) of one aligned mapping.
std::mutex reserveMutex;
uintptr_t next = 0;
uintptr_t end = 0;

// Maps a new reserve of at least size bytes, aligned to a huge page.
bool MapReserve(size_t size)
{
    const size_t length = RoundUp(size, reserveStep);
    void* mapping = mmap(nullptr, length + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
    if (mapping == MAP_FAILED)
        return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = RoundUp(start, hugePage);
    if (aligned > start)
        munmap(mapping, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + length), start + hugePage - aligned);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    next = aligned;
    end = aligned + length;
    return true;
}

// New extents come from the reserve, fresh and so zeroed; growing an extent in
// place (new_addr) is left to fail, and jemalloc maps elsewhere.
void* AllocExtent(extent_hooks_t*, void* new_addr, size_t size, size_t alignment, bool* zero, bool* commit, unsigned)
{
    if (new_addr != nullptr)
        return nullptr;
    std::lock_guard lock(reserveMutex);
    uintptr_t start = RoundUp(next, alignment);
    if (next == 0 || start + size > end) {
        if (!MapReserve(size + alignment))
            return nullptr;
        start = RoundUp(next, alignment);
    }
    next = start + size;
    *zero = true;
    *commit = true;
    return reinterpret_cast<void*>(start);
}

// The arena keeps what it no longer uses, as it does on Linux anyway.
bool DeallocExtent(extent_hooks_t*, void*, size_t, bool, unsigned)
{
    return true;
}

void DestroyExtent(extent_hooks_t*, void* addr, size_t size, bool, unsigned)
{
    munmap(addr, size);
}

// Committing, purging, splitting and merging act on the addresses alone: the
// default hooks do them for our extents as for their own.
bool CommitExtent(extent_hooks_t*, void* addr, size_t size, size_t offset, size_t length, unsigned arena)
{
    return defaultHooks->commit(defaultHooks, addr, size, offset, length, arena);
}

bool DecommitExtent(extent_hooks_t*, void* addr, size_t size, size_t offset, size_t length, unsigned arena)
{
    return defaultHooks->decommit(defaultHooks, addr, size, offset, length, arena);
}

bool PurgeLazy(extent_hooks_t*, void* addr, size_t size, size_t offset, size_t length, unsigned arena)
{
    return defaultHooks->purge_lazy(defaultHooks, addr, size, offset, length, arena);
}

bool PurgeForced(extent_hooks_t*, void* addr, size_t size, size_t offset, size_t length, unsigned arena)
{
    return defaultHooks->purge_forced(defaultHooks, addr, size, offset, length, arena);
}

bool SplitExtent(extent_hooks_t*, void* addr, size_t size, size_t sizeA, size_t sizeB, bool committed, unsigned arena)
{
    return defaultHooks->split(defaultHooks, addr, size, sizeA, sizeB, committed, arena);
}

bool MergeExtents(extent_hooks_t*, void* addrA, size_t sizeA, void* addrB, size_t sizeB, bool committed, unsigned arena)
{
    return defaultHooks->merge(defaultHooks, addrA, sizeA, addrB, sizeB, committed, arena);
}

extent_hooks_t reserveHooks = {AllocExtent,  DeallocExtent, DestroyExtent, CommitExtent, DecommitExtent,
                               PurgeLazy,    PurgeForced,   SplitExtent,   MergeExtents};

// Before main, and so before any file is read; what the libraries' own start-up
// allocated stays where jemalloc put it.
[[gnu::constructor]] void UseReserves()
{
    extent_hooks_t* hooks = &reserveHooks;
    size_t size = sizeof(defaultHooks);
    mallctl("arena.0.extent_hooks", &defaultHooks, &size, &hooks, sizeof(hooks));
}

} // namespace
