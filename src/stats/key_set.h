// KeySet: a set of non-zero 64-bit keys in one flat open-addressing table.
// The store keeps "record r has visited site s" in it; one probe per lookup
// keeps the site step cheap for the four records a line reaches.
#ifndef ORNIX_STATS_KEY_SET_H_
#define ORNIX_STATS_KEY_SET_H_

#include <cstdint>
#include <vector>

namespace ornix {

class KeySet {
 public:
  KeySet() : slots_(kInitialSlots, 0) {}

  // Adds `key` (non-zero); returns false when it was already there.
  bool insert(uint64_t key) {
    if ((size_ + 1) * 4 > slots_.size() * 3) grow();
    return place(slots_, key);
  }

  size_t size() const { return size_; }

 private:
  static constexpr size_t kInitialSlots = 1024;  // a power of two

  static size_t slotOf(uint64_t key, size_t mask) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<size_t>(key) & mask;
  }

  bool place(std::vector<uint64_t>& slots, uint64_t key) {
    const size_t mask = slots.size() - 1;
    for (size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
      if (slots[i] == key) return false;
      if (slots[i] == 0) {
        slots[i] = key;
        ++size_;
        return true;
      }
    }
  }

  void grow() {
    std::vector<uint64_t> bigger(slots_.size() * 2, 0);
    size_ = 0;
    for (uint64_t key : slots_) {
      if (key != 0) place(bigger, key);
    }
    slots_.swap(bigger);
  }

  std::vector<uint64_t> slots_;
  size_t size_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_STATS_KEY_SET_H_
