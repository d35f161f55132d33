// writeHtmlMailBlocks: the POP3 and the SMTP block of a table of the HTML
// main page. Both are written by one writer from a table of the pieces in
// which their HTML differs; the figures of each block come from
// mail_blocks.h. Whether a table has mail blocks is html_tables' choice.
#ifndef ORNIX_REPORT_HTML_MAIL_BLOCKS_H_
#define ORNIX_REPORT_HTML_MAIL_BLOCKS_H_

#include <span>

#include "base/out_buffer.h"
#include "report/html_context.h"
#include "stats/client_stat.h"

namespace ornix {

// Writes the POP3 block and then the SMTP block for the records of `list`,
// in list order, to `out`. A record has a row in a block when it has remote
// or local bytes of that block, or always with shownull. With `withTotals`
// the POP3 block closes with the "SMTP received" row and its Total row, the
// SMTP block with its Total row; both Total rows take their share of the
// received base and show the local deliveries. The model must be prepared
// for HTML: the local shares divide by localDeliveredBytes, the SMTP remote
// shares by sentBase. Names are HTML-escaped.
void writeHtmlMailBlocks(OutBuffer& out, const HtmlReportContext& context,
                         std::span<ClientStat* const> list, bool withTotals);

}  // namespace ornix

#endif  // ORNIX_REPORT_HTML_MAIL_BLOCKS_H_
