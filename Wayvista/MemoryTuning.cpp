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

} // namespace

void tuneAllocator() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, ownMemoryFromBytes);
#endif
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace wayvista::memory
