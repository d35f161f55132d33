/*
 * Turns the requests drawn by HttpTraffic into proxy log lines and tallies them while writing. A
 * line is first composed in the space that out.room() hands out and becomes output only through
 * out.advance(), so the line that would pass the size limit reaches neither the output nor the
 * summary. The time of a line follows from the share of the bytes already written, not from the
 * request itself.
 */
#include "genlogs/http_log.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace ornix::genlogs {
namespace {

// Longer than any line written here: a host, a path of a few words, numbers.
constexpr size_t kMaxLine = 512;

// The zone after the seconds; the readers do not read it.
constexpr std::string_view kZone = " +0100] \"";

constexpr std::array<std::string_view, 16> kSections = {
    "news", "world", "sport", "docs",    "catalog", "forum", "wiki",  "blog",
    "shop", "help",  "media", "support", "about",   "jobs",  "press", "events"};

constexpr std::array<std::string_view, 32> kWords = {
    "today",  "index",  "article", "list",   "view",   "item",  "detail", "archive",
    "report", "home",   "results", "review", "photo",  "map",   "price",  "offer",
    "guide",  "manual", "update",  "banner", "logo",   "icon",  "thumb",  "hero",
    "menu",   "footer", "gallery", "player", "widget", "chart", "slide",  "avatar"};

constexpr std::array<std::string_view, 4> kImageTypes = {".png", ".jpg", ".gif", ".webp"};
constexpr std::array<std::string_view, 4> kDownloadTypes = {".iso", ".zip", ".exe", ".tar.gz"};
constexpr std::array<std::string_view, 4> kForms = {"submit", "login", "upload", "comment"};

// Derives the path from r.pick alone, so equal picks give equal paths for one kind of resource.
// The low 4 bits choose the section, the next 5 the word, the bits from 9 up the number and those
// from 20 up the ending or second word. For a page, pick 0x100021 gives section 1, word 2 and
// number 2048 % 500 = 48: "/world/article48.html".
char* writePath(char* p, const HttpRequest& r) {
  const uint32_t a = r.pick;
  const std::string_view section = kSections[a % kSections.size()];
  const std::string_view word = kWords[(a >> 4) % kWords.size()];
  const uint32_t number = (a >> 9) % 500;
  switch (r.resource) {
    case Resource::kPage:
    case Resource::kHead:
      // One value in eight of these bits gives the bare root of the site.
      if ((a >> 20) % 8 == 0) return writeText(p, "/");
      p = writeText(writeText(writeText(p, "/"), section), "/");
      return writeText(writeDecimal(writeText(p, word), number), ".html");
    case Resource::kSearch:
      p = writeText(writeText(p, "/search?q="), word);
      p = writeText(writeText(p, "+"), kWords[(a >> 20) % kWords.size()]);
      return writeDecimal(writeText(p, "&page="), 1 + number % 5);
    case Resource::kImage:
      p = writeDecimal(writeText(writeText(p, "/img/"), word), number);
      return writeText(p, kImageTypes[(a >> 20) % kImageTypes.size()]);
    case Resource::kStyle:
      return writeText(writeText(writeText(p, "/css/"), section), ".css");
    case Resource::kScript:
      return writeText(writeDecimal(writeText(writeText(p, "/js/"), word), number % 20), ".js");
    case Resource::kDownload:
      p = writeDecimal(writeText(writeText(writeText(p, "/pub/"), word), "-"), number);
      return writeText(p, kDownloadTypes[(a >> 20) % kDownloadTypes.size()]);
    case Resource::kForm:
      p = writeText(writeText(writeText(p, "/"), section), "/");
      return writeText(p, kForms[(a >> 20) % kForms.size()]);
    // A tunnel has no path; writeHttpLog writes its host and port without calling this function.
    case Resource::kTunnel:
      break;
  }
  return p;
}

// Marks `i` seen; counts it the first time.
void see(std::vector<uint8_t>& seen, uint32_t i, uint32_t& count) {
  // The flag is 0 or 1, so the exclusive or adds 1 at the first sight and 0 afterwards.
  count += seen[i] ^ 1;
  seen[i] = 1;
}

}  // namespace

HttpLogSummary writeHttpLog(const HttpLogOptions& options, const Names& names, const TimeSpan& span,
                            TextOut& out) {
  HttpLogSummary summary;
  HttpTrafficOptions traffic = options.traffic;
  // The ranks drawn index both the names and the seen vectors below, so they must not run past the
  // names there are.
  traffic.clients = std::min(traffic.clients, names.clients());
  traffic.sites = std::min(traffic.sites, names.sites());
  HttpTraffic requests(traffic);
  HttpRequest r;
  std::vector<uint8_t> seenClients(names.clients());
  std::vector<uint8_t> seenLogins(names.logins());
  std::vector<uint8_t> seenSites(names.sites());
  const std::string_view eol = out.eol();

  // The stamp changes at most once a second, while many lines share one:
  // it is formatted again only when the second moves on.
  char stamp[kStampLength];
  int64_t stampSecond = -1;
  size_t hour = 0;
  // At least 1, so that a size of 0 does not divide by zero; the first line then already exceeds
  // the limit and the log stays empty.
  const double total = static_cast<double>(std::max<uint64_t>(options.bytes, 1));

  while (true) {
    requests.next(r);
    // The share stays at or below 1 because summary.bytes never passes options.bytes. With half of
    // the bytes written, the line falls at 0.5 of the span.
    const int64_t second = span.at(static_cast<double>(summary.bytes) / total, hour);
    if (second != stampSecond) {
      formatStamp(second, stamp);
      stampSecond = second;
    }
    char* const start = out.room(kMaxLine);
    char* p = writeText(start, names.address(r.client));
    p = writeText(writeText(p, " - "), names.loginColumn(r.client));
    *p++ = ' ';
    p = writeText(writeText(p, std::string_view(stamp, kStampLength)), kZone);
    const std::string_view host = names.host(r.site);
    const bool post = r.resource == Resource::kForm;
    if (r.resource == Resource::kTunnel) {
      p = writeText(writeText(writeText(p, "CONNECT "), host), ":443");
    } else {
      p = writeText(p, post                            ? "POST http://"
                       : r.resource == Resource::kHead ? "HEAD http://"
                                                       : "GET http://");
      p = writePath(writeText(p, host), r);
    }
    p = writeText(p, r.http10 ? " HTTP/1.0\" " : " HTTP/1.1\" ");
    p = writeDecimal(p, r.status);
    *p++ = ' ';
    // A dash line still adds its quarters to a sum below; HttpTraffic sets them to 0 together with
    // the dash, so the total matches the text.
    p = r.dash ? writeText(p, "-") : writeQuarters(p, r.quarters);
    p = writeText(p, eol);

    const uint64_t length = static_cast<uint64_t>(p - start);
    // The length includes the line end. With 1000 bytes allowed and 950 written, a line of 60 ends
    // the log at 950; no shorter line is tried after it.
    if (summary.bytes + length > options.bytes) break;
    out.advance(p);
    summary.bytes += length;
    ++summary.lines;
    (post ? summary.sentQuarters : summary.receivedQuarters) += r.quarters;
    see(seenClients, r.client, summary.clients);
    see(seenSites, r.site, summary.sites);
    // A negative index means no login: such a client counts among the clients but must not index
    // seenLogins.
    if (names.loginOf(r.client) >= 0) {
      see(seenLogins, static_cast<uint32_t>(names.loginOf(r.client)), summary.logins);
    }
  }
  return summary;
}

}  // namespace ornix::genlogs
