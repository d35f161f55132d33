// parsedial: the dial phase. It reads the dial log once, sums the durations
// of the connection-end lines of the period per connection name and for the
// run, and reports unreadable lines. The reading is the reader skeleton's
// (logs/log_scan.h); the line format is described in docs/log_formats.md;
// the records and their index belong to dial_stat.h.
#ifndef ORNIX_LOGS_DIAL_READER_H_
#define ORNIX_LOGS_DIAL_READER_H_

#include "base/error_log.h"
#include "logs/log_scan.h"
#include "logs/log_source.h"
#include "settings/run_settings.h"
#include "stats/dial_stat.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"

namespace ornix {

// Reads the dial log `log` (not yet opened; between the positions found by
// getposlog with fast positioning) line by line into `entry`, whose
// lineNumber starts at 0 even when the log does not open. Each
// connection-end line stamped within settings.period is counted through
// newdial in `dialConnections` and added to totals.dialHours/Minutes/Seconds,
// which are reset when the log opened; totals.bytesScanned gains the bytes
// between the positions. A log that cannot be opened writes "%s open
// error!\n"; a bad line writes "bad data in line %ld in %s\n" (the log's
// name); each counts in totals.errorCount. Ends, whether the log opened or
// not, with the dial totals carried (carryDialTime) and dialConnections
// sorted by name, byte-wise. entry.line is left empty.
LogRead parsedial(LogSource& log, const ScanSettings& settings, LogEntry& entry,
                  DialConnections& dialConnections, RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_DIAL_READER_H_
