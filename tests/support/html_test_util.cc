/*
 * Fixed inputs and literal page fragments let the report's output be compared as plain text. The
 * footer literal spells out the same moment that fixedNow() encodes, and the table header literal
 * repeats the header and text colours set in exampleSettings(), so a change on one side has to be
 * made on the other. No state is shared: the functions build a fresh value on every call.
 */
#include "support/html_test_util.h"


#include "base/date_time.h"

namespace ornix::htmltest {

double fixedNow() { return encodeDateTime(2026, 12, 21, 10, 30, 0, 0); }

const char kFooterAtFixedNow[] =
    "<hr>\n<p><small><font color=\"#FF0000\" size=\"-1\" >  Generated Tavrin Log Analyzer 2.11 "
    "in 21.12.2026 10:30:00  </font><br>  <font color=\"#0000A0\" size=\"-1\">ornix - traffic "
    "analyser for the gateway's logs</font></small><font size=\"-1\"><br> <a "
    "href=\"https://ornix.example.org/\">https://ornix.example.org/</a></font></p></body>"
    "</html>\n";

RunSettings exampleSettings(std::string_view outdir) {
  RunSettings s;
  s.report.ServerName = "Tavrin";
  s.report.pagecolor = "#BDFDF0";
  s.report.textcolor = "#000000";
  s.report.headercolor = "#CCCCCC";
  s.report.tablecolor = "#FFFFFF";
  s.report.tabletextcolor = "#000000";
  s.scan.period.begin = encodeDateTime(2002, 5, 1, 0, 0, 0, 0);
  // The end is midnight at the start of 31 May, not the last second of that day.
  s.scan.period.end = encodeDateTime(2002, 5, 31, 0, 0, 0, 0);
  s.report.format = ReportFormat::kHtml;
  s.scan.url = 1;
  s.report.sortOrder = SortOrder::kTraffic;
  s.scan.http = 1;
  s.report.kb = 1024;
  s.report.outdir = outdir;
  return s;
}

std::string httpTableHeader(std::string_view label) {
  return "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n  <tr>"
         "    <td align=\"center\" bgcolor=\"#CCCCCC\"><font color=\"#000000\"><strong>" +
         std::string(label) +
         "</strong></font></td>\n"
         "    <td align=\"center\" bgcolor=\"#CCCCCC\"><font color=\"#000000\"><strong>Total "
         "received</strong></font></td>\n"
         "    <td colspan=\"2\" align=\"center\" bgcolor=\"#CCCCCC\"><font color=\"#000000\">"
         "<strong>received\n    http+ftp, kb</strong></font></td>\n"
         "    <td colspan=\"2\" align=\"center\" bgcolor=\"#CCCCCC\"><font color=\"#000000\">"
         "<strong>send\n    http+ftp, kb</strong></font></td>\n"
         "  </tr>\n";
}

// `end` is looked for only behind `begin`, so an earlier match is passed over: in "a</b><b>x</b>"
// with "<b>" and "</b>" the result is "x". Two markers side by side also give an empty result,
// which therefore does not prove that one is missing.
std::string between(const std::string& text, std::string_view begin, std::string_view end) {
  const size_t start = text.find(begin);
  if (start == std::string::npos) return {};
  const size_t from = start + begin.size();
  const size_t stop = text.find(end, from);
  if (stop == std::string::npos) return {};
  return text.substr(from, stop - from);
}

}  // namespace ornix::htmltest
