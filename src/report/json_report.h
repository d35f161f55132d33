// The JSON report: one object with the run's period, filters, logs and
// figures, every record with its amounts and visited sites, and the dial
// connections. Owns the object's layout, whose schema docs/export.md gives;
// the texts of numbers and strings are export_text's.
#ifndef ORNIX_REPORT_JSON_REPORT_H_
#define ORNIX_REPORT_JSON_REPORT_H_

#include <string>

#include "report/export_model.h"

namespace ornix {

// Appends the report to `out`: one JSON object, valid UTF-8, ending in a
// line break. Records come as exportRecords lists them; "sites" holds each
// record's visited sites in order of first visit (empty when the run does
// not collect them: see "sites_collected").
void renderJsonReport(const ExportContext& context, std::string& out);

}  // namespace ornix

#endif  // ORNIX_REPORT_JSON_REPORT_H_
