/*
 * Builds the main page from top to bottom in an OutBuffer, then has the detail pages written as
 * files. writeHtmlReport directs the run: it claims the page names first, because the tables link
 * to them, then sends the main page to its destination, and leaves the detail pages for last.
 * Claiming and writing both walk the records through forEachDetailPage, so the two passes meet the
 * same records in the same order. That walk and writeHtmlGroupSections share hasGroupSection,
 * which keeps the sections on the page and the detail pages in step.
 */
#include "report/html_report.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/cores.h"
#include "report/detail_page.h"
#include "report/html_charts.h"
#include "report/html_escape.h"
#include "report/html_page_parts.h"
#include "report/html_tables.h"
#include "report/number_format.h"
#include "report/page_file.h"

namespace ornix {

namespace {

// One word serves as summary heading, title of the group sections, head of the first column and
// label handed to the detail pages.
constexpr const char kComputer[] = "Computer";
constexpr const char kUser[] = "User";

// ServerURL and ServerName go out as they stand, so they may hold markup; the two filters are
// escaped and appear only when active.
void writeHeading(OutBuffer& out, const ScanSettings& scan, const ReportSettings& report) {
  out.printf(
      "<p><strong><a href=\"%s\"><font size=\"+1\">%s</font></a><font size=\"+1\"> "
      "statistic</font>\n\nfrom <em><big>",
      report.ServerURL.c_str(), report.ServerName.c_str());
  out.printf("%s </big></em> to <em><big> %s</big></em>\n", dateTimeText(scan.period.begin).c_str(),
             dateTimeText(scan.period.end).c_str());
  if (isActiveFilter(scan.ip.view())) {
    out.printf("\n for ip=\"%s\"", htmlEscaped(scan.ip.view()).c_str());
  }
  if (isActiveFilter(scan.login.view())) {
    out.printf("\n for user=\"%s\"", htmlEscaped(scan.login.view()).c_str());
  }
  out.write("<p></p>\n");
}

void writeSummaryHeading(OutBuffer& out, const char* word) {
  out.printf(
      "</center></div><div align=\"center\"><center><pre><br><strong>Summary %s group "
      "Statistic:</strong></pre>\n",
      word);
  out.write("</center></div>\n\n");
}

// Writes one row per connection. The connection name is escaped, the colours are not. The closing
// time is taken from the run totals, not added up from the rows here.
void writeDialStatistic(OutBuffer& out, const ReportSettings& report, const ReportModel& model) {
  out.write(
      "</center></div><div align=\"center\"><center><pre>Dial Statistic:</pre>\n"
      "</center></div>\n\n");
  out.printf(
      "    <table width=\"100%%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">  <tr "
      "bgcolor=\"%s\">\t<td>\t  <div align=\"center\"><b>Connection name</b></div>\t</td>\t"
      "<td>\t  <div align=\"center\"><b>Summary time</b></div>\t</td>       <td><div "
      "align=\"center\"><b>Dials</b></div></td>         </tr>",
      report.headercolor.c_str());
  for (const DialStat& dial : model.dialConnections) {
    out.printf("<tr bgcolor=\"%s\">\t<td>\t  <div align=\"center\">", report.tablecolor.c_str());
    writeHtmlEscaped(out, dial.name.view());
    // %02d is a minimum width: 5 hours print as 05, 120 hours as 120.
    out.printf(
        "</div>\t</td>\t<td>\t  <div align=\"center\">%02d:%02d:%02d</div>\t</td>\t<td>\t  <div "
        "align=\"center\">%ld</div>\t</td>  </tr>  ",
        dial.hours, dial.minutes, dial.seconds, static_cast<long>(dial.dials));
  }
  out.write("</table>");
  out.printf("\n<pre><big>Summary dial time: %02d:%02d:%02d</big></pre>\n", model.totals.dialHours,
             model.totals.dialMinutes, model.totals.dialSeconds);
}

// A group with members and received traffic has a section, or every group
// with shownull.
bool hasGroupSection(const GroupStat& group, const ReportSettings& report) {
  // Sent bytes do not count here: without shownull, a group whose members only sent has no
  // section.
  const bool traffic = !group.members.empty() && group.received + group.pop3RemoteBytes > 0;
  return traffic || report.shownull;
}

// Calls visit(record, label) for every record whose page the report writes,
// in the order of their rows on the main page (writeHtmlReportPage): the
// computer summary, the user summary, the computer group sections, the user
// group sections. Only the HTTP blocks list records with pages.
template <typename Visit>
void forEachDetailPage(const HtmlReportContext& context, Visit visit) {
  // Without http no page name is claimed, and writeDetailPages gets an empty list.
  if (!context.scan.http) return;
  const auto listed = [&](std::span<ClientStat* const> list, std::string_view label) {
    for (const ClientStat* record : list) {
      if (isListedInHttpBlock(*record, context.report)) visit(*record, label);
    }
  };
  const auto sections = [&](std::span<GroupStat* const> groups, std::string_view label) {
    for (const GroupStat* group : groups) {
      // Members of a group without a section have no row there, so they get no page from here,
      // even where isListedInHttpBlock would accept them.
      if (hasGroupSection(*group, context.report)) listed(group->members, label);
    }
  };
  const StatsStore& store = context.model.store;
  // A group takes part twice: here as a record of its own in the summary, and below as the holder
  // of the members in its section.
  listed(store.computerGroups(), kComputer);
  listed(store.userGroups(), kUser);
  sections(store.computerGroups(), kComputer);
  sections(store.userGroups(), kUser);
}

}  // namespace

void writeHtmlGroupSections(OutBuffer& out, const HtmlReportContext& context,
                            std::span<GroupStat* const> groups, std::string_view title,
                            std::string_view label, bool withMail) {
  for (const GroupStat* group : groups) {
    // Must stay the same test as in forEachDetailPage; otherwise rows would link to pages that are
    // not written, or pages would be written that no section lists.
    if (!hasGroupSection(*group, context.report)) continue;
    out.write("</center></div><div align=\"center\"><center><pre><br><strong>");
    out.write(title);
    out.write(" group '");
    writeHtmlEscaped(out, group->name.view());
    out.write("' Statistic:</strong></pre>\n</center></div>\n\n");
    writeHtmlTable(out, context, group->members, label, withMail, false);
  }
  // Written once after the loop, also when no group had a section.
  out.write("<p></p><hr><p></p>");
}

void writeHtmlReportPage(OutBuffer& out, const HtmlReportContext& context) {
  const ScanSettings& scan = context.scan;
  const ReportSettings& report = context.report;
  const StatsStore& store = context.model.store;
  const RunTotals& totals = context.model.totals;
  const bool http = scan.http;
  const bool mail = scan.mail;

  writePageStart(out, report);
  writeHeading(out, scan, report);
  writeRunChart(out, context);
  if (http) {
    writeSummaryHeading(out, kComputer);
    // Mail is passed as false for computers in both their summary and their sections; only the
    // user tables can carry mail blocks.
    writeHtmlTable(out, context, store.computerGroups(), kComputer, false, true);
    out.write("<p></p><hr>\n");
  }
  // A run with mail but no http still gets the user summary, then with the mail blocks alone.
  if (http || mail) {
    writeSummaryHeading(out, kUser);
    writeHtmlTable(out, context, store.userGroups(), kUser, mail, true);
  }
  if (http) {
    out.write("<p></p><hr>\n");
    writeHtmlGroupSections(out, context, store.computerGroups(), kComputer, kComputer, false);
  }
  // Depends on neither http nor mail: hasGroupSection drops the groups without traffic, and the
  // closing rule is written in any case.
  writeHtmlGroupSections(out, context, store.userGroups(), kUser, kUser, mail);

  // totalSent as the tables leave it (see ReportModel::totals).
  out.printf("\n<pre><big>Summary proxy traffic: received %s Mb  send %s Mb",
             mbText(context.model.receivedBase, report.kb).c_str(),
             mbText(totals.totalSent + totals.relaySentBytes, report.kb).c_str());
  out.write("</big></pre>\n");
  if (scan.dial) writeDialStatistic(out, report, context.model);
  // %g keeps six significant digits: 12.5 prints as 12.5, but 1234567 as 1.23457e+06.
  out.printf("\n<pre><big>Processing %g Mb in all logs, working time %s</big></pre>\n",
             megabytesScanned(totals.bytesScanned, report.kb),
             workingTimeText(totals.runStart, context.now).c_str());
  if (totals.errorCount != 0) {
    out.printf("\n<pre><big>%ld errors detected, all bad data ignored</big></pre>\n",
               static_cast<long>(totals.errorCount));
  }
  writeFooter(out, context.now);
}

// Collects pointers into the model first, so that the whole list can be handed to several threads
// at once; the model must stay unchanged until writeDetailPages returns. A threads setting below 1
// means availableCores().
bool writeHtmlDetailPages(const HtmlReportContext& context, Diagnostics& diagnostics) {
  std::vector<DetailPage> pages;
  forEachDetailPage(context, [&](const ClientStat& record, std::string_view label) {
    pages.push_back(DetailPage{&record, label});
  });
  // On the threads the HTTP log was read on.
  const int threads = context.scan.threads >= 1 ? context.scan.threads : availableCores();
  return writeDetailPages(pages, context, threads, diagnostics);
}

bool writeHtmlReport(const ScanSettings& scan, const ReportSettings& report,
                     const ReportModel& model, double now, OutBuffer& out, Diagnostics& diagnostics,
                     bool pageFiles, const InputFiles* inputs, InterruptWatch* interrupts) {
  PageNames pages;
  // Holds a pointer to `pages`, which is still empty here; the names claimed next are therefore
  // visible to everything that gets this context.
  const HtmlReportContext context{scan, report, model, now, &pages, inputs, interrupts};
  // Every page's name before the main page links to them.
  forEachDetailPage(context, [&](const ClientStat& record, std::string_view) { pages.claim(record); });
  bool mainPageWritten = true;
  if (!scan.url) {
    // The web server reads the header from standard output, and only there:
    // a browser would show it as the first line of a file.
    if (report.cgi) out.write("Content-type: text/html\n\n");
    writeHtmlReportPage(out, context);
  } else if (!pageFiles) {
    // With url 1 and no page files the main page has no destination, so nothing is written to
    // `out` either.
    mainPageWritten = false;
  } else {
    // The page is completed in memory before writePageFile sees it, so `out` stays untouched with
    // url 1.
    OutBuffer page;
    writeHtmlReportPage(page, context);
    // Where it fails, the detail pages are written all the same.
    mainPageWritten = writePageFile(report.outdir.str() + "report.htm", page.text(), inputs,
                                    diagnostics, FileMode::kText, interrupts);
  }
  if (scan.url && report.cgi) {
    diagnostics.printf(
        "Warning: the page goes to report.htm; for a CGI run, where it must reach the web "
        "server on standard output, set url=0 in the settings file\n");
  }
  // False even when the main page went to `out` with url 0, since the detail pages are missing.
  if (!pageFiles) return false;
  // Only now, after report.htm was created: the messages keep their order.
  const bool detailPagesWritten = writeHtmlDetailPages(context, diagnostics);
  // Both results are computed before they are combined; calling writeHtmlDetailPages inside the &&
  // would skip the detail pages after a failed main page.
  return mainPageWritten && detailPagesWritten;
}

}  // namespace ornix
