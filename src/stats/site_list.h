// SiteList: a record's visited sites in order of first visit, grown at the
// end. Its room comes from a TableArena of the store's (the lists of
// thousands of records grow at once, a visit at a time each, and are
// appended to at random): on huge pages like the site tables, and in blocks
// a list of a power of two of visits fills. A list owns no memory of its
// own; the arena frees it with the rest.
#ifndef ORNIX_STATS_SITE_LIST_H_
#define ORNIX_STATS_SITE_LIST_H_

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "stats/table_arena.h"

namespace ornix {

// One visited site of a record: the site's text (an id into the store's site
// table, see StatsStore::siteText) and the sum of the byte counts of the
// entries that filed it, each truncated to a whole number, the sum held at
// the 64-bit range. The store keeps the running sums with the site and sets
// `bytes` in StatsStore::finishScans. The reports print that number as the
// 15-digit zero-padded text "%015lld".
// 12 bytes, not 16 (every record and site pair has one): read `bytes` by
// value, a reference to it would be unaligned.
#pragma pack(push, 4)
struct SiteVisit {
  uint32_t site = 0;
  int64_t bytes = 0;
};
#pragma pack(pop)

class SiteList {
 public:
  SiteList() = default;
  SiteList(SiteList&& from) noexcept { *this = std::move(from); }
  SiteList& operator=(SiteList&& from) noexcept {
    std::swap(visits_, from.visits_);
    std::swap(size_, from.size_);
    std::swap(capacity_, from.capacity_);
    return *this;
  }
  SiteList(const SiteList&) = delete;
  SiteList& operator=(const SiteList&) = delete;

  // Appends `visit`; a list that grows takes its room from `arena`, always
  // the same one.
  void push_back(const SiteVisit& visit, TableArena& arena) {
    if (size_ == capacity_) grow(arena);
    visits_[size_++] = visit;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  SiteVisit& operator[](size_t i) { return visits_[i]; }
  const SiteVisit& operator[](size_t i) const { return visits_[i]; }
  SiteVisit* data() { return visits_; }
  const SiteVisit* data() const { return visits_; }
  SiteVisit* begin() { return visits_; }
  SiteVisit* end() { return visits_ + size_; }
  const SiteVisit* begin() const { return visits_; }
  const SiteVisit* end() const { return visits_ + size_; }

 private:
  static constexpr uint32_t kFirstRoom = 16;  // one arena unit

  void grow(TableArena& arena) {
    const uint64_t wanted = capacity_ == 0 ? kFirstRoom : uint64_t{capacity_} * 2;
    const size_t room = TableArena::blockBytes(wanted * sizeof(SiteVisit)) / sizeof(SiteVisit);
    SiteVisit* fresh = static_cast<SiteVisit*>(arena.allocate(room * sizeof(SiteVisit)));
    if (size_ > 0) std::memcpy(static_cast<void*>(fresh), visits_, size_t{size_} * sizeof(SiteVisit));
    arena.release(visits_, size_t{capacity_} * sizeof(SiteVisit));
    visits_ = fresh;
    capacity_ = static_cast<uint32_t>(std::min<size_t>(room, UINT32_MAX));
  }

  SiteVisit* visits_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_STATS_SITE_LIST_H_
