#pragma once
// The allocator's hold on memory the program has freed. Each worker thread
// of an import or a run would get an allocator arena of its own, and memory
// freed in an arena stays with the process: a session of several jobs would
// pile up the freed memory of each. The arenas are limited at start-up, and
// what is free is handed back to the system when a command ends.

namespace orv {

// At start-up, before any thread is started.
void LimitAllocatorArenas();
// Hands the free memory of every arena back to the system.
void ReleaseFreeMemory();

}  // namespace orv
