#include "stats/table_arena.h"

#include <algorithm>
#include <bit>
#include <new>

#include "platform/big_memory.h"

namespace ornix {

// Regions start at a huge page's boundary and units are whole cache lines
// (kUnit): every block starts on a cache line.
static_assert(kBigRegionAlignment % 64 == 0, "regions keep cache-line alignment");

int TableArena::classOf(size_t bytes) {
  const size_t units = (std::max<size_t>(bytes, 1) + kUnit - 1) / kUnit;
  return static_cast<int>(std::bit_width(units - 1));
}

size_t TableArena::blockBytes(size_t bytes) {
  const int kind = classOf(bytes);
  if (kind <= kRegionClass) return kUnit << kind;
  return (bytes + kBigRegionAlignment - 1) & ~(kBigRegionAlignment - 1);
}

std::vector<TableArena::Region>::iterator TableArena::firstRegionAfter(const char* at) {
  return std::upper_bound(regions_.begin(), regions_.end(), at,
                          [](const char* p, const Region& r) { return p < r.start; });
}

TableArena::Region* TableArena::regionOf(const char* block) {
  auto after = firstRegionAfter(block);
  if (after == regions_.begin()) return nullptr;
  Region& region = *(after - 1);
  return block < region.start + region.bytes ? &region : nullptr;
}

void TableArena::push(Region& region, char* block, int kind) {
  FreeBlock* freed = new (block) FreeBlock{nullptr, free_[kind]};
  if (free_[kind] != nullptr) free_[kind]->previous = freed;
  free_[kind] = freed;
  region.freeClass[static_cast<size_t>(block - region.start) / kUnit] = static_cast<uint8_t>(kind + 1);
}

void TableArena::unlink(Region& region, char* block, int kind) {
  FreeBlock* freed = reinterpret_cast<FreeBlock*>(block);
  if (freed->previous != nullptr) {
    freed->previous->next = freed->next;
  } else {
    free_[kind] = freed->next;
  }
  if (freed->next != nullptr) freed->next->previous = freed->previous;
  region.freeClass[static_cast<size_t>(block - region.start) / kUnit] = 0;
}

TableArena::Region& TableArena::addRegion(Region region) {
  const auto at = firstRegionAfter(region.start);
  return *regions_.insert(at, std::move(region));
}

void TableArena::freeRegion(const Region& region) {
  if (region.heap) {
    ::operator delete(region.start, std::align_val_t{64});
  } else {
    freeBigRegion(region.start, region.bytes);
  }
}

void* TableArena::allocate(size_t bytes) {
  const std::lock_guard<std::mutex> hold(mutex_);
  return allocateHeld(bytes);
}

void TableArena::allocateMany(size_t bytes, void** blocks, int count) {
  const std::lock_guard<std::mutex> hold(mutex_);
  int taken = 0;
  try {
    for (; taken < count; ++taken) blocks[taken] = allocateHeld(bytes);
  } catch (...) {
    while (taken > 0) releaseHeld(blocks[--taken], bytes);
    throw;
  }
}

void* TableArena::allocateHeld(size_t bytes) {
  const int kind = classOf(bytes);
  if (kind > kRegionClass) {
    // Larger than a region: a region of its own, never split.
    const size_t size = (bytes + kBigRegionAlignment - 1) & ~(kBigRegionAlignment - 1);
    char* start = static_cast<char*>(allocateBigRegion(size));
    if (start == nullptr) throw std::bad_alloc();
    return addRegion(Region{start, size, kind, false, nullptr}).start;
  }
  int from = kind;
  while (from <= kRegionClass && free_[from] == nullptr) ++from;
  if (from <= kRegionClass) {
    char* block = reinterpret_cast<char*>(free_[from]);
    Region& region = *regionOf(block);
    unlink(region, block, from);
    // Halves down to the size asked for: the upper half of each is free.
    for (; from > kind; --from) push(region, block + (kUnit << (from - 1)), from - 1);
    return block;
  }
  // A block of its size starts at a multiple of its size: the room below
  // it, up from the frontier, goes to the free lists.
  Region& region = carvingRegion(kind);
  const size_t size = kUnit << kind;
  const size_t at = (region.frontier + size - 1) & ~(size - 1);
  freeRange(region, region.frontier, at);
  region.frontier = at + size;
  return region.start + at;
}

TableArena::Region& TableArena::carvingRegion(int kind) {
  const size_t size = kUnit << kind;
  if (Region* region = carving_ != nullptr ? regionOf(carving_) : nullptr) {
    if (((region->frontier + size - 1) & ~(size - 1)) + size <= region->bytes) return *region;
    // Too little room is left for the block: the rest stays unused (it was
    // never touched, so it takes no memory).
  }
  Region region{nullptr, 0, kRegionClass, false, nullptr};
  if (regions_.empty() && kind <= kFirstClass) {
    region.top = kFirstClass;
    region.bytes = kUnit << kFirstClass;
    region.heap = true;
    region.start = static_cast<char*>(::operator new(region.bytes, std::align_val_t{64}));
  } else {
    region.bytes = kRegionBytes;
    region.start = static_cast<char*>(allocateBigRegion(kRegionBytes));
    if (region.start == nullptr) throw std::bad_alloc();
  }
  region.freeClass = std::make_unique<uint8_t[]>(region.bytes / kUnit);
  carving_ = region.start;
  return addRegion(std::move(region));
}

void TableArena::freeRange(Region& region, size_t from, size_t to) {
  // The largest block that starts at `from` (a multiple of its size) and
  // ends by `to`, again and again.
  while (from < to) {
    int kind = std::countr_zero(from / kUnit | size_t{1} << region.top);
    while ((kUnit << kind) > to - from) --kind;
    join(region, from, kind);
    from += kUnit << kind;
  }
}

void TableArena::release(void* given, size_t bytes) {
  const std::lock_guard<std::mutex> hold(mutex_);
  releaseHeld(given, bytes);
}

void TableArena::releaseMany(void* const* blocks, int count, size_t bytes) {
  const std::lock_guard<std::mutex> hold(mutex_);
  for (int i = 0; i < count; ++i) releaseHeld(blocks[i], bytes);
}

void TableArena::releaseHeld(void* given, size_t bytes) {
  if (given == nullptr) return;
  char* block = static_cast<char*>(given);
  const int kind = classOf(bytes);
  Region* region = regionOf(block);
  if (region == nullptr) return;
  if (!region->freeClass) {  // a region of its own
    freeRegion(*region);
    regions_.erase(regions_.begin() + (region - regions_.data()));
    return;
  }
  join(*region, static_cast<size_t>(block - region->start), kind);
}

void TableArena::join(Region& region, size_t offset, int kind) {
  // Joined with its buddy while the buddy is free and of the same size (a
  // buddy above the frontier is in no list).
  while (kind < region.top) {
    const size_t buddy = ((offset / kUnit) ^ (size_t{1} << kind)) * kUnit;
    if (region.freeClass[buddy / kUnit] != kind + 1) break;
    unlink(region, region.start + buddy, kind);
    offset = std::min(offset, buddy);
    ++kind;
  }
  push(region, region.start + offset, kind);
}

void TableArena::releaseAll() {
  const std::lock_guard<std::mutex> hold(mutex_);
  for (const Region& region : regions_) freeRegion(region);
  regions_.clear();
  carving_ = nullptr;
  std::fill(std::begin(free_), std::end(free_), nullptr);
}

size_t TableArena::regionBytes() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  size_t bytes = 0;
  for (const Region& region : regions_) bytes += region.bytes;
  return bytes;
}

ArenaStock::~ArenaStock() {
  for (int kind = 0; kind < kStockedClasses; ++kind) {
    if (count_[kind] > 0) arena_.releaseMany(kept_[kind], count_[kind], TableArena::kUnit << kind);
  }
}

void* ArenaStock::allocate(size_t bytes) {
  const int kind = TableArena::classOf(bytes);
  if (kind >= kStockedClasses) return arena_.allocate(bytes);
  if (count_[kind] == 0) {
    arena_.allocateMany(TableArena::kUnit << kind, kept_[kind], kTakenAtOnce);
    count_[kind] = kTakenAtOnce;
  }
  return kept_[kind][--count_[kind]];
}

void ArenaStock::release(void* block, size_t bytes) {
  if (block == nullptr) return;
  const int kind = TableArena::classOf(bytes);
  if (kind >= kStockedClasses) return arena_.release(block, bytes);
  if (count_[kind] == kMostKept) {
    // The older half goes back: the newer ones are the likelier in the cache.
    arena_.releaseMany(kept_[kind], kTakenAtOnce, TableArena::kUnit << kind);
    std::copy(kept_[kind] + kTakenAtOnce, kept_[kind] + kMostKept, kept_[kind]);
    count_[kind] -= kTakenAtOnce;
  }
  kept_[kind][count_[kind]++] = block;
}

}  // namespace ornix
