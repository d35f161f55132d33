// TextIndex<V>: a hash index from texts to small values, in one flat
// open-addressing table of cache-line slots, each with the first bytes of
// its key (a lookup that finds its key misses the cache once, not once
// for the slot and again for the key), the rest of longer keys in an
// append-only arena. The store's lookups (records by name, members by
// name, sites by text) go through it; it allocates only when a new key is
// added.
#ifndef ORNIX_BASE_TEXT_INDEX_H_
#define ORNIX_BASE_TEXT_INDEX_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_words.h"

namespace ornix {

// The secret of the process's text hashes, drawn once at its start. The
// texts come from anyone: the logins, addresses and sites of the HTTP log
// from whoever is behind the proxy, a mail log's senders from anyone at all.
// Texts made to hash alike fill one run of slots, every look-up walking all
// of it (40,000 such sites took ten seconds, growing with their square);
// with the secret in every step of the hash no one can make them.
struct TextHashKey {
  uint64_t seed;
  uint64_t multiplier;  // odd
  uint64_t finisher;    // odd
};
extern const TextHashKey kTextHashKey;

// The 128-bit product of `a` and `b`, its halves xored: every bit of the
// result depends on every bit of both.
inline uint64_t foldedProduct(uint64_t a, uint64_t b) {
  __extension__ typedef unsigned __int128 Product;
  const Product product = static_cast<Product>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

// A fast 64-bit hash of a short text under `key`: 8 bytes at a time, each
// step a folded product with the key's multiplier.
inline uint64_t hashTextKeyed(std::string_view text, const TextHashKey& key) {
  uint64_t h = foldedProduct(key.seed ^ text.size(), key.multiplier);
  const char* p = text.data();
  size_t n = text.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = foldedProduct(h ^ word, key.multiplier);
  }
  if (n > 0) h = foldedProduct(h ^ loadPartialWord(p, n), key.multiplier);
  return foldedProduct(h, key.finisher);
}

// The process's hash of a text: under its key.
inline uint64_t hashText(std::string_view text) { return hashTextKeyed(text, kTextHashKey); }

// hashText for the standard library's unordered containers of texts that
// come from the logs.
struct TextHash {
  size_t operator()(std::string_view text) const { return static_cast<size_t>(hashText(text)); }
};

template <typename V>
class TextIndex {
 public:
  TextIndex() : slots_(kInitialSlots) {}

  // The value of `key`, or nullptr. The pointer is valid until the next add.
  V* find(std::string_view key) { return findHashed(key, hashText(key)); }
  // The same for a reader that changes nothing; while nobody adds, any
  // number of threads may look up at once.
  const V* find(std::string_view key) const { return findHashed(key, hashText(key)); }

  // The same with the key's hashText already worked out.
  const V* findHashed(std::string_view key, uint64_t hash) const {
    return const_cast<TextIndex*>(this)->findHashed(key, hash);
  }
  V* findHashed(std::string_view key, uint64_t hash) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.length == kEmpty) return nullptr;
      if (slot.hash == hash && holds(slot, key)) return &slot.value;
    }
  }

  // Adds `key` with `value` unless the key is there; returns the key's value.
  V& add(std::string_view key, const V& value) {
    const uint64_t hash = hashText(key);
    if (V* found = findHashed(key, hash)) return *found;
    if ((count_ + 1) > slots_.size() / 8 * kMostEighthsFull) grow();
    Slot& slot = freeSlot(slots_, hash);
    slot.hash = hash;
    slot.length = static_cast<uint32_t>(key.size());
    slot.value = value;
    std::memcpy(slot.head, key.data(), std::min(key.size(), kHead));
    if (key.size() > kHead) {
      slot.offset = static_cast<uint32_t>(keys_.size());
      keys_.append(key.substr(kHead));
    }
    ++count_;
    return slot.value;
  }

  size_t size() const { return count_; }
  // The memory it holds: its slots and the bytes of its longer keys.
  size_t bytes() const { return slots_.size() * sizeof(Slot) + keys_.capacity(); }

  // Starts loading the slot where a lookup of the key whose hashText is
  // `hash` looks first (several indexes may be looked up by one hash).
  // Changes nothing; always inline (a function of prefetches alone counts
  // as pure to the compiler, and a call of it whose result nobody uses is
  // dropped).
  [[gnu::always_inline]] void prefetchHashed(uint64_t hash) const {
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

 private:
  static constexpr size_t kInitialSlots = 64;  // a power of two
  // Full to seven eighths before it doubles: a lookup that finds its key
  // reads a few neighbouring slots more, but an index of tens of thousands
  // of sites takes half the cache lines (50,000 sites: 4 MiB rather than 8),
  // and on logs of many sites most lookups miss the caches.
  static constexpr size_t kMostEighthsFull = 7;
  static constexpr uint32_t kEmpty = UINT32_MAX;

  static_assert(sizeof(V) <= 40, "a slot holds a value and the start of its key");
  static constexpr size_t kHead = 64 - 16 - sizeof(V);
  struct alignas(64) Slot {
    uint64_t hash = 0;
    uint32_t offset = 0;  // where the key's bytes beyond `head` are in keys_
    uint32_t length = kEmpty;
    V value{};
    char head[kHead];  // the key's first bytes
  };
  static_assert(sizeof(Slot) == 64, "a slot is a cache line");

  bool holds(const Slot& slot, std::string_view key) const {
    if (slot.length != key.size()) return false;
    if (key.size() <= kHead) return sameText(std::string_view(slot.head, key.size()), key);
    return sameText(std::string_view(slot.head, kHead), key.substr(0, kHead)) &&
           sameText(std::string_view(keys_).substr(slot.offset, key.size() - kHead),
                    key.substr(kHead));
  }

  static Slot& freeSlot(std::vector<Slot>& slots, uint64_t hash) {
    const size_t mask = slots.size() - 1;
    size_t i = hash & mask;
    while (slots[i].length != kEmpty) i = (i + 1) & mask;
    return slots[i];
  }

  void grow() {
    std::vector<Slot> bigger(slots_.size() * 2);
    for (const Slot& slot : slots_) {
      if (slot.length != kEmpty) freeSlot(bigger, slot.hash) = slot;
    }
    slots_.swap(bigger);
  }

  std::vector<Slot> slots_;
  std::string keys_;  // the keys' bytes beyond their slots' heads, one after another
  size_t count_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_BASE_TEXT_INDEX_H_
