// ScanContext: what one reader's scan of one log works with, handed as one
// piece from the reader skeleton (logs/log_scan.h) to the fast positioning
// (logs/positioning.h). It owns nothing; every part belongs to the caller.
#ifndef ORNIX_LOGS_SCAN_CONTEXT_H_
#define ORNIX_LOGS_SCAN_CONTEXT_H_

#include "base/error_log.h"
#include "logs/log_source.h"
#include "settings/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"

namespace ornix {

struct ScanContext {
  LogSource& log;                // the log, its name() for the messages
  const ScanSettings& settings;  // period, scan mode, currentYear, urlLevel
  LogEntry& entry;               // the run's one entry: lines and probes go here
  RunTotals& totals;             // bytesScanned, errorCount and the reader's totals
  ErrorLog& errors;              // where bad lines and probes are written
};

}  // namespace ornix

#endif  // ORNIX_LOGS_SCAN_CONTEXT_H_
