// IdSet: a set of non-zero 32-bit record ids in one small open-addressing
// table. The store keeps one per site, holding the records that visited it:
// the four records a line reaches then look in the same small table.
#ifndef ORNIX_STATS_ID_SET_H_
#define ORNIX_STATS_ID_SET_H_

#include <cstdint>
#include <memory>

namespace ornix {

class IdSet {
 public:
  // Adds `id` (non-zero); returns false when it was already there.
  bool insert(uint32_t id) {
    if ((size_ + 1) * 4 > capacity_ * 3) grow();
    return place(slots_.get(), capacity_, id);
  }

 private:
  static constexpr uint32_t kInitialCapacity = 8;  // a power of two

  bool place(uint32_t* slots, uint32_t capacity, uint32_t id) {
    const uint32_t mask = capacity - 1;
    for (uint32_t i = (id * 0x9e3779b1u) >> 7 & mask;; i = (i + 1) & mask) {
      if (slots[i] == id) return false;
      if (slots[i] == 0) {
        slots[i] = id;
        ++size_;
        return true;
      }
    }
  }

  void grow() {
    const uint32_t capacity = capacity_ == 0 ? kInitialCapacity : capacity_ * 2;
    std::unique_ptr<uint32_t[]> bigger(new uint32_t[capacity]());
    size_ = 0;
    for (uint32_t i = 0; i < capacity_; ++i) {
      if (slots_[i] != 0) place(bigger.get(), capacity, slots_[i]);
    }
    slots_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::unique_ptr<uint32_t[]> slots_;
  uint32_t capacity_ = 0;
  uint32_t size_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_STATS_ID_SET_H_
