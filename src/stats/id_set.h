// IdSet: a set of non-zero 32-bit record ids. The store keeps one per site,
// holding the records that visited it, so the four records a line reaches
// look in the same small table. A set of few ids is an open-addressing
// table; once a bitmap up to its largest id takes no more room than that
// table would, it is a bitmap, in which the tests of one line fall within a
// few bytes and a test is one load.
#ifndef ORNIX_STATS_ID_SET_H_
#define ORNIX_STATS_ID_SET_H_

#include <bit>
#include <cstdint>
#include <memory>

namespace ornix {

class IdSet {
 public:
  // Adds `id` (non-zero); returns false when it was already there.
  bool insert(uint32_t id) {
    if (bitmap_) {
      if (id < capacity_) return setBit(id);
    } else if ((uint64_t{size_} + 1) * 4 <= uint64_t{capacity_} * 3) {
      return place(id);
    }
    // Out of room (or, as a bitmap, `id` lies beyond it and is new).
    reorganize(id);
    return insert(id);
  }

 private:
  static constexpr uint32_t kInitialSlots = 8;  // a power of two

  // The slots of a table with room for `size` ids.
  static uint64_t slotsFor(uint64_t size) {
    uint64_t slots = kInitialSlots;
    while (size * 4 > slots * 3) slots *= 2;
    return slots;
  }
  // Bits for the ids up to `id`, in whole words.
  static uint64_t bitsFor(uint64_t id) { return (id / 32 + 1) * 32; }

  bool setBit(uint32_t id) {
    uint32_t& word = words_[id / 32];
    const uint32_t bit = uint32_t{1} << (id % 32);
    if ((word & bit) != 0) return false;
    word |= bit;
    ++size_;
    if (id > largest_) largest_ = id;
    return true;
  }

  // A table with room for `id`.
  bool place(uint32_t id) {
    const uint32_t mask = capacity_ - 1;
    for (uint32_t i = (id * 0x9e3779b1u) >> 7 & mask;; i = (i + 1) & mask) {
      if (words_[i] == id) return false;
      if (words_[i] == 0) {
        words_[i] = id;
        ++size_;
        if (id > largest_) largest_ = id;
        return true;
      }
    }
  }

  // The layout for one more id, `id` among them: a bitmap while it takes no
  // more room than a table (twice that for a bitmap that grows, so that the
  // layout does not flip back and forth), else a table. Both grow by
  // doubling, so an insert costs constant time on average.
  void reorganize(uint32_t id) {
    if (id > largest_) largest_ = id;
    const uint64_t tableBytes = 4 * slotsFor(uint64_t{size_} + 1);
    uint64_t bits = bitsFor(largest_);
    if (bitmap_ && bits < 2 * uint64_t{capacity_}) bits = 2 * uint64_t{capacity_};
    const bool bitmap = bits <= UINT32_MAX && bits / 8 <= (bitmap_ ? 2 : 1) * tableBytes;
    rebuild(bitmap, static_cast<uint32_t>(bitmap ? bits : tableBytes / 4));
  }

  // Moves the ids into a new bitmap of `capacity` bits or a new table of
  // `capacity` slots.
  void rebuild(bool bitmap, uint32_t capacity) {
    const std::unique_ptr<uint32_t[]> old = std::move(words_);
    const uint32_t oldCapacity = capacity_;
    const bool oldBitmap = bitmap_;
    words_.reset(new uint32_t[bitmap ? capacity / 32 : capacity]());
    capacity_ = capacity;
    bitmap_ = bitmap;
    size_ = 0;
    const auto add = [this](uint32_t id) { bitmap_ ? setBit(id) : place(id); };
    if (oldBitmap) {
      for (uint32_t w = 0; w < oldCapacity / 32; ++w) {
        for (uint32_t bits = old[w]; bits != 0; bits &= bits - 1) {
          add(w * 32 + static_cast<uint32_t>(std::countr_zero(bits)));
        }
      }
    } else {
      for (uint32_t i = 0; i < oldCapacity; ++i) {
        if (old[i] != 0) add(old[i]);
      }
    }
  }

  std::unique_ptr<uint32_t[]> words_;  // table slots (0: free), or bitmap words
  uint32_t capacity_ = 0;              // slots, or bits
  uint32_t size_ = 0;
  uint32_t largest_ = 0;  // the largest id ever added
  bool bitmap_ = false;
};

}  // namespace ornix

#endif  // ORNIX_STATS_ID_SET_H_
