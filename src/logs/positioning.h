// Fast positioning: bisection over byte offsets for the first line at or
// after a moment, in a log whose lines are in time order. Owns the search;
// each operation opens the file itself and leaves the caller's reader alone.
#ifndef ORNIX_LOGS_POSITIONING_H_
#define ORNIX_LOGS_POSITIONING_H_

#include <cstdint>
#include <string>

#include "run/error_log.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"

namespace ornix {

// The start of the line that contains byte `offset` of the open file (the
// next line's start when `offset` sits on a line break).
class LineReader;
int64_t findLineStart(LineReader& reader, int64_t offset);

// HTTP log: the start of a line close to the first line stamped at or after
// `target`. Probe lines are parsed as HTTP lines into `entry`; a probe that
// does not convert writes "bad data in line %d in %s\n" and counts an error.
int64_t getposhttp(const std::string& path, double target, int currentYear, int32_t urlLevel,
                   LogEntry& entry, RunTotals& totals, ErrorLog& errors);

// Dial and mail logs: the same search with the timestamp at offset 0 of a
// probe line and its own stop rule; returns the file size when a probe
// reaches the end of the file.
int64_t getposlog(const std::string& path, double target, int currentYear, LogEntry& entry,
                  RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_POSITIONING_H_
