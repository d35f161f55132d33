// writeExportReport: the machine-readable reports, CSV and JSON, as the run
// writes them: where each table goes (standard output, or files of the
// output folder beside where report.htm would be). The tables themselves
// are csv_report's and json_report's.
#ifndef ORNIX_REPORT_EXPORT_REPORT_H_
#define ORNIX_REPORT_EXPORT_REPORT_H_

#include "base/diagnostics.h"
#include "base/out_buffer.h"
#include "platform/interrupts.h"
#include "report/export_model.h"
#include "settings/input_files.h"

namespace ornix {

// Writes the report of context.report.format (kCsv or kJson). With the url
// setting 1 it goes to files of outdir: report.csv and report-sites.csv, or
// report.json, each created anew in binary mode (the bytes are the same on
// every system); otherwise to `out`, where the CSV report is the main table
// alone (without url no sites are collected). A file that cannot be created,
// or that is one of `inputs` (when given), is reported as "Error: cannot
// create PATH: REASON" on `diagnostics` and the result is false. Without
// `files` (the output folder could not be made) no file is tried, and with
// url 1 the result is false. With `interrupts`, the files' temporary files
// are held there.
bool writeExportReport(const ExportContext& context, OutBuffer& out, Diagnostics& diagnostics,
                       bool files = true, const InputFiles* inputs = nullptr,
                       InterruptWatch* interrupts = nullptr);

}  // namespace ornix

#endif  // ORNIX_REPORT_EXPORT_REPORT_H_
