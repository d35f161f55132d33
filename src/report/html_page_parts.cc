/*
 * Writes the opening and closing HTML of a page and looks up table colours and record labels. A
 * page body belongs between writePageStart, which leaves the body element open, and writeFooter,
 * which ends it.
 */
#include "report/html_page_parts.h"

#include "base/banner.h"
#include "report/number_format.h"

namespace ornix {

void writePageStart(OutBuffer& out, const ReportSettings& report) {
  out.printf("<html>\n<head>\n<title>%s statistic</title></head>\n", report.ServerName.c_str());
  out.printf("<body bgcolor=\"%s\"text=\"%s\"> \n<div align=\"center\">\n",
             report.pagecolor.c_str(), report.textcolor.c_str());
}

void writeFooter(OutBuffer& out, double now) {
  out.printf(
      "<hr>\n<p><small><font color=\"#FF0000\" size=\"-1\" >  Generated %s in %s  </font><br>  ",
      kBanner, dateTimeText(now).c_str());
  out.printf("<font color=\"#0000A0\" size=\"-1\">%s</font></small>", kFooterContact);
  out.printf("<font size=\"-1\"><br> <a href=\"%s\">%s</a></font>", kHomePage, kHomePage);
  out.write("</p></body></html>\n");
}

TableColours tableColours(const ReportSettings& report) {
  return {report.headercolor.c_str(), report.tabletextcolor.c_str(), report.tablecolor.c_str()};
}

// An empty alias counts as none. The result is a view and owns no text, so use it while the record
// lives.
std::string_view displayName(const ClientStat& record, const ReportSettings& report) {
  return report.alias && !record.alias.empty() ? record.alias.view() : record.name.view();
}

}  // namespace ornix
