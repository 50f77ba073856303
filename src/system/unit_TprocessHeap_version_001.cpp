#include "system/unit_TprocessHeap_version_001.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

bool TprocessHeap::ShareAcrossThreads() {
#if defined(M_ARENA_MAX) && defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD) && defined(M_TOP_PAD)
  // Each setting is refused on its own when out of range; one refused
  // leaves that default, which costs time and harms nothing.
  bool set = mallopt(M_ARENA_MAX, 1) == 1;
  set = mallopt(M_MMAP_THRESHOLD, kMappedBytes) == 1 && set;
  set = mallopt(M_TRIM_THRESHOLD, -1) == 1 && set;
  set = mallopt(M_TOP_PAD, kGrowBytes) == 1 && set;
  return set;
#else
  return false;
#endif
}
