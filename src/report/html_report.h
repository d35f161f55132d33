// writeHtmlReport: the HTML report. Owns the main page (report.htm in outdir,
// or standard output): its head, the group summaries and group sections, the
// proxy summary, the dial table, the closing figures and the footer, and the
// choice of its output. The tables and the detail pages have units of their
// own (html_tables.h, detail_page.h).
#ifndef ORNIX_REPORT_HTML_REPORT_H_
#define ORNIX_REPORT_HTML_REPORT_H_

#include <span>
#include <string_view>

#include "base/diagnostics.h"
#include "base/out_buffer.h"
#include "report/html_context.h"
#include "report/report_model.h"
#include "settings/run_settings.h"
#include "stats/client_stat.h"

namespace ornix {

// Writes the whole report: with the url setting 1 the main page goes to the
// file outdir + "report.htm", else to `out`, after the CGI header when the
// cgi switch is set; then the detail pages, files in outdir in either case
// (writeHtmlDetailPages). The CGI header never goes into a file: with url 1
// and cgi, `diagnostics` says once that a CGI run needs url 0. `now` is the
// moment of writing. Each page file is written whole or not at all
// (writePageFile): where one cannot be created or written, its message goes
// to `diagnostics`, the old page stays, and the others are still written
// (the detail pages too when the main page cannot be); the result is then
// false. `model` must be prepared for the HTML report (prepareReport); the
// report only reads it.
// Without `pageFiles` (the output folder could not be made) no file is
// tried: with url 0 the main page still goes to `out`, with url 1 nothing is
// written. No page replaces a file of `inputs` (when given): each such page
// is an error. With `interrupts`, the pages' temporary files are held there.
bool writeHtmlReport(const ScanSettings& scan, const ReportSettings& report,
                     const ReportModel& model, double now, OutBuffer& out, Diagnostics& diagnostics,
                     bool pageFiles = true, const InputFiles* inputs = nullptr,
                     InterruptWatch* interrupts = nullptr);

// Writes the main page to `out` (without the CGI header). Writes no detail
// page.
void writeHtmlReportPage(OutBuffer& out, const HtmlReportContext& context);

// Writes the detail page of every record that an HTTP block of the main page
// lists, in the order of their rows there: the computer summary, the user
// summary, the computer group sections, the user group sections. That order
// decides the order of the failure messages and, where two records share a
// file name, which page remains (the later one). False when a page file
// could not be written.
bool writeHtmlDetailPages(const HtmlReportContext& context, Diagnostics& diagnostics);

// Writes one section per group of `groups` (in list order) that has members
// and received traffic (received + pop3RemoteBytes), or every group with
// shownull: a heading "`title` group 'NAME' Statistic:" and the member table
// without total rows, its first column headed `label`.
void writeHtmlGroupSections(OutBuffer& out, const HtmlReportContext& context,
                            std::span<GroupStat* const> groups, std::string_view title,
                            std::string_view label, bool withMail);

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_REPORT_H_
