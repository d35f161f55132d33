// The pieces that the main page and the detail pages of the HTML report have
// in common: the page start, the footer, the table colours and the
// first-column text; and the creation of a report file in place with its
// failure message (the CSV and JSON files). Owns these pieces only, not the
// page bodies; the HTML pages' files are page_file.h's.
#ifndef ORNIX_REPORT_HTML_PAGE_PARTS_H_
#define ORNIX_REPORT_HTML_PAGE_PARTS_H_

#include <cstdio>
#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "base/out_buffer.h"
#include "settings/input_files.h"
#include "settings/run_settings.h"
#include "stats/client_stat.h"

namespace ornix {

// The title line with ServerName and the body line with pagecolor and
// textcolor; settings-file values are written as they stand.
void writePageStart(OutBuffer& out, const ReportSettings& report);

// The closing piece of every page: the banner with the date-time `now`, the
// maker's contact text and home-page link, and the end of the document.
void writeFooter(OutBuffer& out, double now);

// The colours of the tables' cells, as the settings file gives them.
struct TableColours {
  const char* h;  // headercolor: the header cells
  const char* t;  // tabletextcolor: the text of the header cells
  const char* r;  // tablecolor: every body cell
};

// The colours of `report`; they point into it.
TableColours tableColours(const ReportSettings& report);

// The first-column text of a record: its alias when the alias setting is 1
// and the record has one, else its name. Not escaped.
std::string_view displayName(const ClientStat& record, const ReportSettings& report);

// Creates (or empties) the file `path` for writing, in text mode ("w") or
// as `mode` says ("wb": bytes as they stand, on Windows too). Where it
// cannot be created, or it is one of `inputs` (when given), writes "Error:
// cannot create PATH: REASON" to `diagnostics` and returns nullptr. The
// caller closes the file.
std::FILE* createPageFile(const std::string& path, const InputFiles* inputs,
                          Diagnostics& diagnostics, const char* mode = "w");

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_PAGE_PARTS_H_
