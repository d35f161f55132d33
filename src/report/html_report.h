// writeHtmlReport: the HTML report. (Being built: for now it writes nothing.)
#ifndef ORNIX_REPORT_HTML_REPORT_H_
#define ORNIX_REPORT_HTML_REPORT_H_

#include <cstdio>

#include "logs/dial_stat.h"
#include "run/run_settings.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// Returns false when a page could not be created (the message went to `err`).
bool writeHtmlReport(const RunSettings& settings, const StatsStore& store,
                     DialConnections& dialConnections, RunTotals& totals, double now,
                     std::FILE* out, std::FILE* err);

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_REPORT_H_
