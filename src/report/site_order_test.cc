#include "report/site_order.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "report/site_texts.h"

namespace ornix {
namespace {

std::vector<SortedSite> sortedSites(const std::vector<std::string>& folded,
                                    const std::vector<int64_t>& bytes) {
  std::vector<SortedSite> sites;
  for (size_t i = 0; i < folded.size(); ++i) {
    sites.push_back(
        {folded[i],
         folded[i].find('\0') == std::string::npos ? folded[i].size() : folded[i].find('\0'),
         bytes[i]});
  }
  return sites;
}

TEST(SiteOrderTest, OrdersOfTheCombinedTexts) {
  ASSERT_NE(nullptr, std::setlocale(LC_COLLATE, "C"));
  struct Case {
    const char* what;
    SortOrder sortOrder;
    std::vector<std::string> folded;
    std::vector<int64_t> bytes;
    std::vector<size_t> order;
  };
  const Case kCases[] = {
      {"traffic: the largest first, equal counts by descending site",
       SortOrder::kTraffic,
       {"b/", "a/", "c/", "a/"},
       {7, 7, 9000, 7},
       {2, 0, 3, 1}},
      {"traffic: a site ends at its NUL byte",
       SortOrder::kTraffic,
       {std::string("a\0z", 3), "a", std::string("a\0b", 3)},
       {5, 5, 5},
       {2, 1, 0}},
      {"traffic: counts of 16 digits order as texts",
       SortOrder::kTraffic,
       {"x/", "y/"},
       {1000000000000000, 999999999999999},
       {1, 0}},
      {"traffic: a negative count is a text with a minus",
       SortOrder::kTraffic,
       {"x/", "y/", "z/"},
       {-5, 3, 0},
       {1, 2, 0}},
      {"name: the blank after the site sorts before '/'",
       SortOrder::kName,
       {"a/", "a", "a b"},
       {1, 2, 3},
       {1, 2, 0}},
      {"name: equal sites by their counts", SortOrder::kName, {"a", "a"}, {20, 3}, {1, 0}},
      {"none keeps the order of first visit", SortOrder::kNone, {"z", "a"}, {1, 2}, {0, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (const bool byteOrder : {true, false}) {
      SiteOrder order(byteOrder);
      EXPECT_EQ(c.order, order.order(sortedSites(c.folded, c.bytes), c.sortOrder));
    }
  }
}

// The traffic orders by numbers and by ranks, taken where the collation is
// byte-wise, give the order of the transformed texts, pages of every size
// one after another in the same objects.
TEST(SiteOrderTest, NumbersRanksAndTextsAgree) {
  ASSERT_NE(nullptr, std::setlocale(LC_COLLATE, "C"));
  std::mt19937 random(7);
  SiteOrder byNumbers(true);
  SiteOrder byTexts(false);
  // Pages of every size, with counts of a few values (many equal) or up to
  // the largest of 15 digits; the large pages of many different sites hold
  // more than 64 bits of count and rank.
  struct Page {
    size_t count;
    int64_t mostBytes;
    size_t siteLength;
  };
  constexpr int64_t kMost = 999999999999999;
  const Page kPages[] = {
      {0, 50, 4},     {1, 50, 4},     {2000, 50, 4},      {3, 50, 4},           {500, 50, 4},
      {256, 50, 4},   {255, kMost, 4}, {3000, kMost, 2}, {20000, kMost, 12}, {20000, 50, 12},
  };
  for (const Page& page : kPages) {
    SCOPED_TRACE(page.count);
    std::vector<std::string> folded;
    std::vector<int64_t> bytes;
    SiteTexts texts;
    for (size_t i = 0; i < page.count; ++i) {
      std::string site(1 + random() % page.siteLength, 'a');
      for (char& c : site) c = "ab/ \t\0"[random() % 6];
      folded.push_back(site);
      texts.add(static_cast<uint32_t>(i), site);
      const int64_t amount = static_cast<int64_t>(std::uniform_int_distribution<uint64_t>(
          0, static_cast<uint64_t>(page.mostBytes) - 1)(random));
      bytes.push_back(random() % 3 == 0 ? 0 : random() % 4 == 0 ? page.mostBytes : amount);
    }
    texts.rankByFoldedText();
    std::vector<RankedSite> ranked;
    for (size_t i = 0; i < page.count; ++i) {
      ranked.push_back({bytes[i], texts.rank(static_cast<uint32_t>(i))});
    }
    const std::vector<SortedSite> sites = sortedSites(folded, bytes);
    const std::vector<size_t> expected = byTexts.order(sites, SortOrder::kTraffic);
    EXPECT_EQ(expected, byNumbers.order(sites, SortOrder::kTraffic));
    const std::vector<size_t>* byRanks = byNumbers.trafficByRanks(ranked);
    ASSERT_NE(nullptr, byRanks);
    EXPECT_EQ(expected, *byRanks);
    EXPECT_EQ(byTexts.order(sites, SortOrder::kName), byNumbers.order(sites, SortOrder::kName));
  }
  // Ranks do not decide where the collation is not byte-wise, nor for a
  // count of 16 digits or a negative one.
  EXPECT_EQ(nullptr, byTexts.trafficByRanks(std::vector<RankedSite>{{5, 0}}));
  EXPECT_EQ(nullptr, byNumbers.trafficByRanks(std::vector<RankedSite>{{1000000000000000, 0}}));
  EXPECT_EQ(nullptr, byNumbers.trafficByRanks(std::vector<RankedSite>{{3, 0}, {-1, 1}}));
}

}  // namespace
}  // namespace ornix
