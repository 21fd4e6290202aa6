#pragma once
// The allocator's hold on memory the program has freed. The long database
// steps and the block workers run on threads of their own, and each thread
// allocates from an arena of its own: a large block freed in one arena (a
// sort's buffer, a block of rows) would stay there, out of reach of the
// others, and a job's peak would be the sum of the arenas' peaks. Large
// blocks are therefore mapped for themselves and unmapped when freed. (Fewer
// arenas, tried as well, make the threads share them and raise a job's peak.)

namespace orv {

// At start-up, before any thread is started.
void SetUpAllocator();

}  // namespace orv
