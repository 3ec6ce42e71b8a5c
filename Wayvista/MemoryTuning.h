// How the program's memory allocator holds and gives back memory.
#pragma once

namespace wayvista::memory {

// Call once at start, before any other thread runs. Keeps large blocks
// (decoded pictures, render buffers, parsed files) in memory of their own
// that goes back to the system when they are freed. By default the
// allocator raises that size each time such a block is freed, after which
// blocks of several megabytes land among small ones and their room stays
// taken for good. Up to two megabytes freed at the top of a heap stay with
// it for the next blocks.
void tuneAllocator();

// Returns the free pages of every allocator arena to the system. Parsing the
// outlines or the gazetteer on a worker thread leaves tens of megabytes free
// in that thread's arena, which the allocator would otherwise keep for good.
// Takes a few milliseconds: call it after such a load, off the GUI thread.
void releaseFreedMemory();

} // namespace wayvista::memory
