#include <sys/mman.h>

#include <cstdint>

#include "platform/big_memory.h"

namespace ornix {

void* allocateBigRegion(size_t bytes) {
  // Room for the region at a huge page's boundary: the system gives huge
  // pages only to aligned ranges.
  const size_t mapped = bytes + kBigRegionAlignment;
  void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(map);
  const uintptr_t aligned = (start + kBigRegionAlignment - 1) & ~(kBigRegionAlignment - 1);
  if (aligned > start) munmap(map, aligned - start);
  const uintptr_t end = start + mapped;
  if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
  void* region = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are off, the region has small ones.
  madvise(region, bytes, MADV_HUGEPAGE);
#endif
  return region;
}

void freeBigRegion(void* region, size_t bytes) {
  if (region != nullptr) munmap(region, bytes);
}

}  // namespace ornix
