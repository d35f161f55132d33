// ClientStat: the statistics record of one user or computer, and (as
// GroupStat) of one group with its members. This header owns the record's
// layout; the store (stats_store.h) owns creating and linking records.
#ifndef ORNIX_STATS_CLIENT_STAT_H_
#define ORNIX_STATS_CLIENT_STAT_H_

#include <cstdint>
#include <vector>

#include "base/fixed_text.h"
#include "stats/site_list.h"
#include "stats/traffic_amounts.h"

namespace ornix {

struct ClientStat;

// Kept by StatsStore alone: the record's number and, once it has been linked
// to a group, where the group walk found it (so later entries skip the walk).
// One cache line: every entry a record counts reads and writes it, and on
// traffic of many clients it is seldom in the cache.
struct alignas(64) StoreLink {
  uint32_t id = 0;
  // Groups: 1 + the index of the group's own table of running site sums
  // (a group files nearly every site); 0: the record's sums are kept with
  // the sites.
  uint32_t siteSums = 0;
  ClientStat* group = nullptr;
  // The record's received and sent bytes as exact 64-bit sums, while every
  // entry it counted was whole (LogEntry::amountsWhole) and the sums stayed
  // in range; then `sums80` is false and the 80-bit fields hold nothing of
  // them until StatsStore::finishScans. From the first other entry on, the
  // record sums in its 80-bit fields, which start from these sums (exact,
  // so the figures are those an 80-bit sum of every entry gives).
  int64_t wholeReceived = 0;
  int64_t wholeSent = 0;
  // The record's latest site filing, held back while the entries after it
  // file the same folded site (runs of one site are the usual traffic): their
  // bytes add up here, and the filing goes to the site's sums once another
  // site comes (StatsStore's fileSite). Only amounts of 0 or more are held,
  // and only while their sum stays in range: then adding the sum at once
  // saturates as adding them one by one does.
  int64_t heldBytes = 0;
  uint32_t heldFolded = 0;
  uint32_t heldSite = 0;
  uint32_t groupIndex = 0;
  uint32_t memberIndex = 0;
  bool holding = false;
  bool sums80 = false;
  bool linked = false;
  bool nameFolded = false;
  // An entry after the first was counted; a merge of partial stores
  // (StatsStore::mergePartial) takes the steps a later entry takes.
  bool countedAgain = false;
};
static_assert(sizeof(StoreLink) == 64, "a record's store link is one cache line");

struct ClientStat : TrafficAmounts {
  FixedText<64> name;    // the key: client address, login or mail user
  FixedText<128> alias;  // display name from the group file, or empty
  // Distinct sites in order of first visit (their byte sums:
  // StatsStore::siteBytes).
  SiteList sites;
  // Groups only: the member records in file order (placeholders or clients).
  std::vector<ClientStat*> members;
  StoreLink storeLink;
};

using GroupStat = ClientStat;

}  // namespace ornix

#endif  // ORNIX_STATS_CLIENT_STAT_H_
