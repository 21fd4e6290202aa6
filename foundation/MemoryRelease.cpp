#include "foundation/MemoryRelease.h"

#include <cstdlib>  // names the C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orv {

namespace {
// Blocks from this size on are mapped for themselves. A fixed size also
// keeps the allocator from raising it after each large block freed, which
// would put the next ones into the arenas again.
constexpr int kOwnMappingBytes = 256 * 1024;
}  // namespace

void SetUpAllocator() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

}  // namespace orv
