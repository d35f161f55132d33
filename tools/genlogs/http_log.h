// writeHttpLog: the HTTP proxy log of a run, in the line format the
// program's HTTP reader takes (docs/log_formats.md), in time order over the
// span, from the requests of HttpTraffic:
//   10.0.0.7 - anna.p [14/Dec/2026:08:01:12 +0100] "GET http://a.example/ HTTP/1.1" 200 48213
// Lines are formatted straight into the output's buffer: nothing is
// allocated and nothing is printed with a format per line.
#ifndef ORNIX_GENLOGS_HTTP_LOG_H_
#define ORNIX_GENLOGS_HTTP_LOG_H_

#include <cstdint>

#include "genlogs/calendar.h"
#include "genlogs/http_traffic.h"
#include "genlogs/names.h"
#include "genlogs/text_out.h"

namespace ornix::genlogs {

struct HttpLogOptions {
  HttpTrafficOptions traffic;  // its clients and sites must not exceed those of the Names
  // The size of the log: it ends with the last line that keeps it within.
  uint64_t bytes = uint64_t{100} << 20;
};

// What the log holds, as the program should count it over the whole span.
struct HttpLogSummary {
  uint64_t lines = 0;
  uint64_t bytes = 0;
  uint64_t receivedQuarters = 0;  // the byte counts of every line but POST, in quarter bytes
  uint64_t sentQuarters = 0;      // the byte counts of the POST lines
  uint32_t clients = 0;           // distinct client addresses
  uint32_t logins = 0;            // distinct logins, the dash not counted
  uint32_t sites = 0;             // distinct hosts
};

// Writes the log to `out`: its time runs from span.first() to at most
// span.last() and never goes back. `names` outlives the call.
HttpLogSummary writeHttpLog(const HttpLogOptions& options, const Names& names, const TimeSpan& span,
                            TextOut& out);

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_HTTP_LOG_H_
