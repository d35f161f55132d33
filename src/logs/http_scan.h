// The HTTP phase: the scan of the proxy's HTTP log from a start to an end
// position (the whole file, or the period found by fast positioning), its
// run totals and the accounting of each line in the statistics store. The
// reading is the reader skeleton's (logs/log_scan.h), the line format
// httpline's, the counting the store's.
#ifndef ORNIX_LOGS_HTTP_SCAN_H_
#define ORNIX_LOGS_HTTP_SCAN_H_

#include <cstdint>

#include "base/error_log.h"
#include "logs/http_line.h"
#include "logs/log_scan.h"
#include "logs/log_source.h"
#include "settings/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// The HTTP reader's share of reading a line, on the piece the skeleton has
// just read into entry.line and counted in entry.lineNumber: sets the ten
// amounts of `entry` to 0 (texts, timestamp parts and time stay) and parses
// the line with httpline, whose verdict it returns.
HttpLineResult getrectavrin(LogEntry& entry, int32_t urlLevel, int currentYear,
                            SiteField siteField = SiteField::kRead);

// Reads the HTTP log `log` (not yet opened), from 0 to its size or, with
// `fast`, between the positions getposhttp finds for `begin` and `end`; on
// settings.threads threads (0: the available cores, one per 64 MiB of the
// span at most) where the log is seekable, with what one thread would
// count (logs/http_chunks.h).
// Lines in the period add to totalReceived and totalSent; those that also
// pass the `ip` and `login` filters (exact, "" and "*" pass all) are counted
// through newrec under the client address (computers), then the login
// (users), with sites when `url` is 1. A line without "[" is skipped; a line
// whose timestamp does not convert writes "bad data in %s:%s\n" (the log's
// name, the line as the log has it, up to a NUL byte) and counts an error. A
// log that cannot be opened writes "%s open error!\n" and counts an error.
// bytesScanned gains the scanned span (never negative). entry.line is left
// empty. Returns how the log was read (log_scan.h).
LogRead scanHttpLog(LogSource& log, const ScanSettings& settings, LogEntry& entry,
                    StatsStore& store, RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_HTTP_SCAN_H_
