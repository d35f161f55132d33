// The pieces that the main page and the detail pages of the HTML report have
// in common: the page start, the footer, the table colours and the
// first-column text. Owns these pieces only, not the page bodies; the files
// of the pages (and of the CSV and JSON reports) are page_file.h's.
#ifndef ORNIX_REPORT_HTML_PAGE_PARTS_H_
#define ORNIX_REPORT_HTML_PAGE_PARTS_H_

#include <string>
#include <string_view>

#include "base/out_buffer.h"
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

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_PAGE_PARTS_H_
