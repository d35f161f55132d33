// writeTextReport: the text report, the default output of a run. This unit
// owns the order of its sections, the heading, the proxy and dial summaries
// and the closing lines; the statistics tables are text_tables'.
#ifndef ORNIX_REPORT_TEXT_REPORT_H_
#define ORNIX_REPORT_TEXT_REPORT_H_

#include "base/out_buffer.h"
#include "report/report_model.h"
#include "settings/run_settings.h"

namespace ornix {

// Writes the whole report to `out`: heading and filter lines, the computer
// and user group sections, the summary group table, the proxy summary (when
// `http` is on), the dial statistic (when `dial` is 1), the error count (when
// not 0), the volume and working time, and the closing lines. `now` is the
// moment of writing, for the working time and the closing line. `model`
// must be prepared for the text report (prepareReport); the report only
// reads it.
void writeTextReport(const ScanSettings& scan, const ReportSettings& report,
                     const ReportModel& model, double now, OutBuffer& out);

}  // namespace ornix

#endif  // ORNIX_REPORT_TEXT_REPORT_H_
