/*
 * Checks the HTTP log by generating it into a string and taking it apart again with a parser of
 * its own, so that a mistake in the writer is not repeated in the check. generate() runs the
 * writer, readFields() and quartersOf() read the lines, and the first test compares its own count
 * of them with the summary. The other tests check that the seed decides the text and that the
 * lowest ranks take a large share of bursty traffic.
 */
#include "genlogs/http_log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "genlogs/log_test_util.h"

namespace ornix::genlogs {
namespace {

constexpr uint32_t kClients = 300;
constexpr uint32_t kLogins = 80;
constexpr uint32_t kSites = 2000;
constexpr int64_t kMonday = 20801;  // 14 December 2026

// The crlf flag goes to the TextOut, while uniform and fractions go into the traffic options; the
// test needs all of them to know what text to expect.
struct Variant {
  std::string_view name;
  bool uniform;
  bool crlf;
  bool fractions;
};
constexpr Variant kVariants[] = {
    {"bursty", false, false, false},
    {"uniform", true, false, false},
    {"bursty, CR-LF, fractions", false, true, true},
};

struct Generated {
  std::string text;
  HttpLogSummary summary;
};

// The default size is 300 << 10 = 307200 bytes; the popularity test asks for 2 << 20 to get more
// lines to count.
HttpLogOptions optionsOf(const Variant& v, uint64_t seed = 7, uint64_t bytes = 300 << 10) {
  HttpLogOptions o;
  o.traffic.seed = seed;
  o.traffic.clients = kClients;
  o.traffic.sites = kSites;
  o.traffic.uniform = v.uniform;
  o.traffic.fractions = v.fractions;
  o.bytes = bytes;
  return o;
}

Generated generate(const HttpLogOptions& o, bool crlf, const Names& names, const TimeSpan& span) {
  Generated g;
  TextOut out(&g.text, crlf);
  g.summary = writeHttpLog(o, names, span, out);
  // Flushed by hand because `out` is destroyed only after the return value has been made from `g`;
  // text still held back by then could miss it.
  out.flush();
  return g;
}

// A second reading of the proxy's layout, token by token:
//   ADDRESS - LOGIN [DD/Mon/YYYY:HH:MM:SS +0100] "METHOD URL HTTP/1.x" STATUS BYTES
struct Fields {
  std::string_view address, login, method, url, bytes;
  int64_t time = -1;
};

bool readFields(std::string_view line, Fields& f) {
  std::vector<std::string_view> t;
  // Cuts at single blanks, so a doubled blank yields an empty token and upsets the count below. At
  // the last token `blank` is npos, and npos - start is still large enough for substr to take the
  // rest.
  for (size_t start = 0;;) {
    const size_t blank = line.find(' ', start);
    t.push_back(line.substr(start, blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  // The ten tokens are address, dash, login, stamp, zone, method, URL, protocol, status and byte
  // count.
  if (t.size() != 10 || t[1] != "-" || t[4] != "+0100]" || t[6].empty() ||
      (t[7] != "HTTP/1.1\"" && t[7] != "HTTP/1.0\"") || t[8].size() != 3) {
    return false;
  }
  f.address = t[0];
  f.login = t[2];
  f.time = testing::stampSeconds(t[3]);
  // The method keeps its opening quote, which is why the test compares it with "\"GET" and the
  // like.
  f.method = t[5];
  f.url = t[6];
  f.bytes = t[9];
  // The stamp token includes its opening bracket, and the zone is a token of its own, so the
  // length must match exactly.
  return f.time >= 0 && t[3].size() == kStampLength;
}

// The byte count in quarter bytes: digits, and with fractions ".25", ".5" or
// ".75"; -1 for anything else.
int64_t quartersOf(std::string_view bytes, bool fractions) {
  // Without a point, `whole` is the entire text. With fractions on, "12.75" gives 12 * 4 + 3 = 51;
  // with them off, a point makes the result -1.
  const size_t point = bytes.find('.');
  const std::string_view whole = bytes.substr(0, point);
  if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos) return -1;
  int64_t q = std::stoll(std::string(whole)) * 4;
  if (point == std::string_view::npos) return q;
  const std::string_view fraction = bytes.substr(point);
  if (!fractions) return -1;
  if (fraction == ".25") return q + 1;
  if (fraction == ".5") return q + 2;
  if (fraction == ".75") return q + 3;
  return -1;
}

TEST(HttpLogTest, EveryLineReadsWellInTimeOrderAndAddsUpToTheSummary) {
  const Names names(kClients, kLogins, kSites);
  const TimeSpan span(kMonday, 7);
  // These sets hold views into `names`, which therefore has to outlive them.
  std::set<std::string_view> addresses, hosts;
  for (uint32_t c = 0; c < names.clients(); ++c) addresses.insert(names.address(c));
  for (uint32_t s = 0; s < names.sites(); ++s) hosts.insert(names.host(s));

  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    const HttpLogOptions options = optionsOf(v);
    const Generated g = generate(options, v.crlf, names, span);
    EXPECT_EQ(g.text.size(), g.summary.bytes);
    EXPECT_GE(options.bytes, g.summary.bytes);
    // The log stops at the first line that does not fit, so the shortfall is smaller than that
    // line: if it had 120 bytes, at most 119 are left over.
    EXPECT_LT(options.bytes - 300, g.summary.bytes);  // within a line of the size asked for

    bool tidy = false;
    const std::vector<std::string_view> lines =
        testing::splitLines(g.text, v.crlf ? "\r\n" : "\n", tidy);
    EXPECT_TRUE(tidy);
    ASSERT_EQ(g.summary.lines, lines.size());
    int64_t previous = span.first();
    uint64_t received = 0, sent = 0, sameClient = 0, posts = 0, dashBytes = 0, dashLogins = 0,
             fractions = 0;
    std::set<std::string_view> clients, logins, sites;
    std::string_view lastAddress;
    for (std::string_view line : lines) {
      SCOPED_TRACE(line);
      Fields f;
      ASSERT_TRUE(readFields(line, f));
      ASSERT_LE(previous, f.time);
      ASSERT_LE(f.time, span.last());
      previous = f.time;
      ASSERT_TRUE(addresses.count(f.address));
      clients.insert(f.address);
      if (f.login == "-") {
        ++dashLogins;
      } else {
        logins.insert(f.login);
      }
      // lastAddress starts empty, so the first line does not count as a repeat.
      sameClient += f.address == lastAddress;
      lastAddress = f.address;
      // The reader takes the first "GET" of a line, so nothing before the
      // method may hold one; the host is the site it files.
      std::string_view host = f.url;
      if (f.method == "\"CONNECT") {
        ASSERT_TRUE(host.ends_with(":443"));
        host.remove_suffix(4);
        ASSERT_EQ(std::string_view::npos, line.find("GET"));
      } else {
        ASSERT_TRUE(f.method == "\"GET" || f.method == "\"POST" || f.method == "\"HEAD");
        ASSERT_TRUE(host.starts_with("http://"));
        host = host.substr(7, host.find('/', 7) - 7);
        // The added 1 steps over the quote to the G, so the first "GET" of the line must be the
        // method's own; for POST and HEAD there must be none.
        ASSERT_EQ(f.method == "\"GET" ? line.find("\"GET") + 1 : std::string_view::npos,
                  line.find("GET"));
      }
      ASSERT_TRUE(hosts.count(host));
      sites.insert(host);
      const bool post = f.method == "\"POST";
      // Searching from the front and from the back gives the same place only when the text occurs
      // once.
      ASSERT_EQ(post ? line.find("\"POST") : std::string_view::npos, line.rfind("\"POST"));
      posts += post;
      // Stays 0 for a dash, which so adds nothing to either sum.
      int64_t q = 0;
      if (f.bytes == "-") {
        ++dashBytes;
      } else {
        q = quartersOf(f.bytes, v.fractions);
        ASSERT_LE(0, q);
        fractions += q % 4 != 0;
      }
      (post ? sent : received) += static_cast<uint64_t>(q);
    }
    EXPECT_EQ(g.summary.receivedQuarters, received);
    EXPECT_EQ(g.summary.sentQuarters, sent);
    EXPECT_EQ(g.summary.clients, clients.size());
    EXPECT_EQ(g.summary.logins, logins.size());
    EXPECT_EQ(g.summary.sites, sites.size());
    EXPECT_GE(kClients, clients.size());
    EXPECT_GE(kLogins, logins.size());
    EXPECT_GE(kSites, sites.size());
    // The span is used to its end: the last line falls on the last day.
    EXPECT_EQ(span.last() / kSecondsPerDay, previous / kSecondsPerDay);
    // Odd but valid lines are there.
    EXPECT_LT(0u, posts);
    EXPECT_LT(0u, dashBytes);
    EXPECT_LT(0u, dashLogins);
    // Holds both ways: fractions must appear when asked for and must be absent otherwise.
    EXPECT_EQ(v.fractions, fractions > 0);
    // Bursty traffic comes in runs of one client; uniform traffic does not.
    const double runs = static_cast<double>(sameClient) / static_cast<double>(lines.size());
    if (v.uniform) {
      // With 300 clients drawn evenly, neighbouring lines share a client about once in 300, or
      // 0.0033, far below the bound.
      EXPECT_GT(0.05, runs);
      EXPECT_LT(kClients * 0.9, clients.size());  // nearly every client shows up
    } else {
      // The traffic stays with its current visit in at least three of four requests, and a visit
      // changes its client only when it starts anew, so well over half of the lines repeat the
      // address before them.
      EXPECT_LT(0.5, runs);
    }
  }
}

// Names and span are shared by all the runs, so within a variant only the seed differs between the
// texts compared.
TEST(HttpLogTest, TheSeedFixesTheLog) {
  const Names names(kClients, kLogins, kSites);
  const TimeSpan span(kMonday, 7);
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    const std::string first = generate(optionsOf(v, 7), v.crlf, names, span).text;
    EXPECT_EQ(first, generate(optionsOf(v, 7), v.crlf, names, span).text);
    EXPECT_NE(first, generate(optionsOf(v, 8), v.crlf, names, span).text);
  }
}

TEST(HttpLogTest, PopularSitesAndClientsTakeMostOfTheTraffic) {
  const Names names(kClients, kLogins, kSites);
  const TimeSpan span(kMonday, 7);
  // The first variant is the bursty one; uniform traffic would show no preference for low ranks.
  const Generated g = generate(optionsOf(kVariants[0], 7, 2 << 20), false, names, span);
  bool tidy = false;
  uint64_t topSite = 0, topClients = 0, lines = 0;
  const std::string_view first = names.host(0);
  for (std::string_view line : testing::splitLines(g.text, "\n", tidy)) {
    Fields f;
    ASSERT_TRUE(readFields(line, f)) << line;
    ++lines;
    topSite += f.url.find(first) != std::string_view::npos;
    for (uint32_t c = 0; c < 10; ++c) topClients += f.address == names.address(c);
  }
  // With a 1/rank law the first site of 2000 gets about an eighth of the
  // visits, and the first ten clients of 300 about half of the requests.
  EXPECT_LT(lines / 20, topSite);
  // A twentieth and a quarter lie well below the estimated eighth and half, which leaves room for
  // chance.
  EXPECT_LT(lines / 4, topClients);
}

}  // namespace
}  // namespace ornix::genlogs
