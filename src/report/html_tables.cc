/*
 * Writes the statistics tables for one list of records into an output buffer. writeHtmlTable picks
 * the colours, writes the HTTP block as a header, the listed rows and an optional Total row, and
 * hands the mail blocks to writeHtmlMailBlocks. Amounts come out in kb, and shares are percentages
 * of bases from the prepared model.
 */
#include "report/html_tables.h"

#include <string>

#include "report/detail_page.h"
#include "report/html_escape.h"
#include "report/html_mail_blocks.h"
#include "report/html_page_parts.h"
#include "report/number_format.h"
#include "report/report_model.h"

namespace ornix {

namespace {

// The pieces below are written as the page needs them; where a printf
// format has the page's literal "%" (width="28%"), it writes it as "%%".

std::string kb(long double bytes, const ReportSettings& report) { return kbText(bytes, report.kb); }

// Opens the table, which writeHttpBlock closes. Two of the four headings span an amount and its
// share, so they stand over six cells. The label is printed by length, as a string_view need not
// end in a zero byte.
void writeHttpHeader(OutBuffer& out, const TableColours& c, std::string_view label) {
  out.write("<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n  <tr>");
  out.printf(
      "    <td align=\"center\" bgcolor=\"%s\"><font color=\"%s\"><strong>%.*s</strong></font>"
      "</td>\n",
      c.h, c.t, static_cast<int>(label.size()), label.data());
  out.printf(
      "    <td align=\"center\" bgcolor=\"%s\"><font color=\"%s\"><strong>Total received"
      "</strong></font></td>\n",
      c.h, c.t);
  out.printf(
      "    <td colspan=\"2\" align=\"center\" bgcolor=\"%s\"><font color=\"%s\"><strong>"
      "received\n    http+ftp, kb</strong></font></td>\n",
      c.h, c.t);
  out.printf(
      "    <td colspan=\"2\" align=\"center\" bgcolor=\"%s\"><font color=\"%s\"><strong>"
      "send\n    http+ftp, kb</strong></font></td>\n",
      c.h, c.t);
  out.write("  </tr>\n");
}

// A cell that opens with `start`, then the colour, then `rest`: most cells
// of the rows.
void writeCellStart(OutBuffer& out, std::string_view start, const char* colour,
                    std::string_view rest) {
  out.write(start);
  out.write(colour);
  out.write(rest);
}

// Both shares are taken of receivedBase: with 3072000 as base, 1536000 received bytes give 50.00 %
// and 10240 sent bytes 0.33 %. The Total row takes its send share of sentBase, so the rows' send
// shares do not add up to it.
void writeHttpRow(OutBuffer& out, const HtmlReportContext& context, const TableColours& c,
                  const ClientStat& record) {
  const ReportSettings& report = context.report;
  const long double base = context.model.receivedBase;
  writeCellStart(out, " <tr>\n <td width=\"28%\" bgcolor=\"", c.r,
                 "\"><p align=\"center\"> <a href=\"");
  context.writePageLinkOf(out, record);
  out.write("\"> ");
  // The link always names the record's own page; the alias is only shown.
  writeHtmlEscaped(out, displayName(record, report));
  // Two spaces follow a name and one follows an alias; the tests compare these cells as exact
  // text.
  out.write(report.alias && !record.alias.empty() ? " </td>" : "  </td>");
  out.write("</a>");
  writeCellStart(out, " <td width=\"12%\" bgcolor=\"", c.r, "\"><p align=\"right\">");
  // Includes POP3 mail: 1536000 HTTP bytes and 1024000 in pop3RemoteBytes give 2 500 kb.
  writeKbText(out, record.received + record.pop3RemoteBytes, report.kb);
  writeCellStart(out, " &nbsp; </td> <td width=\"12%\" bgcolor=\"", c.r,
                 "\"><p align=\"right\">");
  writeKbText(out, record.received, report.kb);
  writeCellStart(out, " &nbsp; </td><td width=\"12%\" align=\"right\" bgcolor=\"", c.r, "\"> ");
  // Two decimals in at least 6 characters; a longer figure such as 2000.00 is written whole.
  writeFixed(out, percentOf(record.received, base), 2, 6);
  writeCellStart(out, " % &nbsp </td>\n<td width=\"12%\" align=\"right\" bgcolor=\"", c.r,
                 "\">");
  writeKbText(out, record.sent, report.kb);
  writeCellStart(out, " &nbsp</td>\n<td width=\"12%\" align=\"right\" bgcolor=\"", c.r, "\"> ");
  writeFixed(out, percentOf(record.sent, base), 2, 6);
  out.write(" % &nbsp</td>\n</tr>\n");
}

// Takes its figures from the model's run totals and not from the rows, so it is the same under
// whichever list it stands.
void writeHttpTotalRow(OutBuffer& out, const HtmlReportContext& context, const TableColours& c) {
  const RunTotals& totals = context.model.totals;
  const ReportSettings& report = context.report;
  out.printf(" <tr>\n <td bgcolor=\"%s\"><p align=\"center\"> <b>Total</b>  </td>", c.r);
  out.printf(" <td bgcolor=\"%s\"><p align=\"right\"><b>%s</b> &nbsp; </td>", c.r,
             kb(context.model.receivedBase, report).c_str());
  out.printf(" <td bgcolor=\"%s\"><p align=\"right\"><b>%s</b> &nbsp; </td>", c.r,
             kb(totals.totalReceived, report).c_str());
  out.printf("<td align=\"right\" bgcolor=\"%s\"> <b>%6.2Lf %%</b> &nbsp </td>\n", c.r,
             percentOf(totals.totalReceived, context.model.receivedBase));
  out.printf("<td align=\"right\" bgcolor=\"%s\"><b>%s</b> &nbsp </td>\n", c.r,
             kb(totals.totalSent, report).c_str());
  // The prepared totalSent is at least 1, which keeps this base above 0.
  out.printf("<td align=\"right\" bgcolor=\"%s\"> <b>%6.2Lf %%</b> &nbsp </td>\n", c.r,
             percentOf(totals.totalSent, sentBase(totals)));
  out.write("</tr>\n");
}

// Without a listed record the header, the optional Total row and the closing tag are still
// written.
void writeHttpBlock(OutBuffer& out, const HtmlReportContext& context, const TableColours& c,
                    std::span<ClientStat* const> list, std::string_view label, bool withTotals) {
  writeHttpHeader(out, c, label);
  for (const ClientStat* record : list) {
    if (isListedInHttpBlock(*record, context.report)) writeHttpRow(out, context, c, *record);
  }
  if (withTotals) writeHttpTotalRow(out, context, c);
  out.write("</table>\n");
}

}  // namespace

bool isListedInHttpBlock(const ClientStat& record, const ReportSettings& report) {
  // Mail does not count here, so a record with mail traffic alone passes only with shownull.
  return record.received > 0 || record.sent > 0 || report.shownull;
}

void writeHtmlTable(OutBuffer& out, const HtmlReportContext& context,
                    std::span<ClientStat* const> list, std::string_view label, bool withMail,
                    bool withTotals) {
  const TableColours c = tableColours(context.report);
  // scan.mail is not consulted here; a caller that wants no mail blocks passes withMail as false.
  // With http at 0 the mail blocks can stand alone.
  if (context.scan.http) writeHttpBlock(out, context, c, list, label, withTotals);
  const RunTotals& totals = context.model.totals;
  if (withMail && htmlMailBlocksShown(context.report, totals)) {
    writeHtmlMailBlocks(out, context, list, withTotals);
  }
}

bool htmlMailBlocksShown(const ReportSettings& report, const RunTotals& totals) {
  // Goes by the run totals and not by the list, so mail that was only delivered locally does not
  // open the blocks.
  return totals.mailReceivedBytes + totals.relaySentBytes > 0 || report.shownull;
}

}  // namespace ornix
