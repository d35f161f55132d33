// The HTTP phase: the scan of the proxy's HTTP log from a start to an end
// position (the whole file, or the period found by fast positioning), its
// run totals and the accounting of each line in the statistics store. The
// line format is httpline's; the counting is the store's.
#ifndef ORNIX_LOGS_HTTP_SCAN_H_
#define ORNIX_LOGS_HTTP_SCAN_H_

#include <cstdint>

#include "base/error_log.h"
#include "logs/http_line.h"
#include "logs/line_reader.h"
#include "settings/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// The next line of the open HTTP log: sets the ten amounts of `entry` to 0
// (texts, timestamp parts and time stay), reads one piece into entry.line,
// counts it in entry.lineNumber and parses it with httpline, whose verdict
// goes to `result`. Returns false, with nothing read or counted, when no
// piece could be read (the end of the file or a failed read).
bool getrectavrin(LineReader& reader, LogEntry& entry, int32_t urlLevel, int currentYear,
                  HttpLineResult& result);

// Reads the HTTP log at `path`, from 0 to its size or, with `fast`, between
// the positions getposhttp finds for `begin` and `end`. Lines in the period add
// to totalReceived and totalSent; those that also pass the `ip` and `login`
// filters (exact, "" and "*" pass all) are counted through newrec under the
// client address (computers), then the login (users), with sites when `url`
// is 1. A line without "[" is skipped; a line whose timestamp does not
// convert writes "bad data in %s:%s\n" (path, the line as it stands) and
// counts an error. A log that cannot be opened writes "%s open error!\n" and
// counts nothing. bytesScanned gains the scanned span (never negative).
// entry.line is left empty.
void scanHttpLog(const std::string& path, const ScanSettings& settings, LogEntry& entry,
                 StatsStore& store, RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_HTTP_SCAN_H_
