// IdMap: the records that filed one visited site, each with the running
// sum of the bytes its entries brought from that site, held at the 64-bit
// range. The store keeps one per site, so that the records a log line
// reaches (client and user; their groups keep arrays of their own) add to
// the same small structure rather than to lists of their own. Few ids are
// an open-addressing table; once an array indexed by id takes no more room
// than twice that table, it is that array, and the cells of one line fall
// within a few cache lines. The cells live in the store's TableArena, which
// frees them all at once. A cell holds its sum in 32 bits: the few sums
// beyond them are kept aside, in full.
#ifndef ORNIX_STATS_ID_MAP_H_
#define ORNIX_STATS_ID_MAP_H_

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "base/whole_number.h"
#include "stats/table_arena.h"

namespace ornix {

class IdMap {
 public:
  IdMap() = default;
  IdMap(IdMap&& from) noexcept { *this = std::move(from); }
  IdMap& operator=(IdMap&& from) noexcept {
    cells_ = from.cells_;
    capacity_ = from.capacity_;
    size_ = from.size_;
    largest_ = from.largest_;
    dense_ = from.dense_;
    wideSums_ = std::move(from.wideSums_);
    from.cells_ = nullptr;
    from.capacity_ = from.size_ = from.largest_ = 0;
    from.dense_ = false;
    return *this;
  }

  // Adds `bytes` to the sum of `id` (non-zero), which starts at 0 when the
  // id is new; returns whether it was. A map that grows takes its cells
  // from `arena` (a TableArena, or an ArenaStock of it), always the same
  // arena.
  template <typename Arena>
  bool add(uint32_t id, int64_t bytes, Arena& arena) {
    if (dense_ && id < capacity_) return addTo(cells_[id], id, bytes);
    if (!dense_ && (uint64_t{size_} + 1) * 4 <= uint64_t{capacity_} * 3) {
      return addTo(findSlot(id), id, bytes);
    }
    // Out of room, or an id beyond the array.
    reorganize(id, arena);
    return add(id, bytes, arena);
  }

  // Starts loading the cell where add(id, ...) looks first, so that the
  // cache misses of several lookups overlap. Changes nothing. Always inline:
  // a function of prefetches alone counts as pure to the compiler, and a
  // call of it whose result nobody uses is dropped.
  [[gnu::always_inline]] void prefetch(uint32_t id) const {
    if (capacity_ == 0) return;
    const Cell* cells = cells_;
    if (dense_ && id >= capacity_) return;
    const Cell* cell = cells + (dense_ ? id : firstSlot(id));
    // One line: the cells of an arena block (64-byte aligned) never
    // straddle two.
    static_assert(64 % sizeof(Cell) == 0);
    __builtin_prefetch(cell, 1);
  }

  // The sum of `id`, or nothing when it never filed the site.
  std::optional<int64_t> find(uint32_t id) const {
    if (capacity_ == 0) return std::nullopt;
    const Cell* cell = nullptr;
    if (dense_) {
      if (id >= capacity_) return std::nullopt;
      cell = &cells_[id];
    } else {
      cell = &const_cast<IdMap*>(this)->findSlot(id);
    }
    if (cell->id == 0) return std::nullopt;
    return cell->sum == kSumAside ? wideSums_->at(id) : int64_t{cell->sum};
  }

  uint32_t size() const { return size_; }

 private:
  // 8 bytes: the cells are most of the store's memory on traffic with many
  // distinct sites, and a record's sum of one site is nearly always below
  // 2 GiB in magnitude.
  struct Cell {
    uint32_t id = 0;  // 0: free (in the array: the cell's own id once present)
    int32_t sum = 0;  // kSumAside: the sum is in wideSums_
  };
  static constexpr int32_t kSumAside = INT32_MIN;
  static constexpr uint32_t kInitialSlots = 4;  // a power of two: most sites have few visitors

  bool addTo(Cell& cell, uint32_t id, int64_t bytes) {
    const bool inserted = cell.id == 0;
    if (inserted) {
      cell.id = id;
      cell.sum = 0;
      ++size_;
      if (id > largest_) largest_ = id;
    }
    int64_t sum = 0;
    if (cell.sum != kSumAside && !__builtin_add_overflow(int64_t{cell.sum}, bytes, &sum) &&
        sum > INT32_MIN && sum <= INT32_MAX) {
      cell.sum = static_cast<int32_t>(sum);
    } else {
      addAside(cell, bytes);
    }
    return inserted;
  }

  // The sum of `cell` from here on kept aside, in full.
  [[gnu::noinline]] void addAside(Cell& cell, int64_t bytes) {
    if (!wideSums_) wideSums_ = std::make_unique<std::unordered_map<uint32_t, int64_t>>();
    int64_t& wide = (*wideSums_)[cell.id];
    if (cell.sum != kSumAside) wide = cell.sum;
    wide = saturatingSum(wide, bytes);
    cell.sum = kSumAside;
  }

  // A table fills its arena block, so its size is no power of two: the
  // hash is scaled to it (the high bits of hash times size).
  uint32_t firstSlot(uint32_t id) const {
    return static_cast<uint32_t>((uint64_t{id * 0x9e3779b1u} * capacity_) >> 32);
  }

  Cell& findSlot(uint32_t id) {
    for (uint32_t i = firstSlot(id);; i = i + 1 == capacity_ ? 0 : i + 1) {
      if (cells_[i].id == id || cells_[i].id == 0) return cells_[i];
    }
  }

  // The layout for one more id, `id` among them: the array while it takes
  // no more room than twice a table would (it only grows), else a table.
  template <typename Arena>
  void reorganize(uint32_t id, Arena& arena) {
    const uint32_t largest = id > largest_ ? id : largest_;
    uint64_t tableSlots = kInitialSlots;
    while ((uint64_t{size_} + 1) * 4 > tableSlots * 3) tableSlots *= 2;
    uint64_t cells = uint64_t{largest} + 1;
    if (dense_ && cells < 2 * uint64_t{capacity_}) cells = 2 * uint64_t{capacity_};
    const bool dense = cells <= UINT32_MAX && cells <= 2 * tableSlots;
    // As many cells as the arena's block holds: the room is taken anyway.
    const uint64_t room = TableArena::blockBytes((dense ? cells : tableSlots) * sizeof(Cell));
    const uint64_t capacity = std::min<uint64_t>(room / sizeof(Cell), UINT32_MAX);
    rebuild(dense, static_cast<uint32_t>(capacity), arena);
  }

  template <typename Arena>
  void rebuild(bool dense, uint32_t capacity, Arena& arena) {
    Cell* const old = cells_;
    const uint32_t oldCapacity = capacity_;
    Cell* const fresh = static_cast<Cell*>(arena.allocate(size_t{capacity} * sizeof(Cell)));
    std::uninitialized_value_construct_n(fresh, capacity);
    cells_ = fresh;
    dense_ = dense;
    capacity_ = capacity;
    for (uint32_t i = 0; i < oldCapacity; ++i) {
      if (old[i].id == 0) continue;
      Cell& cell = dense ? cells_[old[i].id] : findSlot(old[i].id);
      cell = old[i];
    }
    arena.release(old, size_t{oldCapacity} * sizeof(Cell));
  }

  Cell* cells_ = nullptr;  // the table, or the array indexed by id (the arena's)
  uint32_t capacity_ = 0;          // cells
  uint32_t size_ = 0;
  uint32_t largest_ = 0;  // the largest id ever added
  bool dense_ = false;
  // By id: the sums that left 32 bits (their cells say kSumAside).
  std::unique_ptr<std::unordered_map<uint32_t, int64_t>> wideSums_;
};

}  // namespace ornix

#endif  // ORNIX_STATS_ID_MAP_H_
