// The heap of the program and the benchmarks: jemalloc, with its arenas on
// transparent huge pages (its own bookkeeping too, once it grows past what a
// small process needs). The first touch of a fresh page costs tens of
// microseconds on the machines this runs on, and a file of 10^5 atoms touches
// tens of thousands of pages; a huge page takes 512 such faults at once. The
// kernel is asked per mapping (madvise), so no system setting has to change.

extern "C" {
// Read by jemalloc once, before its first allocation.
extern const char* const malloc_conf;
const char* const malloc_conf = "thp:always,metadata_thp:auto";
}
