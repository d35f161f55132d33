/*
 * Brackets the line loop of scanLog: beginScan opens the log and settles which bytes to read, and
 * endScan asks the log afterwards how its reads went. A log can therefore yield lines and still
 * count as an error.
 */
#include "logs/log_scan.h"

#include <algorithm>
#include <string>

namespace ornix {

std::optional<PeriodSpan> beginScan(const ScanContext& scan, const ScanRules& rules,
                                    LogRead& read) {
  if (rules.lineNumberReset == LineNumberReset::kBeforeOpening) scan.entry.lineNumber = 0;
  read.opened = scan.log.open();
  if (!read.opened) {
    scan.errors.printf("%s open error!\n", scan.log.name().c_str());
    ++scan.totals.errorCount;
    return std::nullopt;
  }
  if (!scan.log.seekable()) {
    read.readWhole = scan.settings.scanMode == ScanMode::kFast;
    if (rules.lineNumberReset == LineNumberReset::kAfterPositioning) scan.entry.lineNumber = 0;
    // With no size to stop at, the loop runs until the reader has no more lines.
    return PeriodSpan{0, INT64_MAX};
  }
  // A size of -1 (not to be had) becomes the empty span 0 to 0, so a full scan reads no line.
  PeriodSpan span{0, std::max<int64_t>(0, scan.log.size())};
  if (scan.settings.scanMode == ScanMode::kFast) span = findPeriodSpan(scan, rules.stamps);
  scan.totals.bytesScanned += static_cast<double>(std::max<int64_t>(0, span.end - span.start));
  if (rules.lineNumberReset == LineNumberReset::kAfterPositioning) scan.entry.lineNumber = 0;
  return span;
}

void endScan(const ScanContext& scan, LogRead& read) {
  // FileLog keeps the first error since open(), so a read that failed before the line loop is
  // reported here too.
  const std::string failure = scan.log.readFailure();
  if (!failure.empty()) {
    scan.errors.printf("%s read error: %s\n", scan.log.name().c_str(), failure.c_str());
    ++scan.totals.errorCount;
    read.readFailed = true;
  }
  // Compressed bytes cut by a failed read are damaged by it: one error.
  const std::string damage = scan.log.damage();
  if (damage.empty() || read.readFailed) return;
  scan.errors.printf("%s damaged: %s\n", scan.log.name().c_str(), damage.c_str());
  ++scan.totals.errorCount;
  read.damaged = true;
}

}  // namespace ornix
