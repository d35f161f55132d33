// SiteList: a record's visited sites in order of first visit, grown at the
// end, each as the id of the site's text in the store (StatsStore::siteText).
// The store keeps the record's byte sum of a site with the site
// (StatsStore::siteBytes), so that a record and site pair is a 4-byte id
// here and one cell there. The list's room comes from a TableArena of the
// store's (the lists of thousands of records grow at once, a site at a time
// each, and are appended to at random): on huge pages like the site tables,
// and in blocks a list of a power of two of sites fills. A list owns no
// memory of its own; the arena frees it with the rest.
#ifndef ORNIX_STATS_SITE_LIST_H_
#define ORNIX_STATS_SITE_LIST_H_

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "stats/table_arena.h"

namespace ornix {

class SiteList {
 public:
  SiteList() = default;
  SiteList(SiteList&& from) noexcept { *this = std::move(from); }
  SiteList& operator=(SiteList&& from) noexcept {
    std::swap(sites_, from.sites_);
    std::swap(size_, from.size_);
    std::swap(capacity_, from.capacity_);
    return *this;
  }
  SiteList(const SiteList&) = delete;
  SiteList& operator=(const SiteList&) = delete;

  // Appends `visit`; a list that grows takes its room from `arena`, always
  // the same one.
  void push_back(uint32_t site, TableArena& arena) {
    if (size_ == capacity_) grow(arena);
    sites_[size_++] = site;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  uint32_t operator[](size_t i) const { return sites_[i]; }
  const uint32_t* data() const { return sites_; }
  const uint32_t* begin() const { return sites_; }
  const uint32_t* end() const { return sites_ + size_; }

 private:
  static constexpr uint32_t kFirstRoom = 32;  // one arena unit

  void grow(TableArena& arena) {
    const uint64_t wanted = capacity_ == 0 ? kFirstRoom : uint64_t{capacity_} * 2;
    const size_t room = TableArena::blockBytes(wanted * sizeof(uint32_t)) / sizeof(uint32_t);
    uint32_t* fresh = static_cast<uint32_t*>(arena.allocate(room * sizeof(uint32_t)));
    if (size_ > 0) std::memcpy(fresh, sites_, size_t{size_} * sizeof(uint32_t));
    arena.release(sites_, size_t{capacity_} * sizeof(uint32_t));
    sites_ = fresh;
    capacity_ = static_cast<uint32_t>(std::min<size_t>(room, UINT32_MAX));
  }

  uint32_t* sites_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_STATS_SITE_LIST_H_
