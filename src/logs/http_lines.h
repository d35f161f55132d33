// HttpLines: the HTTP reader's line handler for the reader skeleton
// (logs/log_scan.h): the period test, the run's HTTP totals, the filters and
// the counting of a line through newrec. It reads no file; the scan that
// runs it (logs/http_scan.h, logs/http_chunks.h) owns the reading.
#ifndef ORNIX_LOGS_HTTP_LINES_H_
#define ORNIX_LOGS_HTTP_LINES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error_log.h"
#include "logs/log_chunks.h"
#include "settings/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// The HTTP totals of a scan while they are exact whole sums.
struct WholeSums {
  int64_t received = 0;
  int64_t sent = 0;
};

class HttpLines {
 public:
  // A handler counting into `store`, the totals into `totals` (which finish()
  // completes), bad lines reported to `errors`. All must outlive it.
  HttpLines(const ScanSettings& settings, StatsStore& store, RunTotals& totals, ErrorLog& errors);
  HttpLines(const HttpLines&) = delete;
  HttpLines& operator=(const HttpLines&) = delete;

  void opened() {}

  // One line (entry.line, just read): false for bad data (a timestamp that
  // does not convert, or a failure while counting it).
  bool line(LogEntry& entry);

  // Out of line: bad lines are rare, and the loop stays small without this.
  // Writes "bad data in %s:%s\n" with `name` and the line as the log has it
  // (the separators the parser blanked put back), as a C string: it ends at
  // a NUL byte.
  [[gnu::noinline]] static void reportBadLine(const std::string& name, const LogEntry& entry,
                                              ErrorLog& errors);

  // Part `chunk` of a scan on several threads: an amount in the period
  // whose sums would depend on the order of the lines (not whole, or
  // negative) limits `limit` to the chunks before max(chunk, 1); chunk 0 is
  // counted into the run's own store, and goes on. Null: no limit to keep.
  void setMergeLimit(MergeLimit* limit, int chunk) {
    limit_ = limit;
    chunk_ = chunk;
  }

  // The totals so far, as exact sums; true while they are (no amount that is
  // not whole, no sum beyond 64 bits).
  bool wholeSums(WholeSums& sums) const;
  // Adds the exact totals of lines counted elsewhere (a merged chunk) to
  // those so far, which must be exact. False, adding nothing, where a sum
  // would leave 64 bits.
  bool addWholeSums(const WholeSums& sums);

  // The totals summed as integers go into the run's 80-bit totals; call once
  // the log is read.
  void finish();

 private:
  void addToTotals(const LogEntry& entry);
  [[gnu::noinline]] void countRunSeries(const LogEntry& entry);
  [[gnu::noinline]] void limitMerges();

  const Period period_;
  const int32_t urlLevel_;
  const int currentYear_;
  const bool collectSites_;
  const std::string_view ipFilter_;
  const std::string_view loginFilter_;
  const bool filtersIp_;
  const bool filtersLogin_;
  StatsStore& store_;
  RunTotals& totals_;
  ErrorLog& errors_;
  // The run's HTTP totals, summed as the store sums a record (StoreLink):
  // exactly in 64 bits while every amount is whole and the sums stay in
  // range, from then on in 80 bits, which start from those exact sums.
  WholeSums whole_;
  bool sums80_ = false;
  MergeLimit* limit_ = nullptr;
  int chunk_ = 0;
  // The traffic series of the charts, when the store counts them: the
  // current line's bucket and received bytes (countRunSeries).
  const std::optional<BucketSize> series_;
  int64_t seriesBucket_ = 0;
  int64_t seriesBytes_ = 0;
};

}  // namespace ornix

#endif  // ORNIX_LOGS_HTTP_LINES_H_
