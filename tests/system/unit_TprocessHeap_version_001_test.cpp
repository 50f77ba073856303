// One heap for every thread: a block of the size of a simulator's queues,
// allocated on a thread of its own, is kept inside the heap, not mapped on
// its own.
#include "system/unit_TprocessHeap_version_001.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace {

TEST(ProcessHeap, KeepsLargeBlocksOfEveryThreadInsideTheHeap) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator takes the place of the C library's heap";
#elif defined(M_ARENA_MAX) && defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
  ASSERT_TRUE(TprocessHeap::ShareAcrossThreads());
  const size_t mappedBefore = mallinfo2().hblkhd;
  std::thread([mappedBefore] {
    std::vector<uint16_t> queues(2 * 45000, 1);  // 180 KB, above the library's default threshold
    EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
  }).join();
#else
  GTEST_SKIP() << "the C library has no mallinfo2 to look at the heap with";
#endif
}

}  // namespace
