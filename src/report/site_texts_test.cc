/*
 * Checks the stored forms of sites, and the ranks made from them, against tables written by hand.
 * Both tests leave gaps between the ids, so that ids without forms or ranks are looked up too.
 */
#include "report/site_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace ornix {
namespace {

TEST(SiteTextsTest, FormsOfEachSite) {
  struct Case {
    std::string site;
    std::string shown;
    std::string folded;
    size_t foldedBeforeNul;
    bool safeLink;
  };
  // With a NUL inside, as in the fourth case, `shown` stops after "Ab" while `folded` keeps all 6
  // bytes and foldedBeforeNul is 2.
  const Case kCases[] = {
      {"http://Example.com/", "http://Example.com/", "http://example.com/", 19, true},
      {"a\"<B>'&", "a&quot;&lt;B&gt;&#39;&amp;", "a\"<b>'&", 7, true},
      {"JavaScript:alert(1)", "JavaScript:alert(1)", "javascript:alert(1)", 19, false},
      {std::string("Ab\0<C>", 6), "Ab", std::string("ab\0<c>", 6), 2, true},
      {"", "", "", 0, true},
  };
  SiteTexts texts;
  // Ids out of order and with gaps; an id added twice keeps its first forms.
  const uint32_t kIds[] = {40, 3, 7, 0, 12};
  for (size_t i = 0; i < std::size(kCases); ++i) texts.add(kIds[i], kCases[i].site);
  texts.add(kIds[0], "other");
  // 1 falls in a gap of the index; 41 lies just past its end, as the highest id is 40.
  EXPECT_FALSE(texts.contains(1));
  EXPECT_FALSE(texts.contains(41));
  for (size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    SCOPED_TRACE(c.shown);
    ASSERT_TRUE(texts.contains(kIds[i]));
    const SiteText text = texts[kIds[i]];
    EXPECT_EQ(c.shown, text.shown);
    EXPECT_EQ(c.folded, text.folded);
    EXPECT_EQ(c.foldedBeforeNul, text.foldedBeforeNul);
    EXPECT_EQ(c.safeLink, text.safeLink);
  }
}

TEST(SiteTextsTest, RanksFollowTheFoldedTextsUpToTheirNul) {
  SiteTexts texts;
  const std::string kSites[] = {"b/", "A/", "a/", std::string("a/\0z", 4), "a", ""};
  for (uint32_t id = 0; id < std::size(kSites); ++id) texts.add(id * 2, kSites[id]);
  texts.rankByFoldedText();
  // Takes a free odd id after the ranking, so this site has forms but no rank.
  texts.add(1, "late");
  // Up to the NUL three sites fold to "a/" and share rank 2; "b/" follows with 3, as ranks leave
  // no gaps.
  const uint32_t kRanks[] = {3, 2, 2, 2, 1, 0};
  for (uint32_t id = 0; id < std::size(kSites); ++id) {
    SCOPED_TRACE(kSites[id]);
    ASSERT_TRUE(texts.ranked(id * 2));
    EXPECT_EQ(kRanks[id], texts.rank(id * 2));
  }
  EXPECT_FALSE(texts.ranked(1));
  EXPECT_FALSE(texts.ranked(3));
}

}  // namespace
}  // namespace ornix
