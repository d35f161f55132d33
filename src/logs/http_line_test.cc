/*
 * Feeds single log lines to httpline and compares the filled entry, the verdict and the changed
 * line buffer with expected values. Each test goes through parse(), which presets some fields with
 * marker values, so that a field httpline left alone can be told from one it wrote. line() builds
 * a full line around the part under test. Fixed tables hold the edge cases, while one test draws
 * random byte tokens and takes its expected values from strtold.
 */
#include "logs/http_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "base/date_time.h"

namespace ornix {
namespace {

// The stamps in these tests carry four-digit years, so this value does not affect the expected
// times.
constexpr int kYear = 2026;
constexpr char kStamp[] = "[05/Nov/2002:20:07:04 +0100]";

struct Parsed {
  HttpLineResult result;
  LogEntry entry;
  std::string after;  // the line buffer afterwards
};

Parsed parse(const std::string& text, int32_t urlLevel = 1,
             SiteField siteField = SiteField::kRead) {
  Parsed p;
  // The amounts get no marker: httpline does not zero them, so the zeros expected below are those
  // a new LogEntry starts with.
  p.entry.clientAddress = "prev";
  p.entry.loginName = "prev";
  p.entry.site = "previous";
  p.entry.time = 1.5;
  p.after = text;
  // The span is taken over the copy in `after`, since httpline writes through it and the caller's
  // text has to stay as it was.
  p.entry.line = std::span<char>(p.after.data(), p.after.size());
  p.result = httpline(p.entry, urlLevel, kYear, siteField);
  return p;
}

std::string line(const std::string& head, const std::string& request, const std::string& bytes) {
  return head + " " + kStamp + " \"" + request + " HTTP/1.0\" 200 " + bytes + "\n";
}

TEST(HttpLineTest, ParsesTheColumns) {
  const std::string a50(50, 'a'), l70(70, 'l');
  const std::string v6 = "2001:0db8:85a3:0000:0000:8a2e:0370:7334";
  const std::string v6v4 = "ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255";  // 45, the longest
  struct Case {
    std::string name, line;
    std::string client, login;
    long double received, sent;
    std::string site;
    bool siteSet;
  };
  // In "two columns" the search for the end of the second column starts at 8 + 1 = 9, the "a" of
  // anna, and stops at the blank before "[", which leaves an empty login. In "get inside the
  // login" the first "GET" is at 11, so the site starts at 15 and reads "ER". In "get at the very
  // end" the site would start past the end of the line: it is empty, yet siteSet is true.
  const Case kCases[] = {
      {"example", line("10.0.0.7 - anna", "GET http://srv/a/b/x.gif", "5120"), "10.0.0.7", "anna",
       5120, 0, "http://srv/", true},
      {"post", line("10.0.0.7 - anna", "POST http://srv/a/b/x.gif", "5120"), "10.0.0.7", "anna", 0,
       5120, "previous", false},
      {"dashes", line("10.0.0.7 - -", "GET http://srv/a/b/x.gif", "-"), "10.0.0.7", "-", 0, 0,
       "http://srv/", true},
      {"two columns", line("10.0.0.7 anna", "GET http://srv/", "7"), "10.0.0.7", "", 7, 0,
       "http://srv/", true},
      {"blanks in the login", line("10.0.0.7 - anna maria", "HEAD http://srv/", "7"), "10.0.0.7",
       "anna maria", 7, 0, "previous", false},
      {"get inside the login", line("10.0.0.7 - GETTER", "HEAD http://srv/x", "10"), "10.0.0.7",
       "GETTER", 10, 0, "ER", true},
      {"long first token", line(a50 + " - bob", "GET http://srv/", "1"), a50.substr(0, 45), "bob",
       1, 0, "http://srv/", true},
      {"IPv6 client", line(v6 + " - bob", "GET http://srv/", "1"), v6, "bob", 1, 0, "http://srv/",
       true},
      {"longest IPv6 client", line(v6v4 + " - bob", "GET http://srv/", "1"), v6v4, "bob", 1, 0,
       "http://srv/", true},
      {"long login", line("10.0.0.7 - " + l70, "GET http://srv/", "1"), "10.0.0.7",
       l70.substr(0, 63), 1, 0, "http://srv/", true},
      {"get at the very end", "10.0.0.7 - u " + std::string(kStamp) + " 5 GET", "10.0.0.7", "u", 0,
       0, "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const Parsed p = parse(c.line);
    ASSERT_EQ(HttpLineResult::kOk, p.result);
    EXPECT_EQ(c.client, p.entry.clientAddress.view());
    EXPECT_EQ(c.login, p.entry.loginName.view());
    EXPECT_EQ(c.received, p.entry.received);
    EXPECT_EQ(c.sent, p.entry.sent);
    EXPECT_EQ(c.site, p.entry.site.view());
    EXPECT_EQ(c.siteSet, p.entry.siteSet);
    EXPECT_EQ(encodeDateTime(2002, 11, 5, 20, 7, 4, 0), p.entry.time);
    // Both slashes and the colon after the year become blanks; the colons inside the time stay.
    EXPECT_NE(std::string::npos, p.after.find("[05 Nov 2002 20:07:04 +0100]"));
  }
}

TEST(HttpLineTest, ByteCounts) {
  struct Case {
    std::string token;
    long double received;
  };
  // A number may end before its token does, as in "12abc". "-\t5" stays one token because a tab
  // does not start the last column, and a sign followed by white space begins no number.
  // 1234567890123456789 is odd and above 2^53, so passing it through a double would round it.
  const Case kCases[] = {
      {"5120", 5120},
      {"0", 0},
      {"9", 9},
      {"1234567", 1234567},    // the most digits read as one word
      {"12345678", 12345678},  // and one more
      {"0000009", 9},
      {"9999999.", 9999999},
      {"1234567890123456789", 1234567890123456789.0L},  // 19 digits: the plain path
      {"18446744073709551616", 18446744073709551616.0L},
      {"1.5e3", 1500},
      {"1234.5", 1234.5L},
      {"+7", 7},
      {"-5", -5},
      {"0x10", 16},
      {"12abc", 12},
      {"-", 0},
      {"inf", 0},
      {"nan", 0},
      {"-INF", 0},
      {"NaN", 0},
      {"-.5", -0.5L},
      {"+-5", 0},
      {"-\t5", 0},
      {"1e99999", 0},  // infinite
      {"", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.token);
    const Parsed p = parse(line("10.0.0.7 - anna", "GET http://srv/", c.token));
    ASSERT_EQ(HttpLineResult::kOk, p.result);
    EXPECT_EQ(c.received, p.entry.received);
  }
}

// Whatever the token, the amount is what strtold takes from it, or 0 for
// no number and for an infinite or not-a-number one.
TEST(HttpLineTest, ByteCountsReadAsStrtoldDoes) {
  // Forty of the 52 characters are digits, so many tokens are numbers, while the others can form
  // exponents, hexadecimal, "inf" and "nan". With no blank among them, the token stays the line's
  // last column.
  constexpr char kAlphabet[] = "0123456789012345678901234567890123456789.eE+-xXpainf";
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::string token;
    for (size_t k = 1 + random() % 25; k > 0; --k)
      token += kAlphabet[random() % (sizeof kAlphabet - 1)];
    SCOPED_TRACE(token);
    char* stop = nullptr;
    const long double read = std::strtold(token.c_str(), &stop);
    const long double expected = stop == token.c_str() || !std::isfinite(read) ? 0 : read;
    const Parsed p = parse(line("10.0.0.7 - anna", "HEAD http://srv/", token));
    ASSERT_EQ(HttpLineResult::kOk, p.result);
    EXPECT_EQ(expected, p.entry.received);
  }
}

TEST(HttpLineTest, SiteCutAtTheUrlLevel) {
  struct Case {
    int32_t urlLevel;
    std::string site;
  };
  const Case kCases[] = {
      {-2, ""},
      {-1, "http:/"},
      {0, "http://"},
      {1, "http://srv/"},
      {2, "http://srv/a/"},
      {3, "http://srv/a/b/"},
      {4, "http://srv/a/b/x.gif"},
      {2147483647, "http://srv/a/b/x.gif"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.urlLevel);
    const Parsed p = parse(line("10.0.0.7 - anna", "GET http://srv/a/b/x.gif", "1"), c.urlLevel);
    ASSERT_EQ(HttpLineResult::kOk, p.result);
    EXPECT_EQ(c.site, p.entry.site.view());
  }
}

// A run that files no sites reads the rest of a GET line as it does with
// them, and leaves the site alone.
TEST(HttpLineTest, ASkippedSiteIsLeftAlone) {
  const std::string text = line("10.0.0.7 - anna", "GET http://srv/a/b/x.gif", "1234");
  const Parsed read = parse(text);
  const Parsed skipped = parse(text, 1, SiteField::kSkip);
  ASSERT_EQ(HttpLineResult::kOk, skipped.result);
  EXPECT_FALSE(skipped.entry.siteSet);
  EXPECT_EQ("previous", skipped.entry.site.view());
  EXPECT_EQ(read.entry.clientAddress.view(), skipped.entry.clientAddress.view());
  EXPECT_EQ(read.entry.loginName.view(), skipped.entry.loginName.view());
  EXPECT_EQ(read.entry.time, skipped.entry.time);
  EXPECT_EQ(1234, skipped.entry.whole.received);
  EXPECT_TRUE(skipped.entry.amountsWhole);
}

TEST(HttpLineTest, NoBracketAndBadData) {
  const Parsed none = parse("10.0.0.7 - anna no stamp 200 5\n");
  EXPECT_EQ(HttpLineResult::kNoBracket, none.result);
  // The first token is there to read, but without a "[" even the columns before the stamp stay
  // unread.
  EXPECT_EQ("prev", none.entry.clientAddress.view());
  EXPECT_EQ("prev", none.entry.loginName.view());
  EXPECT_EQ(0, none.entry.received);
  EXPECT_EQ("10.0.0.7 - anna no stamp 200 5\n", none.after);

  // A month in lower case: the columns before the stamp are read, the rest
  // is not, and the time stays.
  const Parsed bad =
      parse("10.0.0.7 - anna [05/nov/2002:20:07:04 +0100] \"GET http://srv/ HTTP/1.0\" 200 5\n");
  EXPECT_EQ(HttpLineResult::kBadData, bad.result);
  EXPECT_EQ("10.0.0.7", bad.entry.clientAddress.view());
  EXPECT_EQ("anna", bad.entry.loginName.view());
  EXPECT_EQ(0, bad.entry.received);
  EXPECT_EQ("previous", bad.entry.site.view());
  EXPECT_FALSE(bad.entry.siteSet);
  EXPECT_EQ(1.5, bad.entry.time);
  // The separators stay blanked after a failure too, which is why HttpLines::reportBadLine
  // restores them before it prints the line.
  EXPECT_EQ("10.0.0.7 - anna [05 nov 2002 20:07:04 +0100] \"GET http://srv/ HTTP/1.0\" 200 5\n",
            bad.after);
}

}  // namespace
}  // namespace ornix
