// writeDialLog: the dial-up log of a run, in the line format the program's
// dial reader takes (docs/log_formats.md): connections of the office line
// spread over the span in time order, each dialled, connected and ended
// with its connection time; now and then a busy line and the backup
// provider, or the mobile link.
//   [14/Dec/2026:07:58:02] ISP-Main dialing 555-0100
//   [14/Dec/2026:07:58:31] ISP-Main connected at 64000 bps
//   [14/Dec/2026:12:40:55] ISP-Main disconnected, connection time 4:42:24
#ifndef ORNIX_GENLOGS_DIAL_LOG_H_
#define ORNIX_GENLOGS_DIAL_LOG_H_

#include <cstdint>

#include "genlogs/calendar.h"
#include "genlogs/text_out.h"

namespace ornix::genlogs {

struct DialLogOptions {
  uint64_t seed = 1;
  uint32_t lines = 200;  // the log has exactly this many lines
};

// What the log holds, as the program should count it over the whole span.
struct DialLogSummary {
  uint32_t lines = 0;
  uint32_t connections = 0;       // lines with a connection time
  uint64_t connectedSeconds = 0;  // the sum of the connection times
};

DialLogSummary writeDialLog(const DialLogOptions& options, const TimeSpan& span, TextOut& out);

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_DIAL_LOG_H_
