#include "report/site_order.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace ornix {

namespace {

constexpr int64_t kFifteenDigits = 1000000000000000;  // 10^15

// The byte count as the sort texts hold it: "%015lld".
void appendCountText(std::string& text, int64_t bytes) {
  if (bytes < 0 || bytes >= kFifteenDigits) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%015lld", static_cast<long long>(bytes));
    text += digits;
    return;
  }
  char digits[15];
  for (int i = 14; i >= 0; --i, bytes /= 10) digits[i] = static_cast<char>('0' + bytes % 10);
  text.append(digits, sizeof digits);
}

// Appends to `arena` the text that compares byte-wise as `text` compares
// with strcoll (strxfrm; up to the first NUL byte of `text`).
void appendCollationKey(std::string& arena, const std::string& text) {
  const size_t start = arena.size();
  const size_t room = text.size() + 16;  // enough in the C locale: one call
  arena.resize(start + room);
  const size_t size = std::strxfrm(arena.data() + start, text.c_str(), room);
  if (size >= room) {
    arena.resize(start + size + 1);
    std::strxfrm(arena.data() + start, text.c_str(), size + 1);
  }
  arena.resize(start + size);
}

// The 8 bytes from `at` of a key of `size` bytes, big-endian, zeros past its
// end.
uint64_t keyWord(const char* key, size_t size, size_t at) {
  uint64_t word = 0;
  for (size_t i = at; i < at + 8; ++i) {
    word = word << 8 | (i < size ? static_cast<unsigned char>(key[i]) : 0u);
  }
  return word;
}

// Byte-wise, as std::string's operator< compares.
bool textLess(std::string_view a, std::string_view b) { return a < b; }

}  // namespace

const std::vector<size_t>& SiteOrder::order(std::span<const SortedSite> sites,
                                            SortOrder sortOrder) {
  order_.resize(sites.size());
  for (size_t i = 0; i < sites.size(); ++i) order_[i] = i;
  if (sortOrder != SortOrder::kTraffic && sortOrder != SortOrder::kName) return order_;
  const bool numbers = std::all_of(sites.begin(), sites.end(), [](const SortedSite& s) {
    return s.bytes >= 0 && s.bytes < kFifteenDigits;
  });
  if (sortOrder == SortOrder::kTraffic && byteOrder_ && numbers) {
    sortByTrafficNumbers(sites);
  } else {
    sortByKeys(sites, sortOrder);
  }
  // Traffic reads the ascending list from its end: the largest count first.
  if (sortOrder == SortOrder::kTraffic) std::reverse(order_.begin(), order_.end());
  return order_;
}

const std::vector<size_t>* SiteOrder::trafficByRanks(std::span<const RankedSite> sites) {
  if (!byteOrder_ || sites.size() > UINT32_MAX) return nullptr;
  int64_t mostBytes = 0;
  uint32_t highestRank = 0;
  for (const RankedSite& site : sites) {
    if (site.bytes < 0 || site.bytes >= kFifteenDigits) return nullptr;
    mostBytes = std::max(mostBytes, site.bytes);
    highestRank = std::max(highestRank, site.rank);
  }
  const int rankBits = std::bit_width(highestRank);
  const int keyBits = std::bit_width(static_cast<uint64_t>(mostBytes)) + rankBits;
  if (sites.size() >= kRadixSites && keyBits <= 64) {
    sortByRadix(sites, rankBits, keyBits);
    return &order_;
  }
  ranked_.resize(sites.size());
  for (size_t i = 0; i < sites.size(); ++i) {
    ranked_[i] = {sites[i].bytes, uint64_t{sites[i].rank} << 32 | i};
  }
  std::sort(ranked_.begin(), ranked_.end(), [](const RankedPosition& x, const RankedPosition& y) {
    return x.bytes != y.bytes ? x.bytes < y.bytes : x.rankAndSite < y.rankAndSite;
  });
  // The largest count first, as order() reads its list.
  order_.resize(sites.size());
  for (size_t i = 0; i < ranked_.size(); ++i) {
    order_[ranked_.size() - 1 - i] = static_cast<uint32_t>(ranked_[i].rankAndSite);
  }
  return &order_;
}

void SiteOrder::sortByRadix(std::span<const RankedSite> sites, int rankBits, int keyBits) {
  // The count and the rank in one key: the sort by key, stable, leaves
  // equal keys in the order of their positions, which is the order of
  // the comparison sort. A byte a pass, from the lowest.
  const size_t count = sites.size();
  radix_.resize(count);
  radixSpare_.resize(count);
  const int passes = std::max(1, (keyBits + 7) / 8);
  size_t counts[8][256] = {};
  for (size_t i = 0; i < count; ++i) {
    const uint64_t key = static_cast<uint64_t>(sites[i].bytes) << rankBits | sites[i].rank;
    radix_[i] = {key, static_cast<uint32_t>(i)};
    for (int pass = 0; pass < passes; ++pass) ++counts[pass][(key >> (8 * pass)) & 0xff];
  }
  for (int pass = 0; pass < passes; ++pass) {
    size_t start = 0;
    for (size_t& digits : counts[pass]) {
      const size_t these = digits;
      digits = start;
      start += these;
    }
    for (const KeyedSite& site : radix_) {
      radixSpare_[counts[pass][(site.key >> (8 * pass)) & 0xff]++] = site;
    }
    radix_.swap(radixSpare_);
  }
  // The largest count first, as order() reads its list.
  order_.resize(count);
  for (size_t i = 0; i < count; ++i) order_[count - 1 - i] = radix_[i].site;
}

void SiteOrder::sortByTrafficNumbers(std::span<const SortedSite> sites) {
  // Compared byte-wise, "bytes site" texts of 15-digit counts order by the
  // count, then by the site up to its first NUL byte (where strxfrm ends).
  counted_.resize(sites.size());
  for (size_t i = 0; i < sites.size(); ++i) {
    counted_[i] = {sites[i].bytes, sites[i].folded.substr(0, sites[i].foldedBeforeNul), i};
  }
  std::sort(counted_.begin(), counted_.end(), [](const Counted& x, const Counted& y) {
    if (x.bytes != y.bytes) return x.bytes < y.bytes;
    if (x.text != y.text) return textLess(x.text, y.text);
    return x.site < y.site;
  });
  for (size_t i = 0; i < counted_.size(); ++i) order_[i] = counted_[i].site;
}

void SiteOrder::sortByKeys(std::span<const SortedSite> sites, SortOrder sortOrder) {
  // Each text is transformed once; no comparison calls strcoll or
  // allocates.
  keyArena_.clear();
  keys_.resize(sites.size());
  for (size_t i = 0; i < sites.size(); ++i) {
    keyText_.clear();
    if (sortOrder == SortOrder::kTraffic) {
      appendCountText(keyText_, sites[i].bytes);
      keyText_ += ' ';
      keyText_ += sites[i].folded;
    } else {
      keyText_ += sites[i].folded;
      keyText_ += ' ';
      appendCountText(keyText_, sites[i].bytes);
    }
    Key& key = keys_[i];
    key.offset = keyArena_.size();
    appendCollationKey(keyArena_, keyText_);
    key.size = keyArena_.size() - key.offset;
    key.site = i;
  }
  const char* const arena = keyArena_.data();
  for (Key& key : keys_) {
    key.head[0] = keyWord(arena + key.offset, key.size, 0);
    key.head[1] = keyWord(arena + key.offset, key.size, 8);
  }
  // Where the heads tie, the whole keys decide; the position breaks ties, as
  // a stable sort would.
  std::sort(keys_.begin(), keys_.end(), [arena](const Key& x, const Key& y) {
    if (x.head[0] != y.head[0]) return x.head[0] < y.head[0];
    if (x.head[1] != y.head[1]) return x.head[1] < y.head[1];
    const std::string_view xs(arena + x.offset, x.size);
    const std::string_view ys(arena + y.offset, y.size);
    if (xs != ys) return textLess(xs, ys);
    return x.site < y.site;
  });
  for (size_t i = 0; i < keys_.size(); ++i) order_[i] = keys_[i].site;
}

}  // namespace ornix
