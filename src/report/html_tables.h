// writeHtmlTable: the statistics tables of the HTML main page for one list of
// records (the group summaries with total rows, or the members of a group):
// the HTTP block with its HTML, which records it lists, and whether the mail
// blocks follow. The mail blocks' HTML belongs to html_mail_blocks.h, the
// page around the tables to html_report.h, the detail pages to
// detail_page.h.
#ifndef ORNIX_REPORT_HTML_TABLES_H_
#define ORNIX_REPORT_HTML_TABLES_H_

#include <span>
#include <string_view>

#include "base/diagnostics.h"
#include "base/out_buffer.h"
#include "report/html_context.h"
#include "stats/client_stat.h"

namespace ornix {

// Writes the blocks for the records of `list`, in list order, to `out`:
// - the HTTP block when the http setting is not 0: a row for every record
//   with received or sent traffic (every record with shownull), linked to
//   its detail page; with `withTotals` the Total row;
// - with `withMail`, when htmlMailBlocksShown, the POP3 and SMTP blocks
//   (writeHtmlMailBlocks); with `withTotals` their summary rows from the run
//   totals.
// `label` heads the first column. The figures come from context.model,
// which must be prepared for HTML (its totalSent and localDeliveredBytes are
// then at least 1 where the rows divide by them). Texts of the records are
// HTML-escaped. Writes no detail page.
void writeHtmlTable(OutBuffer& out, const HtmlReportContext& context,
                    std::span<ClientStat* const> list, std::string_view label, bool withMail,
                    bool withTotals);

// A record has a row in the HTTP block, and so a detail page, when it
// received or sent HTTP traffic, or always with shownull.
bool isListedInHttpBlock(const ClientStat& record, const ReportSettings& report);


// True when a table that may carry mail blocks writes them: there is
// received or relayed mail (mailReceivedBytes + relaySentBytes above 0), or
// shownull is on.
bool htmlMailBlocksShown(const ReportSettings& report, const RunTotals& totals);

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_TABLES_H_
