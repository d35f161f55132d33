// SortOrder: the order in which the group members (and the dial
// connections) are listed, the `sortOrder` setting. Owns the choice only;
// the store and the run driver sort.
#ifndef ORNIX_STATS_SORT_ORDER_H_
#define ORNIX_STATS_SORT_ORDER_H_

namespace ornix {

enum class SortOrder {
  kNone,     // in the order of the group file, strays last
  kTraffic,  // received bytes, largest first
  kName,     // name, byte-wise ascending
};

}  // namespace ornix

#endif  // ORNIX_STATS_SORT_ORDER_H_
