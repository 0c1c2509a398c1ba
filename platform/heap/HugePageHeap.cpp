// The heap of the program and the benchmarks: jemalloc, with its arenas and
// its own bookkeeping on transparent huge pages. The first touch of a fresh
// page costs tens of microseconds on the machines this runs on, and a file of
// 10^5 atoms touches tens of thousands of them; a huge page takes 512 such
// faults at once. The kernel is asked per mapping (madvise), so the setting
// holds whatever the environment says.

extern "C" {
// Read by jemalloc once, before its first allocation.
extern const char* const malloc_conf;
const char* const malloc_conf = "thp:always,metadata_thp:always";
}
