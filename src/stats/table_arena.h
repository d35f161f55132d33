// TableArena: the memory of a store's site tables (IdMap), in large regions
// of the store's own rather than one allocation a table. The tables are
// looked up at random, a cache miss a filing; from large regions the system
// can back them with huge pages, which spares most of the misses of the
// address translation as well. Blocks are a unit of 128 bytes times a power
// of two, kept by the buddy system: a block given back joins its free
// neighbour of the same size into one of twice the size, so that the blocks
// that thousands of tables leave behind as they grow serve the larger blocks
// they grow into. A region is handed out from its start up, and the room
// above what it handed out so far is in no free list: a free block's links
// are written into it, and on huge pages each such write would take a
// huge page of memory that nothing uses yet (most of a partial store's
// memory, when the regions were split at once). The unit is two cache
// lines, 16 of the tables' 8-byte
// cells or 32 of the site lists' ids: a table or a list of a power of two
// fills its block.
// Several threads may take and give back blocks at once (the merge grows
// the tables of different sites on threads of their own). The first
// region is a few megabytes from the ordinary heap, so that a small store
// (a short log, a test) asks the system for no region of its own.
#ifndef ORNIX_STATS_TABLE_ARENA_H_
#define ORNIX_STATS_TABLE_ARENA_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace ornix {

class TableArena {
 public:
  TableArena() = default;
  ~TableArena() { releaseAll(); }
  TableArena(const TableArena&) = delete;
  TableArena& operator=(const TableArena&) = delete;

  // A block of at least `bytes` (its contents undefined), aligned to 64
  // bytes (a cache line); throws std::bad_alloc when the system has no
  // memory left.
  void* allocate(size_t bytes);
  // The size of the block that allocate(bytes) gives: all of it is usable.
  static size_t blockBytes(size_t bytes);
  // Gives back a block of allocate(bytes), with the same `bytes`.
  void release(void* block, size_t bytes);
  // Gives every region back to the system: no block may be used after.
  void releaseAll();

  // As many calls of allocate(bytes) or release(block, bytes) at once,
  // under one hold of the lock (ArenaStock).
  void allocateMany(size_t bytes, void** blocks, int count);
  void releaseMany(void* const* blocks, int count, size_t bytes);

  // The bytes of the regions taken from the system.
  size_t regionBytes() const;

 private:
  static constexpr size_t kUnit = 128;     // the smallest block
  static_assert(kUnit % 64 == 0, "blocks keep cache-line alignment");
  static constexpr int kRegionClass = 18;   // regions of 32 MiB: kUnit << 18
  static constexpr size_t kRegionBytes = kUnit << kRegionClass;
  static constexpr int kFirstClass = 14;    // the first region: 2 MiB from the heap

  struct FreeBlock {
    FreeBlock* previous;
    FreeBlock* next;
  };
  static_assert(sizeof(FreeBlock) <= kUnit, "a free block fits the smallest block");
  struct Region {
    char* start;
    size_t bytes;
    int top;     // the class of the whole region
    bool heap;   // from the heap, not from allocateBigRegion
    // By unit: 1 + the class of the free block that starts there, or 0.
    // Empty for a block larger than a region, which is one region.
    std::unique_ptr<uint8_t[]> freeClass;
    size_t frontier = 0;  // the bytes handed out so far, from the start
  };

  friend class ArenaStock;
  static int classOf(size_t bytes);
  void* allocateHeld(size_t bytes);
  void releaseHeld(void* block, size_t bytes);
  // The first region that starts after `at` (regions_ is in address order).
  std::vector<Region>::iterator firstRegionAfter(const char* at);
  Region* regionOf(const char* block);
  Region& addRegion(Region region);
  // The region blocks are carved from: the newest, with room for a block
  // of `kind` above its frontier (new when there is none).
  Region& carvingRegion(int kind);
  // Puts the free room [from, to) of `region` into the free lists, each
  // block joined with its free buddies.
  void freeRange(Region& region, size_t from, size_t to);
  void join(Region& region, size_t offset, int kind);
  static void freeRegion(const Region& region);
  void push(Region& region, char* block, int kind);
  void unlink(Region& region, char* block, int kind);

  mutable std::mutex mutex_;
  std::vector<Region> regions_;  // in address order
  char* carving_ = nullptr;      // the start of the region blocks are carved from
  FreeBlock* free_[kRegionClass + 1] = {};
};

// One thread's stock of an arena's smaller blocks: taken from the arena a
// few at a time, and those given back kept for the thread's next tables, so
// that threads that grow tables at once (the merge's parts) seldom wait for
// the arena's lock. Which block a table gets changes nothing a table holds.
// Every block still in stock goes back to the arena with the stock.
class ArenaStock {
 public:
  explicit ArenaStock(TableArena& arena) : arena_(arena) {}
  ~ArenaStock();
  ArenaStock(const ArenaStock&) = delete;
  ArenaStock& operator=(const ArenaStock&) = delete;

  // As TableArena's.
  void* allocate(size_t bytes);
  void release(void* block, size_t bytes);

 private:
  // Blocks up to 32 KiB are stocked (a site's table of 4,096 records);
  // larger ones are few, and come and go straight from the arena.
  static constexpr int kStockedClasses = 9;
  static constexpr int kTakenAtOnce = 8;
  static constexpr int kMostKept = 2 * kTakenAtOnce;

  TableArena& arena_;
  void* kept_[kStockedClasses][kMostKept];
  int count_[kStockedClasses] = {};
};

}  // namespace ornix

#endif  // ORNIX_STATS_TABLE_ARENA_H_
