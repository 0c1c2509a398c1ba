#pragma once
// Keeps the memory a benchmark frees for its next run. By default the C
// library hands large freed blocks back to the system, so that every run
// touches fresh pages again, which on a shared virtual machine can cost more
// than the work measured: the repetitions would never reach a steady state.
// Include in one source file of a benchmark program.

#include <malloc.h>

namespace SteadyHeap {

inline const bool kept = mallopt(M_TRIM_THRESHOLD, 1 << 30) != 0 && mallopt(M_MMAP_THRESHOLD, 32 << 20) != 0;

} // namespace SteadyHeap
