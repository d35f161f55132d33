// Partial stores merged in order give the store that counting every entry in
// one store gives: the same records in the same order with the same forms
// of their names, the same group members, folds and aliases, the same sites
// in the same order, the same sums. The entries are cut into consecutive
// parts at every place (two and three parts) and at random places (more).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/error_log.h"
#include "base/work_board.h"
#include "stats/stats_store.h"
#include "stats/store_impl.h"
#include "support/store_dump.h"

namespace ornix {
namespace {

using test_support::dumpStore;

// An HTTP line as the store sees it: counted under the computer, then the
// user, with a whole amount.
struct Entry {
  const char* computer;
  const char* user;
  const char* site;  // "" for a line that files none
  int64_t received;
  int64_t sent;
};

// Names and sites whose first forms differ by case from part to part,
// members listed twice, clients nobody lists, an empty login.
const std::vector<Entry> kEntries = {
    {"10.0.0.8", "Zed", "http://A/", 10, 0},      {"10.0.0.7", "anna", "http://a/", 5, 0},
    {"10.0.0.8", "ZED", "http://b/", 7, 0},       {"10.0.0.9", "Mary", "", 0, 100},
    {"10.0.0.10", "", "http://B/", 1, 0},         {"10.0.0.7", "ANNA", "http://c/", 2, 0},
    {"10.0.0.11", "john", "http://A/", 3, 0},     {"10.0.0.8", "zed", "http://a/", 4, 0},
    {"10.0.0.12", "Quinn", "http://d/", 9, 0},    {"10.0.0.10", "MARY", "http://D/", 1, 1},
    {"10.0.0.13", "quinn", "http://C/", 6, 0},    {"10.0.0.7", "Anna", "http://e/", 8, 0},
    {"10.0.0.14", "Bob", "http://e/", 11, 0},     {"10.0.0.11", "JOHN", "http://E/", 12, 0},
    {"10.0.0.15", "Unlisted", "http://f/", 0, 0}, {"10.0.0.9", "mary", "http://F/", 13, 0},
    {"10.0.0.16", "Late", "http://g/", 14, 2},    {"10.0.0.8", "Zed", "", 0, 3},
    {"10.0.0.17", "late", "http://G/", 15, 0},    {"10.0.0.12", "BOB", "http://a/", 16, 0},
    {"10.0.0.18", "Single", "http://h/", 17, 0},  {"10.0.0.13", "Quinn", "http://A/", 18, 0},
};

struct GroupSetup {
  const char* name;
  std::function<void(StatsStore&)> groups;
};

// What a mail log counted before the HTTP log: records whose sums are not
// whole, and members of the groups.
void countMail(StatsStore& store) {
  ErrorLog errors;
  LogEntry entry;
  for (const char* user : {"bob", "Mailonly", "MARY"}) {
    entry.clearAmounts();
    entry.pop3LocalBytes = 10.5;
    entry.pop3LocalMessages = 1;
    store.newrec(user, ClientList::kUsers, entry, true, errors);
  }
}

void listedGroups(StatsStore& store) {
  GroupStat& office = store.addGroup(ClientList::kUsers, "Office");
  store.addMember(office, "john", "John Smith");
  store.addMember(office, "Mary", "Mary Brown");
  GroupStat& rest = store.addGroup(ClientList::kUsers, "Rest");
  store.addMember(rest, "ANNA", "Anna K.");
  store.addMember(rest, "mary", "Mary again");  // listed twice: the first listing counts
  store.addMember(rest, "Nobody", "never seen");
  store.addGroup(ClientList::kUsers, "Others");
  GroupStat& lan = store.addGroup(ClientList::kComputers, "LAN");
  store.addMember(lan, "10.0.0.7", "desk");
  store.addMember(lan, "10.0.0.12", "printer");
  store.addGroup(ClientList::kComputers, "Rest");
}

const GroupSetup kSetups[] = {
    {"no groups", [](StatsStore&) {}},
    // Nothing to compare with: the first client is folded at its second entry.
    {"groups without members",
     [](StatsStore& store) {
       store.addGroup(ClientList::kUsers, "A");
       store.addGroup(ClientList::kUsers, "B");
       store.addGroup(ClientList::kComputers, "All");
     }},
    {"listed members", listedGroups},
    {"after a mail log",
     [](StatsStore& store) {
       listedGroups(store);
       countMail(store);
     }},
    {"no groups, after a mail log", countMail},
};

void count(StatsStore& store, const Entry& e) {
  static ErrorLog errors;  // whole amounts: never written
  LogEntry entry;
  entry.clearAmounts();
  entry.received = static_cast<long double>(e.received);
  entry.sent = static_cast<long double>(e.sent);
  entry.amountsWhole = true;
  entry.whole = WholeAmounts{e.received, e.sent};
  if (*e.site != '\0') {
    entry.site = e.site;
    entry.siteSet = true;
  }
  store.newrec(e.computer, ClientList::kComputers, entry, true, errors);
  store.newrec(e.user, ClientList::kUsers, entry, true, errors);
}

std::string countedInOne(const GroupSetup& setup, const std::vector<Entry>& entries) {
  StatsStore store;
  setup.groups(store);
  for (const Entry& e : entries) count(store, e);
  store.finishScans();
  return dumpStore(store);
}

// How the partials are made: all before any part is counted, as the first
// threads of a scan are; or each once the parts before it are merged, with
// the sites the run's store knows then, as the later chunks of a scan are.
enum class Partials { kAtOnce, kWithKnownSites };

// The first part counted into the run's store, each other into a partial of
// its own, merged in order. `cuts`: where the parts after the first begin.
std::string mergedFromParts(const GroupSetup& setup, const std::vector<Entry>& entries,
                            const std::vector<size_t>& cuts, int threads = 1,
                            Partials made = Partials::kAtOnce) {
  StatsStore store;
  setup.groups(store);
  const GroupMap groups = store.groupMap();
  WorkBoard board(threads - 1);
  std::vector<std::unique_ptr<StatsStore>> partials;
  if (made == Partials::kAtOnce) {
    for (size_t i = 0; i < cuts.size(); ++i) {
      partials.push_back(std::make_unique<StatsStore>(groups));
    }
  }
  size_t from = 0;
  for (size_t part = 0; part <= cuts.size(); ++part) {
    const size_t to = part < cuts.size() ? cuts[part] : entries.size();
    if (part > 0 && made == Partials::kWithKnownSites) {
      partials.push_back(std::make_unique<StatsStore>(groups, store.knownSites()));
    }
    StatsStore& into = part == 0 ? store : *partials[part - 1];
    for (size_t i = from; i < to; ++i) count(into, entries[i]);
    from = to;
    if (part > 0 && made == Partials::kWithKnownSites) {
      partials[part - 1]->readyToMerge();
      store.mergePartial(std::move(partials[part - 1]), board, threads);
    }
  }
  if (made == Partials::kAtOnce) {
    for (size_t part = 0; part < partials.size(); ++part) {
      partials[part]->readyToMerge();
      store.mergePartial(std::move(partials[part]), board, threads);
    }
  }
  store.finishScans();
  return dumpStore(store);
}

std::string cutsText(const std::vector<size_t>& cuts) {
  std::string text = "cuts:";
  for (size_t cut : cuts) text.append(" ").append(std::to_string(cut));
  return text;
}

TEST(StoreMergeTest, PartsCutAnywhereMergeIntoTheStoreOfOne) {
  for (const GroupSetup& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    const std::string expected = countedInOne(setup, kEntries);
    const size_t n = kEntries.size();
    for (size_t a = 0; a <= n; ++a) {
      EXPECT_EQ(expected, mergedFromParts(setup, kEntries, {a})) << cutsText({a});
      for (size_t b = a; b <= n; ++b) {
        for (const Partials made : {Partials::kAtOnce, Partials::kWithKnownSites}) {
          const std::string merged = mergedFromParts(setup, kEntries, {a, b}, 1, made);
          if (merged != expected) {
            EXPECT_EQ(expected, merged)
                << cutsText({a, b}) << (made == Partials::kAtOnce ? "" : ", known");
            return;  // one failure says it; the rest would repeat it
          }
        }
      }
    }
  }
}

// Longer runs of entries drawn from few names and sites, with their case
// forms, cut into up to eight parts, some empty.
TEST(StoreMergeTest, RandomEntriesInRandomPartsMergeIntoTheStoreOfOne) {
  const std::vector<const char*> computers = {"10.0.0.7",  "10.0.0.12", "10.0.0.20",
                                              "10.0.0.21", "fe80::1",   "FE80::1"};
  const std::vector<const char*> users = {"anna", "ANNA", "Mary", "mary", "john", "Zed",
                                          "zed",  "-",    "",     "Bob",  "bob",  "X"};
  const std::vector<const char*> sites = {"",          "http://a/", "http://A/", "http://b/",
                                          "http://c/", "http://C/", "ftp://d/"};
  std::mt19937 random(2026);
  for (const GroupSetup& setup : kSetups) {
    SCOPED_TRACE(setup.name);
    for (int round = 0; round < 40; ++round) {
      std::vector<Entry> entries;
      for (int i = 0; i < 120; ++i) {
        entries.push_back(Entry{computers[random() % computers.size()],
                                users[random() % users.size()], sites[random() % sites.size()],
                                static_cast<int64_t>(random() % 1000),
                                static_cast<int64_t>(random() % 3)});
      }
      std::vector<size_t> cuts(1 + random() % 7);
      for (size_t& cut : cuts) cut = random() % (entries.size() + 1);
      std::sort(cuts.begin(), cuts.end());
      const std::string expected = countedInOne(setup, entries);
      ASSERT_EQ(expected, mergedFromParts(setup, entries, cuts))
          << "round " << round << ", " << cutsText(cuts);
      ASSERT_EQ(expected,
                mergedFromParts(setup, entries, cuts, 1 + round % 3, Partials::kWithKnownSites))
          << "round " << round << ", " << cutsText(cuts) << ", with the known sites";
    }
  }
}

// Enough sites for the merge and the settling to take several threads:
// every site a part visits is looked up, summed and appended by one of
// them, and the result is the same.
TEST(StoreMergeTest, ManySitesMergeTheSameOnSeveralThreads) {
  std::vector<std::string> sites;
  for (int i = 0; i < 6000; ++i) sites.push_back("http://site" + std::to_string(i % 4000) + "/");
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back((i % 3 == 0 ? "Host" : "host") + std::to_string(i % 29));
  }
  std::mt19937 random(7);
  std::vector<Entry> entries;
  for (int i = 0; i < 30000; ++i) {
    const std::string& site = sites[random() % sites.size()];
    entries.push_back(Entry{names[random() % names.size()].c_str(),
                            names[random() % names.size()].c_str(), site.c_str(),
                            static_cast<int64_t>(random() % 5000), 0});
  }
  const GroupSetup& setup = kSetups[3];  // listed members, after a mail log
  const std::string expected = countedInOne(setup, entries);
  for (const int threads : {2, 3, 8}) {
    EXPECT_EQ(expected, mergedFromParts(setup, entries, {9000, 21000}, threads)) << threads;
    EXPECT_EQ(expected, mergedFromParts(setup, entries, {3000, 9000, 21000, 25000}, threads,
                                        Partials::kWithKnownSites))
        << threads << ", known";
  }
}

// Partials of many visits, on sites the run's store knows already: each
// merge files them in several parts, each part after the same part of the
// merge before while the next merge goes on (in lanes), and the result is
// the same.
TEST(StoreMergeTest, MergesInLanesMergeTheSameAsOneAfterAnother) {
  std::vector<std::string> sites;
  for (int i = 0; i < 1500; ++i) sites.push_back("http://lane" + std::to_string(i) + "/");
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) names.push_back("host" + std::to_string(i));
  std::mt19937 random(11);
  std::vector<Entry> entries;
  // Every site first, then visits at random.
  for (int i = 0; i < 200000; ++i) {
    const std::string& site = i < 1500 ? sites[i] : sites[random() % sites.size()];
    entries.push_back(Entry{names[random() % names.size()].c_str(),
                            names[random() % names.size()].c_str(), site.c_str(),
                            static_cast<int64_t>(random() % 5000), 0});
  }
  const GroupSetup& setup = kSetups[3];  // listed members, after a mail log
  const std::string expected = countedInOne(setup, entries);
  const std::vector<size_t> cuts = {20000, 65000, 110000, 155000};  // partials alike
  for (const int threads : {4, 8}) {
    EXPECT_EQ(expected, mergedFromParts(setup, entries, cuts, threads)) << threads;
    EXPECT_EQ(expected, mergedFromParts(setup, entries, cuts, threads, Partials::kWithKnownSites))
        << threads << ", known";
  }
}

// A partial's group keeps each folded site once, in the order of its first
// filing, with the sum of its filings, whether the site's id falls in the
// arrays or past them in the table (here past 3), own or known.
TEST(StoreMergeTest, AGroupKeepsItsSitesInTheOrderOfTheirFirstFiling) {
  std::mt19937 random(5);
  std::vector<uint32_t> order;         // the folded ids in the order of their first filing
  std::map<uint32_t, uint32_t> first;  // folded id: the site of its first filing
  std::map<uint32_t, int64_t> sums;
  PartialGroupSites group;
  for (int i = 0; i < 5000; ++i) {
    const uint32_t id = static_cast<uint32_t>(random() % 40);
    const uint32_t folded = random() % 2 == 0 ? id : id | kKnownSite;
    const uint32_t site = static_cast<uint32_t>(random());
    const int64_t bytes = random() % 7 == 0 ? INT64_MAX / 3 : static_cast<int64_t>(random() % 1000);
    if (first.emplace(folded, site).second) order.push_back(folded);
    sums[folded] = saturatingSum(sums[folded], bytes);
    group.add(folded, site, bytes, 3);
  }
  ASSERT_EQ(order.size(), group.size());
  for (size_t position = 0; position < order.size(); ++position) {
    EXPECT_EQ(first[order[position]], group.firstSite[position]) << position;
    EXPECT_EQ(sums[order[position]], group.sumAt(position)) << position;
  }
  EXPECT_LE(group.ownSum.size(), 3u);
  EXPECT_LE(group.knownSum.size(), 3u);
}

// A partial links each record to the group the run's store would, and keeps
// every name as it first saw it: the merge does the folding.
TEST(StoreMergeTest, APartialKeepsFirstFormsAndTheRunsGroups) {
  StatsStore store;
  listedGroups(store);
  const GroupMap groups = store.groupMap();
  StatsStore partial(groups);
  for (const Entry& e : {Entry{"10.0.0.12", "MARY", "", 4, 0}, Entry{"10.0.0.99", "Zed", "", 6, 0},
                         Entry{"10.0.0.12", "mary", "", 1, 0}}) {
    count(partial, e);
  }
  partial.finishScans();
  ASSERT_EQ(2u, partial.users().size());
  EXPECT_EQ("MARY", partial.users()[0].name.view());
  EXPECT_EQ("Zed", partial.users()[1].name.view());
  ASSERT_EQ(3u, partial.userGroups().size());
  EXPECT_EQ(5, partial.userGroups()[0]->received);  // Office lists Mary first
  EXPECT_EQ(6, partial.userGroups()[2]->received);  // nobody lists Zed: the last group
  EXPECT_TRUE(partial.userGroups()[0]->members.empty());
  EXPECT_EQ(5, partial.computerGroups()[0]->received);  // LAN lists the printer
  EXPECT_EQ(6, partial.computerGroups()[1]->received);
}

}  // namespace
}  // namespace ornix
