#include "stats/stats_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_log.h"
#include "stats/sort_order.h"

namespace ornix {
namespace {

// The byte sum of a record's site `i`, as both look-ups give it.
int64_t siteBytes(const StatsStore& store, const ClientStat& record, size_t i) {
  std::vector<int64_t> sums;
  store.siteSums(record, sums);
  EXPECT_EQ(record.sites.size(), sums.size());
  EXPECT_EQ(sums.at(i), store.siteBytes(record, record.sites[i]));
  return sums.at(i);
}

// A store with two user groups, Office (john, Mary) and Rest (Anna), and one
// computer group; entries are accounted the way the HTTP scan does.
class StatsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    GroupStat& office = store_.addGroup(ClientList::kUsers, "Office");
    store_.addMember(office, "john", "John Smith");
    store_.addMember(office, "Mary", "Mary Brown");
    GroupStat& rest = store_.addGroup(ClientList::kUsers, "Rest");
    store_.addMember(rest, "Anna", "Anna K.");
    GroupStat& lan = store_.addGroup(ClientList::kComputers, "LAN");
    store_.addMember(lan, "10.0.0.7", "desk");
  }

  void count(std::string_view user, long double received, std::string_view site = "",
             bool collectSites = false) {
    entry_.clearAmounts();
    entry_.received = received;
    if (!site.empty()) {
      entry_.site = site;
      entry_.siteSet = true;
    }
    store_.newrec(user, ClientList::kUsers, entry_, collectSites, errors_);
  }

  // A record as the reports see it, once the logs are read.
  const ClientStat& user(size_t i) {
    store_.finishScans();
    return store_.users()[i];
  }
  const GroupStat& userGroup(size_t i) {
    store_.finishScans();
    return *store_.userGroups()[i];
  }

  StatsStore store_;
  LogEntry entry_;
  ErrorLog errors_;
};

TEST_F(StatsStoreTest, OneRecordPerKeyWhateverItsCase) {
  count("Frank", 10);
  count("FRANK", 100);
  count("frank", 1);
  ASSERT_EQ(1u, store_.users().size());
  EXPECT_EQ(111, user(0).received);
  EXPECT_EQ("frank", user(0).name.view());  // folded by the group walk
}

TEST_F(StatsStoreTest, FirstEntrySetsLaterEntriesAdd) {
  entry_.clearAmounts();
  entry_.sent = 5;
  entry_.pop3RemoteMessages = 2;
  store_.newrec("john", ClientList::kUsers, entry_, false, errors_);
  entry_.sent = 100;
  entry_.pop3RemoteMessages = 3;
  store_.newrec("john", ClientList::kUsers, entry_, false, errors_);
  EXPECT_EQ(105, user(0).sent);
  EXPECT_EQ(5, user(0).pop3RemoteMessages);
  EXPECT_EQ(105, userGroup(0).sent);
  EXPECT_EQ(5, userGroup(0).pop3RemoteMessages);
}

TEST_F(StatsStoreTest, ClientTakesItsPlaceholdersPlaceAndAlias) {
  count("MARY", 7);
  count("mary", 3);
  const GroupStat& office = userGroup(0);
  ASSERT_EQ(2u, office.members.size());
  EXPECT_EQ(&user(0), office.members[1]);
  EXPECT_EQ("Mary Brown", user(0).alias.view());
  EXPECT_EQ(10, office.received);
  EXPECT_EQ(0, office.members[0]->received);  // john: a placeholder, never seen
  EXPECT_EQ("John Smith", office.members[0]->alias.view());
}

TEST_F(StatsStoreTest, UnlistedClientJoinsTheLastGroupWithoutAlias) {
  count("zoe", 4);
  const GroupStat& rest = userGroup(1);
  ASSERT_EQ(2u, rest.members.size());
  EXPECT_EQ(&user(0), rest.members[1]);
  EXPECT_EQ("", user(0).alias.view());
  EXPECT_EQ(4, rest.received);
  EXPECT_EQ(0, userGroup(0).received);
}

TEST_F(StatsStoreTest, TheWalkFoldsTheMembersItExamines) {
  count("JOHN", 1);  // found first: nothing after it is examined
  EXPECT_EQ("john", user(0).name.view());
  EXPECT_EQ("Mary", userGroup(0).members[1]->name.view());
  EXPECT_EQ("Anna", userGroup(1).members[0]->name.view());
  count("Anna", 1);  // the walk passes Mary on its way to Anna
  EXPECT_EQ("mary", userGroup(0).members[1]->name.view());
  EXPECT_EQ("anna", user(1).name.view());
}

TEST(StatsStoreGroupsTest, WithoutGroupsThereIsNoMembershipAndNoFolding) {
  StatsStore store;
  LogEntry entry;
  ErrorLog errors;
  entry.received = 3;
  store.newrec("Anna", ClientList::kUsers, entry, false, errors);
  store.newrec("anna", ClientList::kUsers, entry, false, errors);
  ASSERT_EQ(1u, store.users().size());
  EXPECT_EQ("Anna", store.users()[0].name.view());
  EXPECT_EQ(6, store.users()[0].received);
}

TEST(StatsStoreGroupsTest, AClientIsFoldedOnceTheWalkExaminesAnyMember) {
  StatsStore store;
  LogEntry entry;
  ErrorLog errors;
  store.addGroup(ClientList::kUsers, "Empty");
  store.newrec("Anna", ClientList::kUsers, entry, false, errors);
  EXPECT_EQ("Anna", store.users()[0].name.view());  // no member to compare with yet
  store.newrec("ANNA", ClientList::kUsers, entry, false, errors);
  EXPECT_EQ("anna", store.users()[0].name.view());  // now it is a member itself
  EXPECT_EQ(1u, store.userGroups()[0]->members.size());
}

// The first client, which no walk before it could compare with a member,
// is a member itself for the next client's walk, which folds it.
TEST(StatsStoreGroupsTest, TheFirstClientOfGroupsWithoutMembersIsFoldedByTheNextWalk) {
  StatsStore store;
  LogEntry entry;
  ErrorLog errors;
  store.addGroup(ClientList::kUsers, "Empty");
  store.addGroup(ClientList::kUsers, "All");
  store.newrec("A@S", ClientList::kUsers, entry, false, errors);  // counted once
  store.newrec("B@S", ClientList::kUsers, entry, false, errors);
  store.newrec("C@S", ClientList::kUsers, entry, false, errors);
  ASSERT_EQ(3u, store.users().size());
  EXPECT_EQ("a@s", store.users()[0].name.view());
  EXPECT_EQ("b@s", store.users()[1].name.view());
  EXPECT_EQ("c@s", store.users()[2].name.view());
}

TEST_F(StatsStoreTest, ComputersUseTheComputerGroups) {
  entry_.clearAmounts();
  entry_.received = 9;
  store_.newrec("10.0.0.7", ClientList::kComputers, entry_, false, errors_);
  ASSERT_EQ(1u, store_.computers().size());
  EXPECT_EQ("desk", store_.computers()[0].alias.view());
  EXPECT_EQ(9, store_.computerGroups()[0]->received);
  EXPECT_TRUE(store_.users().empty());
}

// A site is filed once per record, on its first visit, and every visit
// that files it adds its bytes.
TEST_F(StatsStoreTest, SitesAreFiledOnceWhenCollectedAndSumTheirVisits) {
  count("john", 500, "http://srv/", false);
  EXPECT_TRUE(user(0).sites.empty());
  count("john", 700, "http://srv/", true);
  count("john", 900, "HTTP://SRV/", true);  // the same site in another case
  count("john", 50, "http://other/", true);
  ASSERT_EQ(2u, user(0).sites.size());
  EXPECT_EQ("http://srv/", store_.siteText(user(0).sites[0]));
  EXPECT_EQ(1600, siteBytes(store_, user(0), 0));  // the uncollected 500 not among them
  EXPECT_EQ("http://other/", store_.siteText(user(0).sites[1]));
  EXPECT_EQ(50, siteBytes(store_, user(0), 1));
  ASSERT_EQ(2u, userGroup(0).sites.size());  // the group files sites too
  EXPECT_EQ(1600, siteBytes(store_, userGroup(0), 0));
  EXPECT_EQ("", errors_.text());
}

// A site seen again after another one (A, B, A) is found through the site's
// visitors, not through the record's last site: it is not filed twice, and
// the later visit adds to the first one's entry.
TEST_F(StatsStoreTest, ASiteVisitedAgainAfterAnotherIsFiledOnce) {
  count("john", 100, "http://a/", true);
  count("john", 200, "http://b/", true);
  count("john", 400, "http://A/", true);
  count("mary", 800, "http://a/", true);
  ASSERT_EQ(2u, user(0).sites.size());
  EXPECT_EQ("http://a/", store_.siteText(user(0).sites[0]));
  EXPECT_EQ(500, siteBytes(store_, user(0), 0));
  EXPECT_EQ("http://b/", store_.siteText(user(0).sites[1]));
  EXPECT_EQ(200, siteBytes(store_, user(0), 1));
  ASSERT_EQ(1u, user(1).sites.size());  // mary's first visit of it
  EXPECT_EQ(800, siteBytes(store_, user(1), 0));
  ASSERT_EQ(2u, userGroup(0).sites.size());  // Office: john and mary together
  EXPECT_EQ(1300, siteBytes(store_, userGroup(0), 0));
}

TEST_F(StatsStoreTest, EachRecordKeepsTheFormItFirstSaw) {
  count("john", 1, "http://SRV/", true);
  count("mary", 2, "http://srv/", true);
  EXPECT_EQ("http://SRV/", store_.siteText(user(0).sites[0]));
  EXPECT_EQ("http://srv/", store_.siteText(user(1).sites[0]));
  ASSERT_EQ(1u, userGroup(0).sites.size());  // Office saw it first as http://SRV/
  EXPECT_EQ("http://SRV/", store_.siteText(userGroup(0).sites[0]));
}

// A report's rows come many at a time, fetched ahead: every record's and
// group's sums in the order of its sites, however many there are.
TEST_F(StatsStoreTest, SiteSumsAreThoseOfEachSiteInOrder) {
  for (int round = 1; round <= 2; ++round) {
    for (int i = 0; i < 40; ++i) {
      const std::string site = "http://s" + std::to_string(i) + "/";
      count(i % 2 == 0 ? "john" : "anna", 100 * i + round, site, true);
    }
  }
  const ClientStat* const records[] = {&user(0), &user(1), &userGroup(0), &userGroup(1)};
  for (const ClientStat* record : records) {
    SCOPED_TRACE(record->name.view());
    std::vector<int64_t> sums = {7};  // replaced whole
    store_.siteSums(*record, sums);
    ASSERT_EQ(20u, sums.size());
    for (size_t k = 0; k < sums.size(); ++k) {
      const std::string_view site = store_.siteText(record->sites[k]);
      const int i = std::stoi(std::string(site.substr(8)));
      EXPECT_EQ(200 * i + 3, sums[k]) << site;
      EXPECT_EQ(sums[k], store_.siteBytes(*record, record->sites[k]));
    }
  }
}

TEST_F(StatsStoreTest, LinesThatSetNoSiteFileNone) {
  entry_.clearAmounts();
  entry_.site = "http://old/";  // left over from an earlier GET line
  entry_.received = 10;
  store_.newrec("john", ClientList::kUsers, entry_, true, errors_);
  EXPECT_TRUE(user(0).sites.empty());
}

// Each entry's amount is cut to a whole number on its own, and each one
// that is not whole is reported, on its first visit and on later ones.
TEST_F(StatsStoreTest, AFractionalByteCountIsReportedAsAConvertingError) {
  count("john", 1234.5L, "http://srv/", true);
  count("john", 10, "http://srv/", true);
  count("john", 0.75L, "http://srv/", true);
  ASSERT_EQ(1u, user(0).sites.size());
  EXPECT_EQ(1244, siteBytes(store_, user(0), 0));
  const std::string first =
      "http://srv/ converting error! 000000000001234 :     1234.5000000 1234 0.5\n";
  const std::string third =
      "http://srv/ converting error! 000000000000000 :        0.7500000 0 0.75\n";
  // Once for the user, once for its group.
  EXPECT_EQ(first + first + third + third, errors_.text());
}

TEST_F(StatsStoreTest, SiteSumsHoldAtThe64BitRange) {
  count("john", 1e30L, "http://srv/", true);
  EXPECT_EQ(INT64_MAX, siteBytes(store_, user(0), 0));
  EXPECT_NE(std::string::npos, errors_.text().find(" converting error! 9223372036854775807 : "));
  count("john", 5, "http://srv/", true);  // the sum stays at the limit
  EXPECT_EQ(INT64_MAX, siteBytes(store_, user(0), 0));
  count("mary", 9.0e18L, "http://srv/", true);
  count("mary", 9.0e18L, "http://srv/", true);  // whole amounts whose sum overflows
  EXPECT_EQ(INT64_MAX, siteBytes(store_, user(1), 0));
  count("Anna", -9.0e18L, "http://srv/", true);
  count("Anna", -9.0e18L, "http://srv/", true);
  EXPECT_EQ(INT64_MIN, siteBytes(store_, user(2), 0));
}

// A run of entries on one site adds up before it reaches the site's sum;
// the sum must still saturate as entry by entry, whatever the signs.
TEST_F(StatsStoreTest, ARunOfOneSiteSumsAsEntryByEntry) {
  constexpr int64_t kMax = INT64_MAX;
  constexpr int64_t kMin = INT64_MIN;
  constexpr int64_t k2to62 = int64_t{1} << 62;
  struct Case {
    std::vector<int64_t> amounts;
    int64_t sum;
  };
  const Case cases[] = {
      {{5, 7, 0, 9}, 21},
      {{kMax - 10, 20, -5}, kMax - 5},  // at the limit, then down from it
      {{-kMax, -10, 5}, kMin + 5},
      {{k2to62, k2to62, 1}, kMax},
      {{3, -4, 3}, 2},
  };
  for (const Case& c : cases) {
    StatsStore store;
    for (const int64_t amount : c.amounts) {
      entry_.clearAmounts();
      entry_.received = static_cast<long double>(amount);
      entry_.amountsWhole = true;  // as the HTTP parser marks a whole amount
      entry_.whole.received = amount;
      entry_.site = "http://srv/";
      entry_.siteSet = true;
      store.newrec("john", ClientList::kUsers, entry_, true, errors_);
    }
    store.finishScans();
    ASSERT_EQ(1u, store.users()[0].sites.size());
    EXPECT_EQ(c.sum, siteBytes(store, store.users()[0], 0)) << c.amounts.size() << " amounts";
  }
  EXPECT_EQ("", errors_.text());
}

TEST_F(StatsStoreTest, SortingMembersIsStable) {
  count("zoe", 5);
  count("adam", 5);
  count("Anna", 1);
  store_.sortGroupMembers(SortOrder::kTraffic);
  const GroupStat& rest = userGroup(1);
  ASSERT_EQ(3u, rest.members.size());
  EXPECT_EQ("zoe", rest.members[0]->name.view());
  EXPECT_EQ("adam", rest.members[1]->name.view());
  EXPECT_EQ("anna", rest.members[2]->name.view());
  store_.sortGroupMembers(SortOrder::kName);
  EXPECT_EQ("adam", rest.members[0]->name.view());
  EXPECT_EQ("anna", rest.members[1]->name.view());
  EXPECT_EQ("zoe", rest.members[2]->name.view());
}

TEST(StatsStoreGroupsTest, NameOrderIsByteWise) {
  StatsStore store;
  GroupStat& group = store.addGroup(ClientList::kComputers, "G");
  store.addMember(group, "alpha", "a");
  store.addMember(group, "Beta", "b");
  store.sortGroupMembers(SortOrder::kName);
  EXPECT_EQ("Beta", group.members[0]->name.view());  // "B" before "a"
  EXPECT_EQ("alpha", group.members[1]->name.view());
  store.sortGroupMembers(SortOrder::kNone);
  EXPECT_EQ("Beta", group.members[0]->name.view());
}

}  // namespace
}  // namespace ornix
