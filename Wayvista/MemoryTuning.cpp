#include "Wayvista/MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace wayvista::memory {

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace wayvista::memory
