/*
 * Takes the HTTP log through beginScan, the counting and endScan. One thread counts through a
 * single HttpLines, several through scanHttpChunks, and both ways are given the same store and
 * totals.
 */
#include "logs/http_scan.h"

#include "logs/http_chunks.h"
#include "logs/http_lines.h"
#include "logs/log_chunks.h"
#include "logs/log_scan.h"
#include "platform/cores.h"

namespace ornix {

namespace {

// The probes print the line number the reader before left.
constexpr ScanRules kHttpRules{StampLayout::kHttpLine, LineNumberReset::kAfterPositioning};

}  // namespace

HttpLineResult getrectavrin(LogEntry& entry, int32_t urlLevel, int currentYear,
                            SiteField siteField) {
  // httpline leaves an amount alone when its token is no number, so without this an entry used
  // again would keep the previous line's bytes and count them twice.
  entry.clearAmounts();
  return httpline(entry, urlLevel, currentYear, siteField);
}

LogRead scanHttpLog(LogSource& log, const ScanSettings& settings, LogEntry& entry,
                    StatsStore& store, RunTotals& totals, ErrorLog& errors) {
  const ScanContext scan{log, settings, entry, totals, errors};
  LogRead read;
  const std::optional<PeriodSpan> span = beginScan(scan, kHttpRules, read);
  if (!span) return read;
  // A stream is read once, in order.
  const int threads =
      log.seekable() ? scanThreads(settings.threads, span->end - span->start, availableCores()) : 1;
  if (threads > 1) {
    scanHttpChunks(scan, *span, threads, store);
  } else {
    HttpLines lines(settings, store, totals, errors);
    readSpan(scan, span->start, span->end, lines);
    // Moves the sums kept as integers into `totals`, which would lack them otherwise.
    lines.finish();
  }
  endScan(scan, read);
  return read;
}

}  // namespace ornix
