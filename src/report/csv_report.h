// The CSV report: every record with its amounts, the dial connections, the
// logs read and the run's figures as rows of one table (report.csv), and
// the visited sites as a second table (report-sites.csv). Owns the columns
// and rows, laid out in docs/export.md; the fields' texts are export_text's,
// where the tables go is export_report's.
#ifndef ORNIX_REPORT_CSV_REPORT_H_
#define ORNIX_REPORT_CSV_REPORT_H_

#include <string>

#include "report/export_model.h"

namespace ornix {

// Appends the main table to `out`: a header row, then a row per record
// (exportRecords), per dial connection (with `dial` on), per log read and
// per run figure. Rows end in CR LF (RFC 4180); each row has every column.
void renderCsvReport(const ExportContext& context, std::string& out);

// Appends the sites table to `out`: a header row, then a row per visited
// site of every record, records in the order of the main table, sites in
// the order of their first visit.
void renderCsvSites(const ExportContext& context, std::string& out);

}  // namespace ornix

#endif  // ORNIX_REPORT_CSV_REPORT_H_
