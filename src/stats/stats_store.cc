#include "stats/stats_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ascii.h"
#include "base/error_log.h"
#include "base/text_index.h"
#include "stats/id_map.h"
#include "stats/store_impl.h"

namespace ornix {

namespace {

int64_t truncatedBytes(long double received) {
  // Beyond the 64-bit range the count saturates; the check below reports it.
  constexpr long double kLimit = 9223372036854775808.0L;  // 2^63
  if (received >= kLimit) return INT64_MAX;
  if (received <= -kLimit) return INT64_MIN;
  return static_cast<int64_t>(received);
}

void setBytes(long double& to, const long double& from) { to = isZeroAmount(from) ? 0.0L : from; }

void setAmounts(TrafficAmounts& to, const TrafficAmounts& from) {
  setBytes(to.received, from.received);
  setBytes(to.sent, from.sent);
  setBytes(to.smtpRemoteBytes, from.smtpRemoteBytes);
  setBytes(to.pop3RemoteBytes, from.pop3RemoteBytes);
  setBytes(to.smtpLocalBytes, from.smtpLocalBytes);
  setBytes(to.pop3LocalBytes, from.pop3LocalBytes);
  to.pop3LocalMessages = from.pop3LocalMessages;
  to.pop3RemoteMessages = from.pop3RemoteMessages;
  to.smtpLocalMessages = from.smtpLocalMessages;
  to.smtpRemoteMessages = from.smtpRemoteMessages;
}

void addAmounts(TrafficAmounts& to, const TrafficAmounts& from) {
  addBytes(to.received, from.received);
  addBytes(to.sent, from.sent);
  addBytes(to.smtpRemoteBytes, from.smtpRemoteBytes);
  addBytes(to.pop3RemoteBytes, from.pop3RemoteBytes);
  addBytes(to.smtpLocalBytes, from.smtpLocalBytes);
  addBytes(to.pop3LocalBytes, from.pop3LocalBytes);
  // The counts sit on another cache line of the record; an HTTP line has none.
  if ((from.pop3LocalMessages | from.pop3RemoteMessages | from.smtpLocalMessages |
       from.smtpRemoteMessages) == 0) {
    return;
  }
  to.pop3LocalMessages += from.pop3LocalMessages;
  to.pop3RemoteMessages += from.pop3RemoteMessages;
  to.smtpLocalMessages += from.smtpLocalMessages;
  to.smtpRemoteMessages += from.smtpRemoteMessages;
}

__attribute__((noinline)) void reportConvertingError(const LogEntry& entry, int64_t bytes,
                                                     ErrorLog& errors) {
  char text[32];
  std::snprintf(text, sizeof text, "%015lld", static_cast<long long>(bytes));
  errors.printf("%s converting error! %s : %15Lf0 %lld %LG\n", entry.site.c_str(), text,
                entry.received, static_cast<long long>(bytes),
                entry.received - static_cast<long double>(bytes));
}

}  // namespace

SiteIds StatsStore::Impl::siteIds(std::string_view text) {
  if (haveLastSite && sameText(text, lastSiteText)) return lastSite;
  SiteIds ids;
  const uint64_t hash = hashText(text);
  if (const SiteIds* found = siteByText.findHashed(text, hash)) {
    ids = *found;
  } else if (const SiteIds* known =
                 partialKnown ? partialKnown->byText.findHashed(text, hash) : nullptr) {
    // A partial store's look-up of a site the run knows: its own index holds
    // only the sites new to the run, and stays small.
    ids = SiteIds{known->site | kKnownSite, known->folded | kKnownSite};
  } else {
    ids.site = static_cast<uint32_t>(siteTexts.size());
    siteTexts.emplace_back(text);
    std::string folded(text);
    foldInPlace(folded.data(), folded.size());
    ids.folded = foldedSiteByText.add(folded, static_cast<uint32_t>(foldedSiteByText.size()));
    foldedSites.push_back(ids.folded);
    // A partial store files no site (logVisit): no tables.
    if (partialGroups == nullptr && ids.folded == visitorsOfSite.size()) {
      visitorsOfSite.emplace_back();
    }
    siteByText.add(text, ids);
  }
  lastSiteText.assign(text);
  lastSite = ids;
  haveLastSite = true;
  return ids;
}

StatsStore::Impl::EntrySite StatsStore::Impl::entrySite(const LogEntry& entry) {
  EntrySite site;
  site.ids = siteIds(entry.site.view());
  // A whole amount is its own truncation, with no 80-bit conversion.
  if (entry.amountsWhole) {
    site.bytes = entry.whole.received;
  } else {
    site.bytes = truncatedBytes(entry.received);
    site.converted = static_cast<long double>(site.bytes) != entry.received;
  }
  return site;
}

void StatsStore::Impl::fileSite(ClientStat& record, const EntrySite& site, const LogEntry& entry,
                                ErrorLog& errors) {
  if (site.converted) reportConvertingError(entry, site.bytes, errors);
  StoreLink& link = record.storeLink;
  const uint32_t folded = site.ids.folded;
  int64_t sum = 0;
  if (link.holding && link.heldFolded == folded && site.bytes >= 0 &&
      !__builtin_add_overflow(link.heldBytes, site.bytes, &sum)) {
    link.heldBytes = sum;
    return;
  }
  if (link.holding) {
    link.holding = false;
    queueFiling(&record, link.heldFolded, link.heldSite, link.heldBytes);
  }
  if (site.bytes < 0) {
    queueFiling(&record, folded, site.ids.site, site.bytes);
    return;
  }
  link.holding = true;
  link.heldFolded = folded;
  link.heldSite = site.ids.site;
  link.heldBytes = site.bytes;
  filingsHeld = true;
  // A group files the held site once another comes, a few lines on: its
  // sum is fetched meanwhile.
  if (const uint32_t sums = link.siteSums) {
    if (partialGroups != nullptr) {
      partialGroupSites[sums - 1].prefetch(folded);
    } else {
      prefetchSiteSum(sumKey(record), folded);
    }
  }
}

void StatsStore::Impl::queueFiling(ClientStat* record, uint32_t folded, uint32_t site,
                                   int64_t bytes) {
  if (partialGroups != nullptr) {
    if (const uint32_t sums = record->storeLink.siteSums) {
      partialGroupSites[sums - 1].add(folded, site, bytes, groupArrayIds);
    } else {
      logVisit(record, folded, site, bytes);
    }
    return;
  }
  // A group's sums are an array by site, which the cache holds: filed at
  // once, leaving the line of filings to those whose cells miss it. The
  // group's filings keep their order, and no other record's depend on it.
  if (record->storeLink.siteSums != 0) {
    file(Filing{record, folded, site, bytes});
    return;
  }
  if (filingsOnTheWay == kFilingsOnTheWay) {
    const Filing oldest = filings[firstFiling];
    firstFiling = (firstFiling + 1) % kFilingsOnTheWay;
    --filingsOnTheWay;
    file(oldest);
  }
  // Two steps: the site's table (its cells' address) first, and halfway
  // down the line of filings the cell itself, and where the record's next
  // new site goes (on uniform traffic most filings are a record's first
  // visit of the site). A prefetch never faults, past an end or not.
  if (folded < visitorsOfSite.size()) __builtin_prefetch(&visitorsOfSite[folded]);
  filings[(firstFiling + filingsOnTheWay) % kFilingsOnTheWay] = Filing{record, folded, site, bytes};
  ++filingsOnTheWay;
  constexpr uint32_t kHalfway = kFilingsOnTheWay / 2;
  if (filingsOnTheWay > kHalfway) {
    const Filing& next = filings[(firstFiling + filingsOnTheWay - 1 - kHalfway) % kFilingsOnTheWay];
    prefetchSiteSum(sumKey(*next.record), next.folded);
    __builtin_prefetch(next.record->sites.data() + next.record->sites.size(), 1);
  }
}

void StatsStore::Impl::logVisit(ClientStat* visitor, uint32_t folded, uint32_t site,
                                int64_t bytes) {
  const uint32_t record = visitor->storeLink.id;
  if (!recentVisits) recentVisits = std::make_unique<RecentVisit[]>(kRecentVisits);
  RecentVisit& recent =
      recentVisits[((record * 0x9e3779b1u) ^ (folded * 0x85ebca6bu)) % kRecentVisits];
  // Adding the bytes to the pair's last visit sums them in the same order,
  // and as exactly, where both amounts are at least 0 and their sum stays
  // in range (as a held filing does).
  int64_t sum = 0;
  if (recent.record == record && recent.folded == folded && bytes >= 0) {
    Visit& last = visits[recent.visit];
    if (last.bytes >= 0 && !__builtin_add_overflow(last.bytes, bytes, &sum)) {
      last.bytes = sum;
      return;
    }
  }
  recent = RecentVisit{record, folded, visits.size()};
  visits.push_back(Visit{record, site, bytes});
}

void StatsStore::Impl::file(const Filing& filing) {
  if (addSiteSum(sumKey(*filing.record), filing.folded, filing.bytes, tables)) {
    filing.record->sites.push_back(filing.site, lists);
  }
}

[[gnu::noinline]] void sumIn80Bits(ClientStat& record) {
  StoreLink& link = record.storeLink;
  record.received = static_cast<long double>(link.wholeReceived);
  record.sent = static_cast<long double>(link.wholeSent);
  link.sums80 = true;
}

void StatsStore::Impl::accountEntry(ClientStat& record, bool existing, const LogEntry& entry,
                                    const EntrySite* site, ErrorLog& errors) {
  StoreLink& link = record.storeLink;
  // Whole amounts add as integers: exact, as an 80-bit sum of them is while
  // it stays below 2^64 in magnitude, and they stop at 2^63.
  int64_t received = 0;
  int64_t sent = 0;
  if (!link.sums80 && entry.amountsWhole &&
      !__builtin_add_overflow(link.wholeReceived, entry.whole.received, &received) &&
      !__builtin_add_overflow(link.wholeSent, entry.whole.sent, &sent)) {
    link.wholeReceived = received;
    link.wholeSent = sent;
    if (site != nullptr) fileSite(record, *site, entry, errors);
    return;
  }
  if (!link.sums80) {
    // The record's sums of the entries before this one, in 80 bits.
    sumIn80Bits(record);
    existing = true;  // its 80-bit fields now hold what it counted so far
  }
  if (existing) {
    addAmounts(record, entry);
  } else {
    setAmounts(record, entry);
  }
  if (site != nullptr) fileSite(record, *site, entry, errors);
}

// Folds the names of the members the walk up to `last` (included) examines.
void StatsStore::Impl::foldExamined(GroupList& list, const Slot& last) {
  Slot& next = list.folded;
  while (!before(last, next) && next.group < list.groups.size()) {
    std::vector<ClientStat*>& members = list.groups[next.group]->members;
    if (next.member < members.size()) {
      ClientStat& member = *members[next.member];
      foldInPlace(member.name.data(), member.name.size());
      ++next.member;
    } else {
      ++next.group;
      next.member = 0;
    }
  }
}

// The group walk of an entry of `client` (existing: not its first), which
// the entry then counts in: the client's group, or nullptr without groups.
ClientStat* StatsStore::Impl::link(ClientStat& client, ClientList list, bool existing) {
  if (partialGroups != nullptr) return linkPartial(client, list);
  GroupList& groups = groupList(list);
  if (groups.groups.empty()) return nullptr;  // no group file: no membership at all
  StoreLink& link = client.storeLink;
  if (!link.linked) {
    const FoldedCopy<64> key(client.name.view());
    const Slot* found = groups.firstSlot.find(key.view());
    Slot slot;
    if (found != nullptr) {
      slot = *found;
      foldExamined(groups, slot);
      ClientStat*& member = groups.groups[slot.group]->members[slot.member];
      if (!existing && member != &client) {
        client.alias.assign(member->alias.view());
        member = &client;  // the client's own record takes the placeholder's place
      }
      link.nameFolded = true;
    } else {
      // Nobody lists the client: the last group collects it.
      const uint32_t lastGroup = static_cast<uint32_t>(groups.groups.size() - 1);
      foldExamined(groups, Slot{lastGroup, UINT32_MAX});
      link.nameFolded = groups.anyMember;
      std::vector<ClientStat*>& members = groups.groups[lastGroup]->members;
      slot = Slot{lastGroup, static_cast<uint32_t>(members.size())};
      if (!existing) {
        client.alias.clear();
        members.push_back(&client);
        groups.anyMember = true;
        groups.firstSlot.add(key.view(), slot);
        // A member the walk did not fold is folded by the next walk that
        // passes it, as every member examined is.
        if (!link.nameFolded) groups.folded = slot;
      }
    }
    if (link.nameFolded) foldInPlace(client.name.data(), client.name.size());
    link.group = groups.groups[slot.group];
    link.groupIndex = slot.group;
    link.memberIndex = slot.member;
    link.linked = true;
  } else {
    // The walk would find the same member again; it folds what it passes.
    const Slot slot{link.groupIndex, link.memberIndex};
    if (!before(slot, groups.folded)) foldExamined(groups, slot);
    if (!link.nameFolded) {
      foldInPlace(client.name.data(), client.name.size());
      link.nameFolded = true;
    }
  }
  return link.group;
}

// A partial store's link: the group of the run's store by index, found once;
// no walk, no members, no folding (the merge does what the walk does).
ClientStat* StatsStore::Impl::linkPartial(ClientStat& client, ClientList list) {
  GroupList& groups = groupList(list);
  if (groups.groups.empty()) return nullptr;
  StoreLink& link = client.storeLink;
  if (!link.linked) {
    const GroupMap::List& map =
        list == ClientList::kUsers ? partialGroups->users : partialGroups->computers;
    const uint32_t* index = map.groupOf.find(FoldedCopy<64>(client.name.view()).view());
    link.groupIndex = index != nullptr ? *index : static_cast<uint32_t>(groups.groups.size() - 1);
    link.group = groups.groups[link.groupIndex];
    link.linked = true;
  }
  return link.group;
}

void StatsStore::Impl::linkToGroup(ClientStat& client, ClientList list, bool existing,
                                   const LogEntry& entry, const EntrySite* site, ErrorLog& errors) {
  if (ClientStat* group = link(client, list, existing)) {
    accountEntry(*group, true, entry, site, errors);
  }
}

void StatsStore::Impl::settle(RecordRef& ref, ClientList list) {
  const StoreLink& link = ref.record->storeLink;
  if (partialGroups != nullptr) {
    // Linked at the first entry, if at all, and nothing more to do.
    ref.group = link.group;
    ref.settled = true;
    return;
  }
  // From here on linkToGroup would only count the entry in the group.
  if (link.linked && link.nameFolded &&
      before(Slot{link.groupIndex, link.memberIndex}, groupList(list).folded)) {
    ref.group = link.group;
    ref.settled = true;
  }
}

StatsStore::StatsStore() : impl_(std::make_unique<Impl>()) {}

StatsStore::StatsStore(const GroupMap& groups, std::shared_ptr<const KnownSites> known)
    : impl_(std::make_unique<Impl>()) {
  impl_->partialGroups = &groups;
  impl_->partialKnown = std::move(known);
  impl_->seriesSize = groups.series;
  for (const ClientList list : {ClientList::kComputers, ClientList::kUsers}) {
    const GroupMap::List& map = list == ClientList::kUsers ? groups.users : groups.computers;
    for (uint32_t g = 0; g < map.groups; ++g) {
      impl_->groupList(list).groups.push_back(&impl_->newGroup());
    }
  }
  const size_t arrays = 2 * std::max<size_t>(impl_->partialGroupSites.size(), 1);
  impl_->groupArrayIds =
      static_cast<uint32_t>(Impl::kMostGroupArrayBytes / (arrays * sizeof(int64_t)));
}

StatsStore::~StatsStore() = default;

GroupStat& StatsStore::addGroup(ClientList list, std::string_view name) {
  GroupStat& group = impl_->newGroup();
  group.name = name;
  impl_->groupList(list).groups.push_back(&group);
  return group;
}

void StatsStore::addMember(GroupStat& group, std::string_view name, std::string_view alias) {
  ClientStat& placeholder = impl_->placeholders.emplace_back();
  placeholder.name = name;
  placeholder.alias = alias;
  // Find the group's list and position, to index the member's first slot:
  // the group of the member before, or one found by a walk of the lists.
  if (impl_->memberGroup != &group) {
    impl_->memberGroup = nullptr;
    for (ClientList list : {ClientList::kUsers, ClientList::kComputers}) {
      GroupList& groups = impl_->groupList(list);
      for (uint32_t g = 0; g < groups.groups.size() && impl_->memberGroup == nullptr; ++g) {
        if (groups.groups[g] != &group) continue;
        impl_->memberGroup = &group;
        impl_->memberGroups = &groups;
        impl_->memberGroupIndex = g;
      }
    }
  }
  if (impl_->memberGroup != nullptr) {
    const Slot slot{impl_->memberGroupIndex, static_cast<uint32_t>(group.members.size())};
    impl_->memberGroups->firstSlot.add(FoldedCopy<64>(placeholder.name.view()).view(), slot);
    impl_->memberGroups->anyMember = true;
  }
  group.members.push_back(&placeholder);
}

inline uint32_t StatsStore::Impl::countRecord(const FoundRecord& found, std::string_view key,
                                              ClientList list, const LogEntry& entry,
                                              const EntrySite* site, ErrorLog& errors) {
  RecordList& records = recordList(list);
  if (RecordRef* ref = found.ref) {
    if (!found.lastKey) records.lastKey.assign(key);
    records.last = ref;
    ClientStat& record = *ref->record;
    record.storeLink.countedAgain = true;
    accountEntry(record, true, entry, site, errors);
    if (ref->settled) {
      if (ref->group != nullptr) accountEntry(*ref->group, true, entry, site, errors);
      return record.storeLink.id;
    }
    linkToGroup(record, list, true, entry, site, errors);
    settle(*ref, list);
    return record.storeLink.id;
  }
  ClientStat& record = newRecord(records.records);
  record.name.assign(key);
  RecordRef* ref =
      &records.byName.add(FoldedCopy<64>(record.name.view()).view(), RecordRef{&record});
  records.lastKey.assign(key);
  records.last = ref;
  accountEntry(record, false, entry, site, errors);
  linkToGroup(record, list, false, entry, site, errors);
  settle(*ref, list);
  return record.storeLink.id;
}

uint32_t StatsStore::newrec(std::string_view key, ClientList list, const LogEntry& entry,
                            bool collectSites, ErrorLog& errors) {
  const Impl::FoundRecord found = impl_->findRecord(key, list);
  const bool filesSite = collectSites && entry.siteSet;
  const Impl::EntrySite site = filesSite ? impl_->entrySite(entry) : Impl::EntrySite{};
  return impl_->countRecord(found, key, list, entry, filesSite ? &site : nullptr, errors);
}

StatsStore::LineRecords StatsStore::newrecs(std::string_view computer, std::string_view user,
                                            const LogEntry& entry, bool collectSites,
                                            ErrorLog& errors) {
  // Both look-ups before either count, so that their cache misses overlap;
  // counting a computer changes nothing that finding a user reads.
  const Impl::FoundRecord foundComputer = impl_->findRecord(computer, ClientList::kComputers);
  const Impl::FoundRecord foundUser = impl_->findRecord(user, ClientList::kUsers);
  // The site after the records (its index entry was on its way meanwhile:
  // prefetchSite), and once for both: counting a record adds no site. Made
  // in place, not assigned: a copy of it loads 16 bytes that two 8-byte
  // stores have just written, which the processor cannot forward to the
  // load (a stall on every line).
  const bool filesSite = collectSites && entry.siteSet;
  const Impl::EntrySite site = filesSite ? impl_->entrySite(entry) : Impl::EntrySite{};
  const Impl::EntrySite* const filed = filesSite ? &site : nullptr;
  LineRecords ids;
  ids.computer =
      impl_->countRecord(foundComputer, computer, ClientList::kComputers, entry, filed, errors);
  ids.user = impl_->countRecord(foundUser, user, ClientList::kUsers, entry, filed, errors);
  return ids;
}

void StatsStore::countSeries(BucketSize size) { impl_->seriesSize = size; }

std::optional<BucketSize> StatsStore::seriesBucketSize() const { return impl_->seriesSize; }

void StatsStore::addRunTraffic(int64_t bucket, int64_t bytes) {
  impl_->runSeries.add(bucket, bytes);
}

void StatsStore::addTraffic(uint32_t computer, uint32_t user, int64_t bucket, int64_t bytes) {
  impl_->seriesFor(computer).add(bucket, bytes);
  impl_->seriesFor(user).add(bucket, bytes);
}

const TrafficSeries& StatsStore::runSeries() const { return impl_->runSeries; }

const TrafficSeries* StatsStore::seriesOf(const ClientStat& record) const {
  const uint32_t id = record.storeLink.id;
  if (id == 0 || id >= impl_->seriesById.size() || impl_->seriesById[id].empty()) return nullptr;
  return &impl_->seriesById[id];
}

namespace {

bool countsFitIn(const TrafficAmounts& record, const TrafficAmounts& entry) {
  int32_t sum = 0;
  return !__builtin_add_overflow(record.pop3LocalMessages, entry.pop3LocalMessages, &sum) &&
         !__builtin_add_overflow(record.pop3RemoteMessages, entry.pop3RemoteMessages, &sum) &&
         !__builtin_add_overflow(record.smtpLocalMessages, entry.smtpLocalMessages, &sum) &&
         !__builtin_add_overflow(record.smtpRemoteMessages, entry.smtpRemoteMessages, &sum);
}

}  // namespace

bool StatsStore::countsFit(std::string_view key, ClientList list, const LogEntry& entry) const {
  if ((entry.pop3LocalMessages | entry.pop3RemoteMessages | entry.smtpLocalMessages |
       entry.smtpRemoteMessages) == 0) {
    return true;
  }
  const FoldedCopy<64> folded(key);
  const RecordRef* ref = impl_->recordList(list).byName.find(folded.view());  // changes nothing
  if (ref != nullptr && !countsFitIn(*ref->record, entry)) return false;
  // The group the record is (or would be) linked to: the one that lists it,
  // else the last.
  GroupList& groups = impl_->groupList(list);  // find() is not const, and changes nothing
  if (groups.groups.empty()) return true;
  const ClientStat* group = nullptr;
  if (ref != nullptr && ref->record->storeLink.linked) {
    group = ref->record->storeLink.group;
  } else if (const Slot* slot = groups.firstSlot.find(folded.view())) {
    group = groups.groups[slot->group];
  } else {
    group = groups.groups.back();
  }
  return countsFitIn(*group, entry);
}

// The filings on their way are done before anyone looks at a record; once
// done (finishScans), readers on several threads find none and change nothing.
const std::deque<ClientStat>& StatsStore::computers() const {
  impl_->drainFilings();
  return impl_->computers.records;
}
const std::deque<ClientStat>& StatsStore::users() const {
  impl_->drainFilings();
  return impl_->users.records;
}
const std::vector<GroupStat*>& StatsStore::userGroups() const {
  impl_->drainFilings();
  return impl_->userGroups.groups;
}
const std::vector<GroupStat*>& StatsStore::computerGroups() const {
  impl_->drainFilings();
  return impl_->computerGroups.groups;
}

void StatsStore::prefetchSite(std::string_view text) const {
  // A site that repeats is in the cache already.
  if (impl_->haveLastSite && sameText(text, impl_->lastSiteText)) return;
  const uint64_t hash = hashText(text);
  impl_->siteByText.prefetchHashed(hash);
  // A partial store finds most sites in the run's copy of its index
  // (siteIds), looked up after its own.
  if (impl_->partialKnown) impl_->partialKnown->byText.prefetchHashed(hash);
}

std::string_view StatsStore::siteText(uint32_t site) const {
  return site < impl_->siteTexts.size() ? std::string_view(impl_->siteTexts[site])
                                        : std::string_view();
}

size_t StatsStore::siteCount() const { return impl_->siteTexts.size(); }

int64_t StatsStore::siteBytes(const ClientStat& record, uint32_t site) const {
  impl_->drainFilings();
  return impl_->findSiteSum(record, impl_->foldedSites[site]).value_or(0);
}

void StatsStore::siteSums(const ClientStat& record, std::vector<int64_t>& sums) const {
  impl_->drainFilings();
  const Impl& impl = *impl_;
  const uint32_t* const sites = record.sites.data();
  const size_t count = record.sites.size();
  sums.resize(count);
  // Each sum is two steps from the site's id (the site's table, then the
  // record's cell in it), neither in the cache on a large report: both are
  // fetched ahead, the table twice as far as the cell.
  constexpr size_t kAhead = 8;
  for (size_t k = 0; k < count; ++k) {
    if (k + 2 * kAhead < count && record.storeLink.siteSums == 0) {
      __builtin_prefetch(&impl.visitorsOfSite[impl.foldedSites[sites[k + 2 * kAhead]]]);
    }
    if (k + kAhead < count) {
      impl.prefetchSiteSum(Impl::sumKey(record), impl.foldedSites[sites[k + kAhead]]);
    }
    sums[k] = impl.findSiteSum(record, impl.foldedSites[sites[k]]).value_or(0);
  }
}

void StatsStore::sortGroupMembers(SortOrder sortOrder) {
  impl_->drainFilings();
  for (GroupList* list : {&impl_->userGroups, &impl_->computerGroups}) {
    for (GroupStat* group : list->groups) {
      std::vector<ClientStat*>& members = group->members;
      if (sortOrder == SortOrder::kTraffic) {
        std::stable_sort(members.begin(), members.end(), [](const ClientStat* a, const ClientStat* b) {
          return a->received > b->received;
        });
      } else if (sortOrder == SortOrder::kName) {
        std::stable_sort(members.begin(), members.end(), [](const ClientStat* a, const ClientStat* b) {
          return a->name.view() < b->name.view();
        });
      }
    }
  }
}

}  // namespace ornix
