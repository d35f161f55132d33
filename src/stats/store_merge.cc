// Partial stores and their merge into the run's store (stats_store.h:
// groupMap, mergePartial).
#include <algorithm>
#include <cassert>
#include <exception>
#include <thread>
#include <vector>

#include "base/ascii.h"
#include "stats/stats_store.h"
#include "stats/store_impl.h"

namespace ornix {

namespace {

// Runs work(part) for every part from 0 to parts - 1, each on a thread of its
// own (part 0 on the calling thread), and returns once all are done; a
// failure of one is thrown here once all are done.
template <typename Work>
void onThreads(int parts, const Work& work) {
  std::vector<std::exception_ptr> failures(static_cast<size_t>(parts));
  const auto guarded = [&](int part) {
    try {
      work(part);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  for (int part = 1; part < parts; ++part) helpers.emplace_back(guarded, part);
  guarded(0);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

// A store takes a helper thread for this many site visits.
constexpr size_t kVisitsPerHelper = size_t{1} << 13;

int helpersFor(size_t visits, int threads) {
  return static_cast<int>(
      std::clamp<size_t>(visits / kVisitsPerHelper, 1, static_cast<size_t>(std::max(1, threads))));
}

}  // namespace

void StatsStore::finishScans() {
  impl_->drainFilings();
  impl_->forEachRecord([](ClientStat& record) {
    if (!record.storeLink.sums80) sumIn80Bits(record);
  });
}

void StatsStore::readyToMerge() {
  Impl& store = *impl_;
  store.drainFilings();
  // A counting sort of the visits on their folded site.
  std::vector<size_t>& start = store.bySiteStart;
  start.assign(store.visitorsOfSite.size() + 1, 0);
  store.forEachInMergeOrder([&](const ClientStat& record) {
    for (const uint32_t site : record.sites) ++start[store.foldedSites[site] + 1];
  });
  for (size_t f = 1; f < start.size(); ++f) start[f] += start[f - 1];
  store.bySite.resize(start.back());
  std::vector<size_t> next(start.begin(), start.end() - 1);
  uint32_t ordinal = 0;
  store.forEachInMergeOrder([&](const ClientStat& record) {
    for (uint32_t v = 0; v < record.sites.size(); ++v) {
      const uint32_t folded = store.foldedSites[record.sites[v]];
      store.bySite[next[folded]++] =
          Impl::SiteVisitor{ordinal, v, store.findSiteSum(record, folded).value_or(0)};
    }
    ++ordinal;
  });
  // The running sums are in bySite now; a merge reads nothing else of them.
  std::vector<IdMap>().swap(store.visitorsOfSite);
  store.tables.releaseAll();
  std::vector<Impl::GroupSiteSums>().swap(store.groupSiteSums);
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

// The sites of each merged record (`records` in the partial's merge order):
// first the sums, each site by one part (a site's visitors here are one
// table, which stays in the cache while the part adds the partial's visitors
// of that site), then each record's new sites appended in the partial's
// order, each record by one part.
void StatsStore::Impl::mergeSites(const Impl& partial, const std::vector<Merged>& records,
                                  int threads) {
  assert(!partial.bySiteStart.empty());  // readyToMerge was called
  // The partial's sites as this store knows them; new texts are made here.
  std::vector<SiteIds> ids(partial.siteTexts.size());
  std::vector<uint32_t> foldedHere(partial.bySiteStart.size() - 1, 0);
  for (size_t site = 0; site < ids.size(); ++site) {
    ids[site] = siteIds(partial.siteTexts[site]);
    foldedHere[partial.foldedSites[site]] = ids[site].folded;
  }
  // Where each record's visits begin in one numbering of all of them.
  std::vector<size_t> firstVisit(records.size() + 1, 0);
  for (size_t r = 0; r < records.size(); ++r) {
    firstVisit[r + 1] = firstVisit[r] + records[r].from->sites.size();
  }
  readyForSites();
  const int parts = helpersFor(firstVisit.back(), threads);
  // One byte per visit: each is written by one part alone.
  std::vector<uint8_t> isNew(firstVisit.back(), 0);
  onThreads(parts, [&](int part) {
    for (size_t f = 0; f < foldedHere.size(); ++f) {
      const uint32_t folded = foldedHere[f];
      if (static_cast<int>(folded % parts) != part) continue;
      for (size_t i = partial.bySiteStart[f]; i < partial.bySiteStart[f + 1]; ++i) {
        const SiteVisitor& visit = partial.bySite[i];
        isNew[firstVisit[visit.record] + visit.visit] =
            addSiteSum(*records[visit.record].into, folded, visit.bytes);
      }
    }
  });
  onThreads(parts, [&](int part) {
    for (size_t r = static_cast<size_t>(part); r < records.size(); r += parts) {
      const ClientStat& from = *records[r].from;
      SiteList& sites = records[r].into->sites;
      for (size_t v = 0; v < from.sites.size(); ++v) {
        if (isNew[firstVisit[r] + v]) {
          sites.push_back(ids[from.sites[v]].site, lists);
        }
      }
    }
  });
}

void StatsStore::mergePartial(const StatsStore& partialStore, int threads) {
  Impl& run = *impl_;
  const Impl& partial = *partialStore.impl_;
  assert(partial.partialGroups != nullptr && run.partialGroups == nullptr);
  assert(partial.filingsOnTheWay == 0);  // readyToMerge drained them
  run.drainFilings();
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
  run.mergeSites(partial, merged, threads);
  if (!partial.seriesById.empty() || !partial.runSeries.empty()) {
    run.runSeries.addSeries(partial.runSeries);
    for (const Impl::Merged& pair : merged) {
      const uint32_t from = pair.from->storeLink.id;
      if (from < partial.seriesById.size() && !partial.seriesById[from].empty()) {
        run.seriesFor(pair.into->storeLink.id).addSeries(partial.seriesById[from]);
      }
    }
  }
}

}  // namespace ornix
