// parsedial: the dial phase. It reads the dial log once, sums the durations
// of the connection-end lines of the period per connection name and for the
// run, and reports unreadable lines. The line format is described in
// docs/log_formats.md; the records and their index belong to dial_stat.h.
#ifndef ORNIX_LOGS_DIAL_READER_H_
#define ORNIX_LOGS_DIAL_READER_H_

#include "base/error_log.h"
#include "settings/run_settings.h"
#include "stats/dial_stat.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"

namespace ornix {

// Reads the dial log at `path` (from the start positions found by getposlog
// with fast positioning) line by line into `entry`. Each connection-end line
// stamped within settings.period is counted through newdial in
// `dialConnections` and added to totals.dialHours/Minutes/Seconds, which are
// reset first and carried at the end; totals.bytesScanned gains the bytes
// between the positions. A log that cannot be opened writes "%s open
// error!\n"; a bad line writes "bad data in line %ld in %s\n"; each counts in
// totals.errorCount. Ends with dialConnections sorted by name, byte-wise.
void parsedial(const std::string& path, const ScanSettings& settings, LogEntry& entry,
               DialConnections& dialConnections, RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_DIAL_READER_H_
