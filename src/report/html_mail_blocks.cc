/*
 * Turns a list of records into two HTML tables, one per entry of a constant table that holds the
 * markup in which they differ and names the block whose member pointers pick the figures. For each
 * entry it writes the headings, a row for each record that passes hasMailRow and, when asked, the
 * closing total rows. A row is a name cell, a remote half and a local half of three cells each,
 * seven in all, which the headings match with one single and two three-column cells.
 */
#include "report/html_mail_blocks.h"

#include <charconv>
#include <iterator>
#include <string_view>

#include "report/html_escape.h"
#include "report/html_page_parts.h"
#include "report/mail_blocks.h"
#include "report/number_format.h"
#include "report/report_model.h"

namespace ornix {

namespace {

// The cells in which the POP3 and the SMTP block differ; the rest of their
// HTML is the same. Each cell piece runs up to its bgcolor value.
struct HtmlMailHalf {  // the remote or the local half of a record row
  // The writer must add the colour and then close the quote and the tag, or the cell's text would
  // end up inside the attribute.
  std::string_view kbCell;
  std::string_view figureCell;  // the share and the messages cells
  // The remote POP3 half has a blank before the percent sign that the other halves lack, so this
  // cannot be one constant in the writer.
  std::string_view shareEnd;    // what follows the share figure
};

// The initialisers below are positional. Several fields share a type, so a changed order here
// would still compile and put the pieces into the wrong cells.
struct HtmlMailLayout {
  const MailBlock& figures;
  const char* name;  // in the heading
  std::string_view loginHeader;
  std::string_view externalHeader;
  std::string_view localHeader;
  std::string_view nameCell;  // with the row's start
  HtmlMailHalf remote;
  HtmlMailHalf local;
};

// The two blocks in the order they are written. These pieces are written as
// they stand; where a format below has a literal "%", it writes "%%".
constexpr HtmlMailLayout kHtmlMailBlocks[] = {
    {kPop3Block,
     "POP3",
     "    <td width=\"28%\" align=\"center\" bgcolor=\"",
     "    <td  width=\"36%\" colspan=\"3\" align=\"center\" bgcolor=\"",
     "    <td width=\"36%\" colspan=\"3\" align=\"center\" bgcolor=\"",
     " <tr>\n <td  width=\"28%\" bgcolor=\"",
     {" <td  align=\"right\" bgcolor=\"", "<td width=\"12%\" align=\"right\" bgcolor=\"",
      "&nbsp %&nbsp</td>\n"},
     {" <td align=\"right\" bgcolor=\"", "<td width=\"12%\" align=\"right\" bgcolor=\"",
      "&nbsp%&nbsp</td>\n"}},
    {kSmtpBlock,
     "SMTP",
     "    <td  align=\"center\" bgcolor=\"",
     "    <td colspan=\"3\" align=\"center\" bgcolor=\"",
     "    <td colspan=\"3\" align=\"center\" bgcolor=\"",
     " <tr>\n <td  bgcolor=\"",
     {" <td align=\"right\" bgcolor=\"", "<td align=\"right\" bgcolor=\"", "&nbsp%&nbsp</td>\n"},
     {" <td align=\"right\" bgcolor=\"", "<td align=\"right\" bgcolor=\"", "&nbsp%&nbsp</td>\n"}},
};

// Starts a table that writeMailBlock must end. The two wide headings stand over the kb, share and
// message cells of writeMailHalf.
void writeMailHeader(OutBuffer& out, const HtmlMailLayout& block, const TableColours& c) {
  out.printf(
      "</center></div><div align=\"center\"><center><pre><br><strong>Mail %s Statistic:"
      "</strong></pre>\n</center></div>\n\n",
      block.name);
  // Goes through write, because in a printf format the percent sign of the width would start a
  // conversion.
  out.write("<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n  <tr>");
  out.write(block.loginHeader);
  out.printf("%s\"><font color=\"%s\"><b>Login</b></font></td>\n", c.h, c.t);
  out.write(block.externalHeader);
  out.printf("%s\"><font color=\"%s\"><b>\nExternal</b></font></td>\n", c.h, c.t);
  out.write(block.localHeader);
  out.printf("%s\"><font color=\"%s\"><b>\nLocal</b></font></td>\n", c.h, c.t);
  out.write("  </tr>\n");
}

// Bytes, share of `base` and messages of one half of a record row.
void writeMailHalf(OutBuffer& out, const HtmlMailHalf& half, const TableColours& c,
                   const ReportSettings& report, long double bytes, long double base,
                   int32_t messages) {
  out.write(half.kbCell);
  out.write(c.r);
  out.write("\"> ");
  writeKbText(out, bytes, report.kb);
  out.write(" kb&nbsp</td>\n");
  out.write(half.figureCell);
  out.write(c.r);
  out.write("\"> ");
  writeFixed(out, percentOf(bytes, base), 2, 6);
  out.write(half.shareEnd);
  out.write(half.figureCell);
  out.write(c.r);
  out.write("\"> ");
  // The longest int32_t, -2147483648, has 11 characters, so 16 are enough and to_chars cannot
  // fail. It writes no closing NUL, hence the view with an explicit length.
  char digits[16];
  const char* end = std::to_chars(digits, std::end(digits), messages).ptr;
  out.write(std::string_view(digits, static_cast<size_t>(end - digits)));
  out.write(" msg&nbsp</td>\n");
}

// Reads the figures through the block's member pointers, so POP3 and SMTP rows take the same path.
// The bases differ: remoteShareBase picks the remote one, while the local one is the total of
// local deliveries.
void writeMailRow(OutBuffer& out, const HtmlReportContext& context, const HtmlMailLayout& block,
                  const TableColours& c, const ClientStat& record) {
  const MailBlock& f = block.figures;
  const RunTotals& totals = context.model.totals;
  out.write(block.nameCell);
  out.write(c.r);
  out.write("\"><p align=\"center\"> ");
  // displayName returns raw text; unless it is escaped here, a "<" in a name would start a tag.
  writeHtmlEscaped(out, displayName(record, context.report));
  out.write(" &nbsp</td>");
  writeMailHalf(out, block.remote, c, context.report, record.*f.remoteBytes,
                remoteShareBase(f, context.model.receivedBase, totals), record.*f.remoteMessages);
  writeMailHalf(out, block.local, c, context.report, record.*f.localBytes,
                totals.localDeliveredBytes, record.*f.localMessages);
  out.write("</tr>");
}

// Comes between the record rows and the Total row of a block whose smtpReceivedRow is set. It has
// no local figures, so three empty cells keep the row at seven.
void writeSmtpReceivedRow(OutBuffer& out, const HtmlReportContext& context, const TableColours& c) {
  const RunTotals& totals = context.model.totals;
  out.printf(" <tr> <td  bgcolor=\"%s\"><p align=\"center\"> SMTP received  </td>", c.r);
  out.printf(" <td align=\"right\" bgcolor=\"%s\"> %s kb&nbsp </td>\n", c.r,
             kbText(totals.smtpReceivedBytes, context.report.kb).c_str());
  // Rounded to a whole per cent, unlike the Total row's two decimals: 12.34 appears as 12.
  out.printf("<td align=\"right\" bgcolor=\"%s\"> %6.0Lf&nbsp%%&nbsp</td>\n", c.r,
             percentOf(totals.smtpReceivedBytes, context.model.receivedBase));
  out.printf("<td align=\"right\" bgcolor=\"%s\"> %7.0Lf msg&nbsp</td>\n", c.r,
             totals.smtpReceivedMessages);
  out.printf(" <td bgcolor=\"%s\"> &nbsp</td>\n", c.r);
  out.printf("<td bgcolor=\"%s\"> &nbsp</td>\n", c.r);
  out.printf("<td bgcolor=\"%s\"> &nbsp</td>\n", c.r);
  out.write("</tr>\n");
}

// The local half of the two Total rows.
void writeLocalTotalCells(OutBuffer& out, const HtmlReportContext& context, const TableColours& c) {
  const RunTotals& totals = context.model.totals;
  out.printf(" <td align=\"right\" bgcolor=\"%s\"> <b>%s kb&nbsp</b></td>\n", c.r,
             kbText(totals.localDeliveredBytes, context.report.kb).c_str());
  // A literal, not a quotient: the local deliveries are themselves the base of the local shares.
  // No division takes place, so a total of zero shows 100.00 too.
  out.printf("<td align=\"right\" bgcolor=\"%s\"> <b>100.00&nbsp%%&nbsp</b></td>\n", c.r);
  out.printf("<td align=\"right\" bgcolor=\"%s\"> <b>%ld msg&nbsp</b></td>\n", c.r,
             static_cast<long>(totals.localDeliveredMessages));
  out.write("</tr>");
}

// The remote half of the two Total rows: bytes, share of the received base,
// messages.
void writeMailTotalStart(OutBuffer& out, const HtmlReportContext& context, const TableColours& c,
                         long double bytes, int32_t messages) {
  // The row stays open after four cells; writeLocalTotalCells must follow to add the other three
  // and close it.
  out.printf(" <tr>\n <td  bgcolor=\"%s\"><p align=\"center\"> <b>Total</b>  </td>", c.r);
  out.printf(" <td align=\"right\" bgcolor=\"%s\"> <b>%s kb&nbsp</b></td>\n", c.r,
             kbText(bytes, context.report.kb).c_str());
  // Record rows may divide by another base (remoteShareBase), so this share need not be the sum of
  // the column above it.
  out.printf("<td align=\"right\" bgcolor=\"%s\"> <b>%6.2Lf&nbsp%%&nbsp</b></td>\n", c.r,
             percentOf(bytes, context.model.receivedBase));
  out.printf("<td align=\"right\" bgcolor=\"%s\"> <b>%ld msg&nbsp</b></td>\n", c.r,
             static_cast<long>(messages));
}

void writeMailBlock(OutBuffer& out, const HtmlReportContext& context, const HtmlMailLayout& block,
                    const TableColours& c, std::span<ClientStat* const> list, bool withTotals) {
  const MailBlock& f = block.figures;
  const RunTotals& totals = context.model.totals;
  writeMailHeader(out, block, c);
  for (const ClientStat* record : list) {
    if (hasMailRow(f, *record, context.report.shownull)) {
      writeMailRow(out, context, block, c, *record);
    }
  }
  if (withTotals) {
    if (f.smtpReceivedRow) writeSmtpReceivedRow(out, context, c);
    // Taken from the run totals, not added up from the rows, so records that hasMailRow leaves out
    // do not lower them.
    writeMailTotalStart(out, context, c, totals.*f.totalBytes, totals.*f.totalMessages);
    writeLocalTotalCells(out, context, c);
  }
  out.write("</table>\n");
}

}  // namespace

void writeHtmlMailBlocks(OutBuffer& out, const HtmlReportContext& context,
                         std::span<ClientStat* const> list, bool withTotals) {
  // Looked up once for both blocks; the pointers hold while context.report is unchanged.
  const TableColours c = tableColours(context.report);
  for (size_t i = 0; i < std::size(kHtmlMailBlocks); ++i) {
    if (i > 0) out.write("<p></p>\n");  // between the blocks
    writeMailBlock(out, context, kHtmlMailBlocks[i], c, list, withTotals);
  }
}

}  // namespace ornix
