// HttpTraffic: what the proxy sees, one request at a time, as numbers (who,
// which site, what kind, how many bytes); HttpLog turns them into text. By
// default the traffic is bursty as a real proxy's: a few clients browse at
// the same time, each loads a page and the objects it pulls from the same
// site in a row and stays on a site a while; sites and clients follow a
// 1/rank law of popularity. The uniform mode draws client and site anew for
// every request, the worst case for the program's look-ups.
#ifndef ORNIX_GENLOGS_HTTP_TRAFFIC_H_
#define ORNIX_GENLOGS_HTTP_TRAFFIC_H_

#include <cstdint>
#include <vector>

#include "genlogs/random.h"

namespace ornix::genlogs {

struct HttpTrafficOptions {
  uint64_t seed = 1;
  uint32_t clients = 2000;  // client ranks 0 .. clients-1
  uint32_t sites = 20000;   // site ranks 0 .. sites-1
  bool uniform = false;     // no locality: client and site drawn anew for every request
  uint32_t browsing = 8;    // bursty: clients fetching at the same time
  bool fractions = false;   // some byte counts with a fraction (.25, .5, .75)
};

enum class Resource : uint8_t {
  kPage,    // GET an HTML page
  kSearch,  // GET a search with a query string
  kImage,   // GET an object of a page
  kStyle,
  kScript,
  kDownload,  // GET a large file
  kForm,      // POST a form or an upload
  kTunnel,    // CONNECT host:443
  kHead,      // HEAD of a page
};

struct HttpRequest {
  uint32_t client = 0;
  uint32_t site = 0;
  Resource resource = Resource::kPage;
  uint32_t pick = 0;  // picks the words and numbers of the path
  uint16_t status = 200;
  bool http10 = false;    // HTTP/1.0 rather than HTTP/1.1
  bool dash = false;      // the byte count is written "-"
  uint64_t quarters = 0;  // the byte count in quarter bytes
};

class HttpTraffic {
 public:
  explicit HttpTraffic(const HttpTrafficOptions& options);
  // Fills `r` with the next request.
  void next(HttpRequest& r);

 private:
  struct Visit {
    uint32_t client = 0;
    uint32_t site = 0;
    uint32_t pagesLeft = 0;    // pages still to load on this site
    uint32_t objectsLeft = 0;  // objects of the current page still to fetch
  };
  void startVisit(Visit& v);
  void pageRequest(const Visit& v, HttpRequest& r);
  void objectRequest(const Visit& v, HttpRequest& r);
  // The answer to a GET: "not modified" (304, the byte count a dash) in
  // `cachedPercent` of the cases, "not found" (404, a short page) in 2, a
  // redirect (302, 0 bytes) in `movedPercent`, else low..high bytes.
  void answer(HttpRequest& r, uint32_t cachedPercent, uint32_t movedPercent, uint64_t low,
              uint64_t high);
  void setBytes(HttpRequest& r, uint64_t bytes);

  HttpTrafficOptions options_;
  Random random_;
  RankLaw clientLaw_;
  RankLaw siteLaw_;
  std::vector<Visit> visits_;
  uint32_t current_ = 0;  // the visit whose requests are coming in
};

// A byte count from `low` to below `high`, mostly near `low`: a uniform draw
// shifted right by 0..5 bits.
uint64_t skewedBytes(Random& random, uint64_t low, uint64_t high);

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_HTTP_TRAFFIC_H_
