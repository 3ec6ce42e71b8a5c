// Gives the memory that large one-off loads leave behind back to the system.
#pragma once

namespace wayvista::memory {

// Returns the free pages of every allocator arena to the system. Parsing the
// outlines or the gazetteer on a worker thread leaves tens of megabytes free
// in that thread's arena, which the allocator would otherwise keep for good.
// Takes a few milliseconds: call it after such a load, off the GUI thread.
void releaseFreedMemory();

} // namespace wayvista::memory
