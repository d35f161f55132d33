// SiteOrder: the order in which a detail page lists its sites, by traffic
// or by name in the collation of LC_COLLATE. Owns the sort and its keys,
// kept from page to page; the sites' texts come from site_texts.h, the page
// from detail_page.h.
#ifndef ORNIX_REPORT_SITE_ORDER_H_
#define ORNIX_REPORT_SITE_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/run_settings.h"

namespace ornix {

// What a site is sorted by.
struct SortedSite {
  std::string_view folded;     // the site with ASCII letters lowered
  size_t foldedBeforeNul = 0;  // the size of `folded` up to its first NUL byte
  int64_t bytes = 0;
};

// What the traffic order sorts by where ranks stand for the sites' texts.
struct RankedSite {
  int64_t bytes = 0;
  uint32_t rank = 0;  // SiteTexts::rank: the order of the folded site up to its first NUL
};

class SiteOrder {
 public:
  // `byteOrder`: the collation of LC_COLLATE compares bytes as strcmp does
  // (collationIsByteOrder), which lets the traffic order compare the counts
  // as numbers instead of texts.
  explicit SiteOrder(bool byteOrder) : byteOrder_(byteOrder) {}
  SiteOrder(const SiteOrder&) = delete;
  SiteOrder& operator=(const SiteOrder&) = delete;

  // The positions of `sites` in the order the page lists them. Traffic and
  // name sort the combined texts "bytes site" and "site bytes", so that equal
  // byte counts fall back on the site and equal sites on the bytes; the byte
  // text is the count as "%015lld" makes it (15 digits orders like the
  // number). The texts are compared in the LC_COLLATE collation (strxfrm:
  // each up to its first NUL byte), and the sort is stable. Any other order
  // keeps the sites as they come. The result is valid until the next call.
  const std::vector<size_t>& order(std::span<const SortedSite> sites, SortOrder sortOrder);

  // The traffic order of order() from numbers alone, where the collation
  // compares bytes and every count has 15 digits at most (0 to 10^15 - 1):
  // by count, then rank, then position. Null where those do not hold, for
  // order() to decide. The result is valid until the next call.
  const std::vector<size_t>* trafficByRanks(std::span<const RankedSite> sites);

 private:
  void sortByTrafficNumbers(std::span<const SortedSite> sites);
  // trafficByRanks for a page of many sites whose count and rank fit in 64
  // bits together (`rankBits` and `keyBits` wide): a radix sort, in time
  // linear in the sites.
  void sortByRadix(std::span<const RankedSite> sites, int rankBits, int keyBits);
  static constexpr size_t kRadixSites = 256;  // fewer: the comparison sort is as fast
  void sortByKeys(std::span<const SortedSite> sites, SortOrder sortOrder);

  // A site of trafficByRanks: its count, then its rank and position in one
  // number.
  struct RankedPosition {
    int64_t bytes;
    uint64_t rankAndSite;
  };

  // A site of sortByRadix: its count and rank in one number.
  struct KeyedSite {
    uint64_t key;
    uint32_t site;
  };

  // One site's collation key in keyArena_. Its first 16 bytes are held as
  // two words, so that most comparisons compare integers.
  struct Key {
    uint64_t head[2];
    size_t offset;
    size_t size;
    size_t site;  // its position in the page's sites
  };

  // A site of the traffic order by numbers.
  struct Counted {
    int64_t bytes;
    std::string_view text;  // the folded site up to its first NUL byte
    size_t site;
  };

  bool byteOrder_;
  std::vector<size_t> order_;
  std::vector<Counted> counted_;
  std::vector<RankedPosition> ranked_;
  std::vector<KeyedSite> radix_;
  std::vector<KeyedSite> radixSpare_;
  std::vector<Key> keys_;
  std::string keyArena_;  // the keys of one page
  std::string keyText_;   // one site's text before strxfrm
};

}  // namespace ornix

#endif  // ORNIX_REPORT_SITE_ORDER_H_
