// scanHttpLog: the HTTP phase. (Being built: for now it reads nothing.)
#ifndef ORNIX_LOGS_HTTP_SCAN_H_
#define ORNIX_LOGS_HTTP_SCAN_H_

#include "run/error_log.h"
#include "run/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

void scanHttpLog(const RunSettings& settings, LogEntry& entry, StatsStore& store,
                 RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_HTTP_SCAN_H_
