// writeTextReport: the text report, the default output of a run. This unit
// owns the order of its sections, the heading, the proxy and dial summaries
// and the closing lines; the statistics tables are text_tables'.
#ifndef ORNIX_REPORT_TEXT_REPORT_H_
#define ORNIX_REPORT_TEXT_REPORT_H_

#include "base/out_buffer.h"
#include "settings/run_settings.h"
#include "stats/dial_stat.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// Writes the whole report to `out`: heading and filter lines, the computer
// and user group sections, the summary group table, the proxy summary (when
// `http` is on), the dial statistic (when `dial` is 1), the error count (when
// not 0), the volume and working time, and the closing lines. `now` is the
// moment of writing, for the working time and the closing line. The one
// change that outlives the call: each DialStat's time is carried (seconds
// into minutes, minutes into hours) as it is printed. Call after the logs are
// read and the member lists sorted.
void writeTextReport(const ScanSettings& scan, const ReportSettings& report,
                     const StatsStore& store, DialConnections& dialConnections,
                     const RunTotals& totals, double now, OutBuffer& out);

}  // namespace ornix

#endif  // ORNIX_REPORT_TEXT_REPORT_H_
