// The allocator as the program sets it up: a large block is mapped for
// itself, also after a larger one was freed (which would otherwise move the
// limit up and put the next large blocks into an arena, where they stay).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "foundation/MemoryRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>

TEST(Allocator, LargeBlocksAreMappedForThemselvesAfterALargerOneWasFreed) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's allocator stands in for the C library's";
#endif
  orv::SetUpAllocator();
  void* larger = std::malloc(4 << 20);
  ASSERT_NE(larger, nullptr);
  std::memset(larger, 1, 4 << 20);
  std::free(larger);
  const size_t before = mallinfo2().hblkhd;
  void* block = std::malloc(1 << 20);
  ASSERT_NE(block, nullptr);
  EXPECT_GE(mallinfo2().hblkhd, before + (1 << 20));
  std::free(block);
}
#endif
