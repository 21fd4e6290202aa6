#pragma once
// The allocator's hold on memory the program has freed. Each worker thread
// of an import or a run gets an allocator arena of its own, and memory freed
// in an arena stays with the process: a session of several jobs would pile
// up the freed memory of each. What is free is handed back to the system
// when a command ends. (Fewer arenas, tried as well, make the threads share
// them and raise a single job's peak instead.)

namespace orv {

// Hands the free memory of every arena back to the system.
void ReleaseFreeMemory();

}  // namespace orv
