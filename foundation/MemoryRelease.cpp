#include "foundation/MemoryRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orv {

void LimitAllocatorArenas() {
#if defined(__GLIBC__)
  // The window thread's arena and one the workers share.
  mallopt(M_ARENA_MAX, 2);
#endif
}

void ReleaseFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace orv
