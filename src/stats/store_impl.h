// The inside of StatsStore, shared by the files that implement it (the
// counting in stats_store.cc, partial stores and their merge in
// store_merge.cc) and by no one else: the record lists, the group lists
// and the site table with their indexes.
#ifndef ORNIX_STATS_STORE_IMPL_H_
#define ORNIX_STATS_STORE_IMPL_H_

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fixed_text.h"
#include "base/text_index.h"
#include "base/whole_number.h"
#include "base/work_board.h"
#include "base/work_queue.h"
#include "stats/client_stat.h"
#include "stats/id_map.h"
#include "stats/stats_store.h"
#include "stats/table_arena.h"
#include "stats/traffic_series.h"
#include "stats/visit_log.h"

namespace ornix {

class ErrorLog;

// A position in the walk over a group list: group by group, member by member.
struct Slot {
  uint32_t group = 0;
  uint32_t member = 0;
};

inline bool before(const Slot& a, const Slot& b) {
  return a.group < b.group || (a.group == b.group && a.member < b.member);
}

// One group list (user or computer groups) with the index that replaces the
// walk over its members: the first slot of each folded member name.
struct GroupList {
  std::vector<GroupStat*> groups;
  TextIndex<Slot> firstSlot;
  // The walk folds every member it examines, and it always starts at the
  // first slot, so the folded members are a prefix: those before `folded`.
  Slot folded;
  // Some group has a member (members are never taken away): a walk then
  // examines one, where otherwise it compares a client with no one.
  bool anyMember = false;
};

// What the index of a record list holds for a name: the record and, once
// linking has nothing left to do for it (it is linked, its name and every
// member the walk passes are folded), its group, so that later entries
// reach both records without the walk's bookkeeping.
struct RecordRef {
  ClientStat* record = nullptr;
  ClientStat* group = nullptr;
  bool settled = false;
};

// One record list (users or computers) with its index by folded name and the
// entry of the previous lookup, since log lines come in runs of one client.
struct RecordList {
  std::deque<ClientStat> records;
  TextIndex<RecordRef> byName;
  FixedText<64> lastKey;
  // The index entry of lastKey: valid until the next add to byName, which
  // sets it anew.
  RecordRef* last = nullptr;
};

// What the site index holds for a text: the site's id (its text as first
// written) and the id of its folded form, under which a record counts it as
// visited.
struct SiteIds {
  uint32_t site = 0;
  uint32_t folded = 0;
};

// A partial store's ids of a site of its KnownSites: the run's ids, with
// this bit set (its own ids stay below it).
constexpr uint32_t kKnownSite = uint32_t{1} << 31;

// Adding a zero changes no counter (a -0 amount counts as 0, so that no
// counter ever holds -0 and skipping is exact).
inline void addBytes(long double& to, const long double& from) {
  if (!isZeroAmount(from)) to += from;
}

// From the exact 64-bit sums to the 80-bit fields, for good.
void sumIn80Bits(ClientStat& record);

// A partial store's groups log no visits: each keeps the sites it filed,
// in the order of their first filing, with their sums, for the merge to
// add to the run's group in that order (a sum of amounts of 0 and more,
// held at the 64-bit range, does not depend on their order, and a chunk
// with a negative amount is not merged). Sites by the partial's folded
// ids (its own, and the run's of its known sites: kKnownSite): those
// below a bound (`arrayIds`: StatsStore::Impl::groupArrayIds) have their
// sums in arrays by id, so that a filing reaches one cell that the cache
// may not hold (beside a bit that it does); the others are found in a
// table whose room grows with the sites the group filed.
struct PartialGroupSites {
  std::vector<uint32_t> firstSite;    // by position: the site of the first filing
  std::vector<uint32_t> firstFolded;  // by position: its folded id
  // By folded id: the sum, and whether the id was filed (a bit each).
  std::vector<int64_t> ownSum;
  std::vector<int64_t> knownSum;
  std::vector<uint64_t> ownFiled;
  std::vector<uint64_t> knownFiled;
  // The other folded ids with their position + 1, by open addressing, at
  // most half full: folded << 32 | position + 1; 0: free.
  std::vector<uint64_t> slots;
  std::vector<int64_t> tableSum;  // by position: the sums of the table's ids

  void add(uint32_t folded, uint32_t site, int64_t bytes, uint32_t arrayIds) {
    const uint32_t id = folded & ~kKnownSite;
    if (id >= arrayIds) {
      int64_t& sum = tableSum[inTable(folded, site)];
      sum = saturatingSum(sum, bytes);
      return;
    }
    std::vector<int64_t>& sums = sumsOf(folded);
    std::vector<uint64_t>& filed = (folded & kKnownSite) != 0 ? knownFiled : ownFiled;
    if (id >= sums.size()) {
      sums.resize(std::min<size_t>(std::max<size_t>(id + 1, sums.size() * 2), arrayIds));
      filed.resize((sums.size() + 63) / 64);
    }
    uint64_t& word = filed[id / 64];
    const uint64_t bit = uint64_t{1} << (id % 64);
    if ((word & bit) == 0) {
      word |= bit;
      append(site, folded);
    }
    sums[id] = saturatingSum(sums[id], bytes);
  }
  // Starts loading the sum that add(folded, ...) adds to, where it has one
  // already. Changes nothing.
  void prefetch(uint32_t folded) const {
    const uint32_t id = folded & ~kKnownSite;
    const std::vector<int64_t>& sums = sumsOf(folded);
    if (id < sums.size()) __builtin_prefetch(&sums[id], 1);
  }
  size_t size() const { return firstSite.size(); }
  // The sum of the site first filed at `position`. An id below the bound
  // was filed in its array, which then reaches past it; an id past the
  // bound is past every array.
  int64_t sumAt(size_t position) const {
    const uint32_t folded = firstFolded[position];
    const uint32_t id = folded & ~kKnownSite;
    const std::vector<int64_t>& sums = sumsOf(folded);
    return id < sums.size() ? sums[id] : tableSum[position];
  }
  // The array of sums by id that `folded` belongs to: own or known.
  std::vector<int64_t>& sumsOf(uint32_t folded) {
    return (folded & kKnownSite) != 0 ? knownSum : ownSum;
  }
  const std::vector<int64_t>& sumsOf(uint32_t folded) const {
    return (folded & kKnownSite) != 0 ? knownSum : ownSum;
  }
  size_t inTable(uint32_t folded, uint32_t site) {
    if ((firstSite.size() + 1) * 2 > slots.size()) grow();
    const size_t mask = slots.size() - 1;
    for (size_t i = slotOf(folded, mask);; i = (i + 1) & mask) {
      if (slots[i] == 0) slots[i] = uint64_t{folded} << 32 | append(site, folded);
      if (slots[i] >> 32 == folded) return static_cast<uint32_t>(slots[i]) - 1;
    }
  }
  uint32_t append(uint32_t site, uint32_t folded) {
    firstSite.push_back(site);
    firstFolded.push_back(folded);
    tableSum.push_back(0);
    return static_cast<uint32_t>(firstSite.size());
  }
  static size_t slotOf(uint32_t folded, size_t mask) {
    return static_cast<size_t>((uint64_t{folded} * 0x9e3779b97f4a7c15ULL) >> 32) & mask;
  }
  void grow() {
    std::vector<uint64_t> old(std::max<size_t>(64, slots.size() * 2), 0);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const uint64_t slot : old) {
      if (slot == 0) continue;
      size_t i = slotOf(static_cast<uint32_t>(slot >> 32), mask);
      while (slots[i] != 0) i = (i + 1) & mask;
      slots[i] = slot;
    }
  }
};

struct StatsStore::Impl {
  RecordList computers;
  RecordList users;
  GroupList userGroups;
  GroupList computerGroups;
  std::deque<ClientStat> groupRecords;
  std::deque<ClientStat> placeholders;
  // The group addMember added to last, with its list and place: a group
  // file lists a group's members one after another.
  const GroupStat* memberGroup = nullptr;
  GroupList* memberGroups = nullptr;
  uint32_t memberGroupIndex = 0;
  uint32_t nextId = 1;
  // A partial store's groups (no members): the index of each name's group.
  const GroupMap* partialGroups = nullptr;

  // A partial store: the run's sites, found here where its own index (of
  // the sites new to the run) has not the text (siteIds).
  std::shared_ptr<const KnownSites> partialKnown;
  // The run's store: the copy of its site index that knownSites last made.
  std::shared_ptr<const KnownSites> sitesShared;

  std::vector<std::string> siteTexts;  // by site id
  std::vector<uint32_t> foldedSites;   // by site id: its folded id
  TextIndex<SiteIds> siteByText;
  TextIndex<uint32_t> foldedSiteByText;
  // The site of the previous lookup (the four records of a line file the
  // same one), and its ids.
  std::string lastSiteText;
  SiteIds lastSite;
  bool haveLastSite = false;
  // By folded site id: the records that filed it, each with its byte sum;
  // their cells are in `tables`. The records' site lists are in `lists`.
  TableArena tables;
  TableArena lists;
  std::vector<IdMap> visitorsOfSite;
  // A group's running sums by folded site id, and whether it filed each
  // site (apart: 9 bytes a site, not 16; a byte a flag, not a bit, so that
  // threads may write the flags of sites next to each other).
  struct GroupSiteSums {
    std::vector<int64_t> sum;
    std::vector<uint8_t> filed;
    size_t size() const { return sum.size(); }
    void resize(size_t sites) {
      sum.resize(sites);
      filed.resize(sites);
    }
  };
  // Each group's running sums (StoreLink::siteSums). A group reaches most
  // sites, so an array by site takes less room than its cells in the
  // tables by site, and the few groups' arrays stay in the cache where
  // those cells would not.
  std::vector<GroupSiteSums> groupSiteSums;
  // The most all the groups' arrays of sums of a partial take (two a
  // group, by folded id up to groupArrayIds).
  static constexpr size_t kMostGroupArrayBytes = size_t{16} << 20;
  uint32_t groupArrayIds = 0;
  std::vector<PartialGroupSites> partialGroupSites;  // by StoreLink::siteSums - 1

  // The traffic series (countSeries): a side table by record id, so that a
  // store that counts none holds nothing per record. Id 0 is no record's
  // (placeholders have it).
  std::optional<BucketSize> seriesSize;
  TrafficSeries runSeries;
  std::vector<TrafficSeries> seriesById;
  TrafficSeries& seriesFor(uint32_t id) {
    if (id >= seriesById.size()) seriesById.resize(std::max<size_t>(id + 1, seriesById.size() * 2));
    return seriesById[id];
  }

  RecordList& recordList(ClientList list) {
    return list == ClientList::kUsers ? users : computers;
  }
  const RecordList& recordList(ClientList list) const {
    return list == ClientList::kUsers ? users : computers;
  }
  GroupList& groupList(ClientList list) {
    return list == ClientList::kUsers ? userGroups : computerGroups;
  }
  const GroupList& groupList(ClientList list) const {
    return list == ClientList::kUsers ? userGroups : computerGroups;
  }

  ClientStat& newRecord(std::deque<ClientStat>& into) {
    ClientStat& record = into.emplace_back();
    record.storeLink.id = nextId++;
    return record;
  }
  ClientStat& newGroup() {
    ClientStat& group = newRecord(groupRecords);
    groupSiteSums.emplace_back();
    if (partialGroups != nullptr) partialGroupSites.emplace_back();
    group.storeLink.siteSums = static_cast<uint32_t>(groupSiteSums.size());
    return group;
  }

  // What a record's site sums are found by: its id, and its group's table
  // (StoreLink::siteSums). Small, so that the merge keeps those of all a
  // partial's records in the cache.
  struct SumKey {
    uint32_t id;
    uint32_t siteSums;
  };
  static SumKey sumKey(const ClientStat& record) {
    return {record.storeLink.id, record.storeLink.siteSums};
  }

  // Adds `bytes` to the running byte sum of `record` for the folded site
  // `folded` (held at the 64-bit range), which starts at 0 when the record
  // had not filed the site; returns whether it had not. A group's table
  // grows to the site (and the merge's to every folded site known, for a
  // group with sites in the chunk). A site's table of records grows in `arena`:
  // `tables`, or a thread's stock of it.
  template <typename Arena>
  bool addSiteSum(const SumKey& record, uint32_t folded, int64_t bytes, Arena& arena) {
    if (const uint32_t sums = record.siteSums) {
      GroupSiteSums& table = groupSiteSums[sums - 1];
      if (folded >= table.size()) table.resize(std::max<size_t>(folded + 1, table.size() * 2));
      const bool inserted = table.filed[folded] == 0;
      table.filed[folded] = 1;
      table.sum[folded] = saturatingSum(table.sum[folded], bytes);
      return inserted;
    }
    return visitorsOfSite[folded].add(record.id, bytes, arena);
  }
  // The running sum, or nothing when the record never filed the site.
  std::optional<int64_t> findSiteSum(const ClientStat& record, uint32_t folded) const {
    if (const uint32_t sums = record.storeLink.siteSums) {
      const GroupSiteSums& table = groupSiteSums[sums - 1];
      if (folded < table.size() && table.filed[folded] != 0) return table.sum[folded];
      return std::nullopt;
    }
    return visitorsOfSite[folded].find(record.storeLink.id);
  }
  // Starts loading the cell of addSiteSum(record, folded). Changes nothing
  // (always inline, as IdMap::prefetch).
  [[gnu::always_inline]] void prefetchSiteSum(const SumKey& record, uint32_t folded) const {
    if (const uint32_t sums = record.siteSums) {
      const GroupSiteSums& table = groupSiteSums[sums - 1];
      if (folded < table.size()) __builtin_prefetch(&table.sum[folded], 1);
      return;
    }
    visitorsOfSite[folded].prefetch(record.id);
  }

  // Site filings on their way (fileSite): each waits for a few later ones,
  // so that the cache miss on its cell overlaps the work of the lines in
  // between, then is done in the order they came; nothing reads a sum or a
  // record's sites before drainFilings; a group's are done at once. A
  // partial store files nothing: it logs its records' filings in their
  // order (`visits`), for the merge to file, and keeps its groups' sites
  // (PartialGroupSites).
  struct Filing {
    ClientStat* record;
    uint32_t folded;
    uint32_t site;
    int64_t bytes;
  };
  VisitLog visits;
  // The pairs of a record and a folded site logged a short while ago, each
  // with its last visit in the log, by a hash of the pair: a later filing
  // of the pair adds its bytes there (logVisit).
  struct RecentVisit {
    uint32_t record = 0;
    uint32_t folded = 0;
    size_t visit = 0;
  };
  static constexpr size_t kRecentVisits = 4096;  // a power of two
  std::unique_ptr<RecentVisit[]> recentVisits;
  void logVisit(ClientStat* visitor, uint32_t folded, uint32_t site, int64_t bytes);
  static constexpr uint32_t kFilingsOnTheWay = 8;  // a power of two
  Filing filings[kFilingsOnTheWay];
  uint32_t firstFiling = 0;
  uint32_t filingsOnTheWay = 0;
  // Some record may hold a filing (StoreLink::holding).
  bool filingsHeld = false;
  // A filing's fields one by one, not a Filing made just before the call:
  // a copy of that loads 16 bytes that narrower stores have just written,
  // which the processor cannot forward to the load (a stall a filing).
  void queueFiling(ClientStat* record, uint32_t folded, uint32_t site, int64_t bytes);
  void file(const Filing& filing);
  // Before anyone reads or counts: the merges' appends (mergePartial) done,
  // and the store's own filings.
  void drainFilings() {
    finishFilingJobs();
    if (appender) appender->wait();
    drainOwnFilings();
  }
  void drainOwnFilings() {
    if (filingsHeld) {
      filingsHeld = false;
      forEachRecord([this](ClientStat& record) {
        StoreLink& link = record.storeLink;
        if (!link.holding) return;
        link.holding = false;
        queueFiling(&record, link.heldFolded, link.heldSite, link.heldBytes);
      });
    }
    while (filingsOnTheWay > 0) {
      const Filing filing = filings[firstFiling];
      firstFiling = (firstFiling + 1) % kFilingsOnTheWay;
      --filingsOnTheWay;
      file(filing);
    }
  }

  SiteIds siteIds(std::string_view text);
  // What every record an entry reaches files of its site: looked up once for
  // all of them.
  struct EntrySite {
    SiteIds ids;
    int64_t bytes = 0;  // the received amount truncated to a whole number
    bool converted = false;  // `bytes` is not the amount itself
  };
  EntrySite entrySite(const LogEntry& entry);
  void fileSite(ClientStat& record, const EntrySite& site, const LogEntry& entry,
                ErrorLog& errors);
  // `site`: the entry's site to file for the record, or null.
  void accountEntry(ClientStat& record, bool existing, const LogEntry& entry, const EntrySite* site,
                    ErrorLog& errors);
  void foldExamined(GroupList& list, const Slot& last);
  ClientStat* link(ClientStat& client, ClientList list, bool existing);
  ClientStat* linkPartial(ClientStat& client, ClientList list);
  void linkToGroup(ClientStat& client, ClientList list, bool existing, const LogEntry& entry,
                   const EntrySite* site, ErrorLog& errors);
  void settle(RecordRef& ref, ClientList list);
  // newrec in two steps: the index entry of `key` in `list` (null for a
  // key not there yet), then the counting of `entry` under it. Between the
  // two, nothing may add to that list's index.
  struct FoundRecord {
    RecordRef* ref;
    bool lastKey;  // the key is the list's last key: nothing to note
  };
  [[gnu::always_inline]] FoundRecord findRecord(std::string_view key, ClientList list) {
    RecordList& records = recordList(list);
    if (records.last != nullptr && sameText(key, records.lastKey.view())) {
      return {records.last, true};
    }
    return {records.byName.find(FoldedCopy<64>(key).view()), false};
  }
  // `site`: the entry's site to file for the record, or null.
  [[gnu::always_inline]] uint32_t countRecord(const FoundRecord& found, std::string_view key,
                                              ClientList list, const LogEntry& entry,
                                              const EntrySite* site, ErrorLog& errors);
  // Each record and group once, in a fixed order (the placeholders have no
  // sums or sites).
  template <typename Each>
  void forEachRecord(const Each& each) {
    for (auto* records : {&computers.records, &users.records, &groupRecords}) {
      for (ClientStat& record : *records) each(record);
    }
  }

  // A record of a partial store and the record it is merged into here.
  struct Merged {
    ClientStat* into;
    const ClientStat* from;
  };
  void mergeSums(ClientStat& into, const ClientStat& from);
  // What the merge of a partial's sites leaves to do: appending the sites
  // new to each record, in the order of the partial's log.
  struct SiteAppends {
    std::vector<std::vector<uint64_t>> newVisits;  // by filing part: a bit a visit
    std::vector<SiteIds> ids;                       // by the partial's site id
    std::vector<ClientStat*> into;                  // by the partial's record id
  };
  std::shared_ptr<LaneJob> mergeSites(std::shared_ptr<const StatsStore> partial,
                                      const std::vector<Merged>& records, int threads,
                                      WorkBoard& board, std::shared_ptr<SiteAppends> appends);
  // The part of each site of this store in the merges of this many parts.
  std::vector<uint8_t> partOfStoreSite;
  int partOfStoreSiteParts = 0;
  // The merges' filings on their way (mergeSites), oldest first: at most
  // two.
  std::deque<std::shared_ptr<LaneJob>> filingJobs;
  // Waits for all but the last `leaving` of them, doing the parts no one
  // has taken.
  void finishFilingJobs(size_t leaving = 0);
  void appendSites(const VisitLog& logged, const SiteAppends& appends);
  // The partial's group sites (PartialGroupSites) added to the groups here.
  void mergeGroupSites(const Impl& partial, const std::vector<Merged>& records,
                       const SiteAppends& appends);
  // The appends of the merges, each on its way while the next merge files
  // its sums (they write only the records' site lists, which no filing
  // reads). Last, so that it is gone before what it writes.
  std::unique_ptr<WorkQueue> appender;
};

class KnownSites {
 public:
  TextIndex<SiteIds> byText;  // the texts of the run's sites: the run's ids
};

}  // namespace ornix

#endif  // ORNIX_STATS_STORE_IMPL_H_
