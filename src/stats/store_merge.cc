// Partial stores and their merge into the run's store (stats_store.h:
// groupMap, mergePartial).
#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "base/ascii.h"
#include "base/work_board.h"
#include "stats/stats_store.h"
#include "stats/store_impl.h"

namespace ornix {

namespace {

// A merge posts a part for this many site visits, or for this many
// look-ups of a partial's site texts. A part of fewer visits costs more to
// start and to pick its visits than it spares (a chunk of bursty traffic
// logs some 70,000, of uniform traffic a million).
constexpr size_t kVisitsPerHelper = size_t{1} << 15;
constexpr size_t kSitesPerHelper = size_t{1} << 11;
// The merge files in a part for three threads of every four it may use:
// the counting threads go on beside it, and in as many parts as threads
// the two wait for the memory more than they gain (uniform 1 GB log on 8
// cores: 0.60 s on 4 to 6 parts, 0.65 s on 8; with the parts taken by the
// counting threads, the same time in more processor time; with the filings
// in lanes, 8 parts no faster, 12 slower).
int filingThreads(int threads) { return std::max(1, threads - threads / 4); }
// The most parts a merge files its visits in: a visit's part is a byte.
constexpr int kMostFilingParts = 64;
// The largest site index that knownSites copies.
constexpr size_t kMaxKnownSitesBytes = size_t{16} << 20;

int helpersFor(size_t work, size_t perHelper, int threads) {
  return static_cast<int>(
      std::clamp<size_t>(work / perHelper, 1, static_cast<size_t>(std::max(1, threads))));
}

}  // namespace

void StatsStore::finishScans() {
  impl_->drainFilings();
  impl_->forEachRecord([](ClientStat& record) {
    if (!record.storeLink.sums80) sumIn80Bits(record);
  });
}

void StatsStore::readyToMerge() {
  // The filings still held join the log.
  impl_->drainFilings();
}

GroupMap StatsStore::groupMap() const {
  GroupMap map;
  map.series = impl_->seriesSize;
  for (const ClientList list : {ClientList::kComputers, ClientList::kUsers}) {
    GroupMap::List& to = list == ClientList::kUsers ? map.users : map.computers;
    const GroupList& groups = impl_->groupList(list);
    to.groups = static_cast<uint32_t>(groups.groups.size());
    // In walk order, so that a name listed twice maps to its first group,
    // as the walk finds it.
    for (uint32_t g = 0; g < to.groups; ++g) {
      for (const ClientStat* member : groups.groups[g]->members) {
        to.groupOf.add(FoldedCopy<64>(member->name.view()).view(), g);
      }
    }
  }
  return map;
}

std::shared_ptr<const KnownSites> StatsStore::knownSites() {
  Impl& run = *impl_;
  const size_t shared = run.sitesShared ? run.sitesShared->byText.size() : 0;
  const size_t sites = run.siteByText.size();
  // A copy larger than this costs more than it spares (a log of a million
  // sites and more, most of them new in each chunk): the copy made before
  // serves on.
  if (run.siteByText.bytes() > kMaxKnownSitesBytes) return run.sitesShared;
  if (sites > 0 && sites > shared + shared / 4) {
    auto known = std::make_shared<KnownSites>();
    known->byText = run.siteByText;
    run.sitesShared = std::move(known);
  }
  return run.sitesShared;
}

void StatsStore::Impl::mergeSums(ClientStat& into, const ClientStat& from) {
  StoreLink& link = into.storeLink;
  const StoreLink& part = from.storeLink;
  // Whole entries reach only the exact sums (accountEntry).
  assert(!part.sums80);
  int64_t received = 0;
  int64_t sent = 0;
  if (!link.sums80 && !__builtin_add_overflow(link.wholeReceived, part.wholeReceived, &received) &&
      !__builtin_add_overflow(link.wholeSent, part.wholeSent, &sent)) {
    link.wholeReceived = received;
    link.wholeSent = sent;
    return;
  }
  if (!link.sums80) sumIn80Bits(into);
  addBytes(into.received, static_cast<long double>(part.wholeReceived));
  addBytes(into.sent, static_cast<long double>(part.wholeSent));
}

// The site filings the partial logged (`records` maps its records here),
// filed here in their order, each site's by one part, so that every record
// and site pair takes its amounts in the order one thread would have.
// Which filings were a record's first of its site go to `appends`, for
// appendSites to add those sites to the records' lists in the order of the
// log. The filing itself is posted on `board` in lanes and returned: part p
// follows part p of the merge before, and the next merge may start
// meanwhile.
std::shared_ptr<LaneJob> StatsStore::Impl::mergeSites(
    std::shared_ptr<const StatsStore> partialStore, const std::vector<Merged>& records, int threads,
    WorkBoard& board, std::shared_ptr<SiteAppends> appendsMade) {
  const Impl& partial = *partialStore->impl_;
  SiteAppends& appends = *appendsMade;
  // The partial's sites as this store knows them: looked up on several
  // threads, then the texts new here made in the partial's order (its texts
  // are distinct), as looking each up in turn would.
  const size_t siteCount = partial.siteTexts.size();
  std::vector<SiteIds>& ids = appends.ids;
  ids.resize(siteCount);
  std::vector<uint8_t> known(siteCount, 0);
  const int lookups = helpersFor(siteCount, kSitesPerHelper, threads);
  board.runInParts(lookups, [&](int part) {
    const size_t parts = static_cast<size_t>(lookups);
    for (size_t site = siteCount * part / parts; site < siteCount * (part + 1) / parts; ++site) {
      if (const SiteIds* found = siteByText.find(partial.siteTexts[site])) {
        ids[site] = *found;
        known[site] = 1;
      }
    }
  });
  // A site new here grows the tables that the filings on their way use.
  if (std::find(known.begin(), known.end(), 0) != known.end()) finishFilingJobs();
  for (size_t site = 0; site < siteCount; ++site) {
    if (known[site] == 0) ids[site] = siteIds(partial.siteTexts[site]);
  }
  // By the partial's record id: the record here, and its sum key.
  std::vector<ClientStat*>& into = appends.into;
  into.assign(partial.nextId, nullptr);
  std::vector<SumKey> keys(partial.nextId, SumKey{});
  for (const Merged& pair : records) {
    into[pair.from->storeLink.id] = pair.into;
    keys[pair.from->storeLink.id] = sumKey(*pair.into);
  }
  mergeGroupSites(partial, records, appends);
  const VisitLog& logged = partial.visits;
  const int parts = std::min(helpersFor(logged.size(), kVisitsPerHelper, filingThreads(threads)),
                             kMostFilingParts);
  // Lanes join jobs of as many parts, whose sites go to the same parts.
  if (!filingJobs.empty() && filingJobs.back()->parts() != parts) finishFilingJobs();
  // The part that files each site: all of a folded site's filings, whatever
  // the partial's texts of it, go to one part, and so do the next folded
  // sites up to a multiple of 64, so that two parts seldom write one cache
  // line of the sites' tables.
  std::vector<uint8_t> partOfSite(ids.size());
  for (size_t site = 0; site < ids.size(); ++site) {
    partOfSite[site] = static_cast<uint8_t>(ids[site].folded / 64 % parts);
  }
  // The same of this store's sites, for the visits that the partial logged
  // under this store's ids (kKnownSite): kept from merge to merge, and only
  // the sites new since worked out.
  std::vector<uint8_t>& partOfKnown = partOfStoreSite;
  if (partOfStoreSiteParts != parts) {
    partOfKnown.clear();
    partOfStoreSiteParts = parts;
  }
  if (partial.partialKnown) {
    for (size_t site = partOfKnown.size(); site < foldedSites.size(); ++site) {
      partOfKnown.push_back(static_cast<uint8_t>(foldedSites[site] / 64 % parts));
    }
  }
  // Each visit's part, worked out once, by the threads that come by (each
  // a stretch of the log's blocks): each part then picks its visits from a
  // byte each, not from the site tables of every visit of the log.
  std::vector<uint8_t> partOfVisit(logged.size());
  const size_t blocks = (logged.size() + VisitLog::kBlockVisits - 1) / VisitLog::kBlockVisits;
  const int stretches = parts;
  board.runInParts(stretches, [&](int stretch) {
    for (size_t b = blocks * stretch / stretches; b < blocks * (stretch + 1) / stretches; ++b) {
      const size_t start = b * VisitLog::kBlockVisits;
      const Visit* const block = logged.blockAt(start);
      const size_t size = logged.blockSize(start);
      uint8_t* const to = partOfVisit.data() + start;
      for (size_t k = 0; k < size; ++k) {
        const uint32_t site = block[k].site;
        to[k] = (site & kKnownSite) != 0 ? partOfKnown[site & ~kKnownSite] : partOfSite[site];
      }
    }
  });
  // Which visits filed a site new to their record: a bit each, in a set of
  // each part's own (parts' visits lie side by side in the log).
  appends.newVisits.resize(static_cast<size_t>(parts));
  // What the parts read, theirs until the last is done: the run's folded
  // ids of its sites do not change meanwhile (a merge with sites new here
  // waits for the filings on their way first).
  struct PartsRead {
    std::shared_ptr<const StatsStore> partial;
    std::shared_ptr<SiteAppends> appends;
    std::vector<SumKey> keys;
    std::vector<uint8_t> partOfVisit;
  };
  auto read = std::make_shared<PartsRead>(PartsRead{std::move(partialStore), std::move(appendsMade),
                                                    std::move(keys), std::move(partOfVisit)});
  const auto fileInPart = [this, read](int part) {
    const VisitLog& log = read->partial->impl_->visits;
    const std::vector<SiteIds>& partialIds = read->appends->ids;
    const auto foldedOf = [&](uint32_t site) {
      return (site & kKnownSite) != 0 ? foldedSites[site & ~kKnownSite] : partialIds[site].folded;
    };
    std::vector<uint64_t>& isNew = read->appends->newVisits[part];
    isNew.assign(log.size() / 64 + 1, 0);
    // The parts grow the tables of their sites at once.
    ArenaStock stock(tables);
    // As in the counting (queueFiling): each filing waits for a few later
    // ones of the part, its site's table loaded as it joins them and its
    // cell halfway down the line. Twice as many as there: beside the
    // counting threads the memory answers later.
    constexpr size_t kOnTheWay = 32;  // a power of two
    constexpr size_t kHalfway = kOnTheWay / 2;
    // Each with what its filing needs, worked out once as it enters.
    struct OnTheWay {
      size_t index;
      SumKey key;
      uint32_t folded;
      int64_t bytes;
    };
    OnTheWay onTheWay[kOnTheWay];
    size_t first = 0;
    size_t count = 0;
    const auto fileOldest = [&] {
      const OnTheWay oldest = onTheWay[first % kOnTheWay];
      ++first;
      --count;
      if (addSiteSum(oldest.key, oldest.folded, oldest.bytes, stock)) {
        isNew[oldest.index / 64] |= uint64_t{1} << (oldest.index % 64);
      }
    };
    // The part's visits of each run of the log, picked without a branch a
    // visit: with two parts or more, whether a visit is the part's is a
    // throw of a die, which the branch predictor loses.
    constexpr size_t kRun = 64;
    constexpr size_t kVisitsPerLine = 64 / sizeof(Visit);
    uint32_t mine[kRun];
    for (size_t start = 0; start < log.size(); start += VisitLog::kBlockVisits) {
      const Visit* const block = log.blockAt(start);
      const uint8_t* const blockParts = read->partOfVisit.data() + start;
      const size_t size = log.blockSize(start);
      for (size_t run = 0; run < size; run += kRun) {
        const size_t end = std::min(size, run + kRun);
        // The next run's visits are on their way while this one's are
        // filed: each part reads a few visits of every cache line of the
        // log, too sparsely for the processor to see it coming.
        for (size_t k = end; k < std::min(size, end + kRun); k += kVisitsPerLine) {
          __builtin_prefetch(&block[k]);
        }
        size_t found = 0;
        for (size_t k = run; k < end; ++k) {
          mine[found] = static_cast<uint32_t>(k);
          found += blockParts[k] == part ? 1 : 0;
        }
        for (size_t m = 0; m < found; ++m) {
          const Visit& visit = block[mine[m]];
          if (count == kOnTheWay) fileOldest();
          const uint32_t folded = foldedOf(visit.site);
          __builtin_prefetch(&visitorsOfSite[folded]);
          onTheWay[(first + count) % kOnTheWay] =
              OnTheWay{start + mine[m], read->keys[visit.record], folded, visit.bytes};
          ++count;
          if (count > kHalfway) {
            const OnTheWay& next = onTheWay[(first + count - 1 - kHalfway) % kOnTheWay];
            prefetchSiteSum(next.key, next.folded);
          }
        }
      }
    }
    while (count > 0) fileOldest();
  };
  // At most two merges' filings on their way: the one before this and this.
  finishFilingJobs(1);
  auto job = std::make_shared<LaneJob>(parts, fileInPart,
                                       filingJobs.empty() ? nullptr : filingJobs.back());
  filingJobs.push_back(job);
  board.post(job);
  return job;
}

void StatsStore::Impl::finishFilingJobs(size_t leaving) {
  while (filingJobs.size() > leaving) {
    const std::shared_ptr<LaneJob> oldest = std::move(filingJobs.front());
    filingJobs.pop_front();
    oldest->finish();
  }
}

void StatsStore::Impl::mergeGroupSites(const Impl& partial, const std::vector<Merged>& records,
                                       const SiteAppends& appends) {
  for (const Merged& pair : records) {
    const uint32_t from = pair.from->storeLink.siteSums;
    const uint32_t to = pair.into->storeLink.siteSums;
    if (from == 0 || to == 0) continue;
    const PartialGroupSites& sites = partial.partialGroupSites[from - 1];
    if (sites.size() == 0) continue;
    // Sized here for every folded site known, as far as the group has
    // sites in the chunk: a group without them keeps its table as it is
    // (every group's sized for every site took memory by groups times
    // sites). Nothing else reads the groups' tables meanwhile: the
    // filings on their way write no group's.
    GroupSiteSums& table = groupSiteSums[to - 1];
    if (table.size() < visitorsOfSite.size()) table.resize(visitorsOfSite.size());
    for (size_t position = 0; position < sites.size(); ++position) {
      const uint32_t first = sites.firstSite[position];
      const uint32_t site =
          (first & kKnownSite) != 0 ? first & ~kKnownSite : appends.ids[first].site;
      const uint32_t folded = foldedSites[site];
      if (table.filed[folded] == 0) {
        table.filed[folded] = 1;
        pair.into->sites.push_back(site, lists);
      }
      table.sum[folded] = saturatingSum(table.sum[folded], sites.sumAt(position));
    }
  }
}

void StatsStore::Impl::appendSites(const VisitLog& logged, const SiteAppends& appends) {
  const size_t words = logged.size() / 64 + 1;
  for (size_t word = 0; word < words; ++word) {
    uint64_t bits = 0;
    for (const std::vector<uint64_t>& isNew : appends.newVisits) bits |= isNew[word];
    for (; bits != 0; bits &= bits - 1) {
      const Visit& visit = logged[word * 64 + static_cast<size_t>(__builtin_ctzll(bits))];
      // The site's id alone, not its folded id: the next merge may add to
      // foldedSites meanwhile.
      const uint32_t site =
          (visit.site & kKnownSite) != 0 ? visit.site & ~kKnownSite : appends.ids[visit.site].site;
      appends.into[visit.record]->sites.push_back(site, lists);
    }
  }
}

void StatsStore::mergePartial(std::unique_ptr<StatsStore> partialStore, WorkBoard& board,
                              int threads) {
  Impl& run = *impl_;
  const Impl& partial = *partialStore->impl_;
  assert(partial.partialGroups != nullptr && run.partialGroups == nullptr);
  assert(partial.filingsOnTheWay == 0);  // readyToMerge drained them
  // The store's own filings (before the first merge: the merges' appends
  // need not be waited for) go first.
  if (run.filingsHeld || run.filingsOnTheWay > 0) run.drainFilings();
  std::vector<Impl::Merged> merged;
  for (const ClientList list : {ClientList::kComputers, ClientList::kUsers}) {
    RecordList& records = run.recordList(list);
    for (const ClientStat& from : partial.recordList(list).records) {
      const FoldedCopy<64> key(from.name.view());
      RecordRef* ref = records.byName.find(key.view());
      const bool existing = ref != nullptr;
      if (!existing) {
        // What the record's first entry did here: made it, under the form
        // the partial saw first, and linked it.
        ClientStat& record = run.newRecord(records.records);
        record.name = from.name;
        ref = &records.byName.add(key.view(), RecordRef{&record});
        run.link(record, list, false);
      }
      ClientStat& record = *ref->record;
      // What every later entry does here: the walk again, which folds the
      // name of a record that was not folded at its first entry. Links and
      // folds depend only on the order of first entries, which this keeps.
      if (existing || from.storeLink.countedAgain) {
        run.link(record, list, true);
        record.storeLink.countedAgain = true;
      }
      run.mergeSums(record, from);
      merged.push_back({&record, &from});
      run.settle(*ref, list);
    }
    records.last = nullptr;  // the adds moved the index's entries
    records.lastKey.clear();
    const std::vector<GroupStat*>& groups = run.groupList(list).groups;
    const std::vector<GroupStat*>& partialGroups = partial.groupList(list).groups;
    assert(groups.size() == partialGroups.size());
    for (size_t g = 0; g < groups.size() && g < partialGroups.size(); ++g) {
      run.mergeSums(*groups[g], *partialGroups[g]);
      merged.push_back({groups[g], partialGroups[g]});
    }
  }
  // The partial lives on with the filing and the appends, which read its
  // log.
  std::shared_ptr<const StatsStore> owned(std::move(partialStore));
  auto appends = std::make_shared<Impl::SiteAppends>();
  const std::shared_ptr<LaneJob> filing = run.mergeSites(owned, merged, threads, board, appends);
  if (!partial.seriesById.empty() || !partial.runSeries.empty()) {
    run.runSeries.addSeries(partial.runSeries);
    for (const Impl::Merged& pair : merged) {
      const uint32_t from = pair.from->storeLink.id;
      if (from < partial.seriesById.size() && !partial.seriesById[from].empty()) {
        run.seriesFor(pair.into->storeLink.id).addSeries(partial.seriesById[from]);
      }
    }
  }
  // Each merge's appends once its filing is done (whoever does its parts).
  if (!run.appender) run.appender = std::make_unique<WorkQueue>();
  run.appender->post([&run, owned, appends, filing] {
    filing->finish();
    run.appendSites(owned->impl_->visits, *appends);
  });
}

void StatsStore::finishMerges() { impl_->drainFilings(); }

size_t StatsStore::partialBytes() const {
  const Impl& partial = *impl_;
  size_t groupSites = 0;
  for (const PartialGroupSites& sites : partial.partialGroupSites) {
    groupSites +=
        sites.size() * (2 * sizeof(uint32_t) + sizeof(int64_t)) +
        (sites.ownSum.size() + sites.knownSum.size()) * sizeof(int64_t) +
        (sites.ownFiled.size() + sites.knownFiled.size() + sites.slots.size()) * sizeof(uint64_t);
  }
  return partial.visits.size() * sizeof(Visit) + partial.siteByText.bytes() +
         partial.foldedSiteByText.bytes() + groupSites;
}

}  // namespace ornix
