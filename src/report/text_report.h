// writeTextReport: the text report. (Being built: for now it writes nothing.)
#ifndef ORNIX_REPORT_TEXT_REPORT_H_
#define ORNIX_REPORT_TEXT_REPORT_H_

#include "logs/dial_stat.h"
#include "report/out_buffer.h"
#include "run/run_settings.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// `now` is the moment of writing, for the working time and the closing line.
void writeTextReport(const RunSettings& settings, const StatsStore& store,
                     DialConnections& dialConnections, RunTotals& totals, double now,
                     OutBuffer& out);

}  // namespace ornix

#endif  // ORNIX_REPORT_TEXT_REPORT_H_
