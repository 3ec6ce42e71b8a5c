#include "Wayvista/MemoryTuning.h"

// Any C library header defines __GLIBC__; without one first the tuning below
// compiled to nothing wherever no precompiled header happened to bring it in.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wayvista::memory {

namespace {

// The allocator's own starting value, held fixed.
constexpr int ownMemoryFromBytes = 128 * 1024;
// A software renderer takes and frees some hundreds of kilobytes of small
// blocks in every frame. Handed back each time, that room costs a system
// call, page faults and a flush of every core's address cache (its drawing
// threads run on all of them) when it is taken again a frame later.
constexpr int freeTopKeptBytes = 2 * 1024 * 1024;

} // namespace

void tuneAllocator() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, ownMemoryFromBytes);
    mallopt(M_TRIM_THRESHOLD, freeTopKeptBytes);
#endif
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace wayvista::memory
