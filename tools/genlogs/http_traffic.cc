/*
 * Draws the stream of requests from a single Random, so the seed and the options fix the sequence,
 * and adding or moving a draw changes what follows. In bursty mode next() picks one of several
 * visits under way and advances it: first the objects of its page, then its next page, then a new
 * visit. Uniform mode uses a throwaway visit instead. The request functions choose kind and
 * status, and the size ends in setBytes(), which stores it in quarter bytes.
 */
#include "genlogs/http_traffic.h"

#include <algorithm>

namespace ornix::genlogs {
namespace {

// How many of the most popular sites serve objects to pages of other sites
// (content networks, advertising, fonts).
constexpr uint32_t kSharedHosts = 16;

constexpr uint64_t kKiB = 1024;
constexpr uint64_t kMiB = 1024 * kKiB;
constexpr uint64_t kGiB = 1024 * kMiB;

}  // namespace

// `high` must not be below `low`, or the unsigned difference wraps. A draw of 16000 with low 200
// and a shift of 3 gives 200 + 2000 = 2200.
uint64_t skewedBytes(Random& random, uint64_t low, uint64_t high) {
  return low + (random.below64(high - low) >> random.below(6));
}

HttpTraffic::HttpTraffic(const HttpTrafficOptions& options)
    : options_(options),
      random_(options.seed, 1),
      clientLaw_(std::max<uint32_t>(options.clients, 1)),
      siteLaw_(std::max<uint32_t>(options.sites, 1)),
      visits_(std::max<uint32_t>(options.browsing, 1)) {
  // Takes back the sizes raised to at least 1, so that the plain draws below use the same ranges
  // as the laws.
  options_.clients = clientLaw_.size();
  options_.sites = siteLaw_.size();
  // Only the client is set here; the site follows in startVisit(), since a new visit has no pages
  // left.
  for (Visit& v : visits_) v.client = clientLaw_.draw(random_);
}

void HttpTraffic::next(HttpRequest& r) {
  if (options_.uniform) {
    Visit v;
    v.client = random_.below(options_.clients);
    v.site = random_.below(options_.sites);
    if (random_.oneIn(4)) {
      pageRequest(v, r);
    } else {
      objectRequest(v, r);
    }
    return;
  }
  // The same client usually goes on fetching; now and then another one's
  // request comes in between.
  if (random_.oneIn(4)) current_ = random_.below(static_cast<uint32_t>(visits_.size()));
  Visit& v = visits_[current_];
  if (v.objectsLeft > 0) {
    --v.objectsLeft;
    objectRequest(v, r);
    return;
  }
  // startVisit() sets at least one page, so the decrement that follows cannot wrap.
  if (v.pagesLeft == 0) startVisit(v);
  --v.pagesLeft;
  v.objectsLeft = random_.below(16);
  pageRequest(v, r);
}

void HttpTraffic::startVisit(Visit& v) {
  // Mostly someone else starts browsing; sometimes the same client moves on.
  if (!random_.oneIn(3)) v.client = clientLaw_.draw(random_);
  v.site = siteLaw_.draw(random_);
  v.pagesLeft = 1 + random_.below(8);
}

void HttpTraffic::pageRequest(const Visit& v, HttpRequest& r) {
  r.client = v.client;
  r.site = v.site;
  r.pick = static_cast<uint32_t>(random_.next() >> 32);
  r.http10 = random_.oneIn(20);
  r.dash = false;
  r.status = 200;
  // Out of 1000 page requests about 30 are forms, 30 tunnels, 1 a download, 9 HEAD, 80 searches
  // and 850 pages.
  const uint32_t kind = random_.below(1000);
  if (kind < 30) {
    r.resource = Resource::kForm;
    r.status = random_.oneIn(3) ? 302 : 200;
    setBytes(r, random_.oneIn(40) ? skewedBytes(random_, 100 * kKiB, 20 * kMiB)
                                  : skewedBytes(random_, 200, 20 * kKiB));
  } else if (kind < 60) {
    r.resource = Resource::kTunnel;
    setBytes(r, skewedBytes(random_, 2 * kKiB, 5 * kMiB));
  } else if (kind < 61) {
    // Large downloads: whole numbers beyond 32 bits now and then.
    r.resource = Resource::kDownload;
    setBytes(r, skewedBytes(random_, 20 * kMiB, 5 * kGiB));
  } else if (kind < 70) {
    r.resource = Resource::kHead;
    setBytes(r, 0);
  } else {
    r.resource = kind < 150 ? Resource::kSearch : Resource::kPage;
    answer(r, 4, 2, 2 * kKiB, 150 * kKiB);
  }
}

void HttpTraffic::objectRequest(const Visit& v, HttpRequest& r) {
  r.client = v.client;
  // One object in five comes from a shared host; the minimum keeps the rank valid when there are
  // fewer than 16 sites.
  r.site = !options_.uniform && random_.oneIn(5)
               ? random_.below(std::min(kSharedHosts, options_.sites))
               : v.site;
  r.pick = static_cast<uint32_t>(random_.next() >> 32);
  r.http10 = false;
  r.dash = false;
  r.status = 200;
  const uint32_t kind = random_.below(100);
  r.resource = kind < 70 ? Resource::kImage : kind < 82 ? Resource::kStyle : Resource::kScript;
  answer(r, 18, 0, 100, r.resource == Resource::kImage ? 200 * kKiB : 100 * kKiB);
}

void HttpTraffic::answer(HttpRequest& r, uint32_t cachedPercent, uint32_t movedPercent,
                         uint64_t low, uint64_t high) {
  // For a page with 4 and 2 percent, outcomes 0 to 3 give 304, 4 and 5 give 404, 6 and 7 give 302,
  // and the other 92 carry a body.
  const uint32_t outcome = random_.below(100);
  if (outcome < cachedPercent) {
    r.status = 304;
    // Set before setBytes(), which adds no fraction to a dash line.
    r.dash = true;
    setBytes(r, 0);
  } else if (outcome < cachedPercent + 2) {
    r.status = 404;
    setBytes(r, skewedBytes(random_, 200, 1500));
  } else if (outcome < cachedPercent + 2 + movedPercent) {
    r.status = 302;
    setBytes(r, 0);
  } else {
    setBytes(r, skewedBytes(random_, low, high));
  }
}

void HttpTraffic::setBytes(HttpRequest& r, uint64_t bytes) {
  // 100 bytes become 400 quarters; a fraction makes that 401 to 403, that is 100.25 to 100.75.
  r.quarters = bytes * 4;
  if (options_.fractions && !r.dash && random_.oneIn(16)) r.quarters += 1 + random_.below(3);
}

}  // namespace ornix::genlogs
