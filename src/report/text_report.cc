/*
 * Prints a prepared model to the output buffer as plain text, section after section from top to
 * bottom. The tables share one context, which carries the settings, the totals and the received
 * base. The blank lines between two sections come partly from the end of one and partly from the
 * start of the next, so moving or dropping a section changes the spacing around it.
 */
#include "report/text_report.h"

#include "base/ascii.h"
#include "base/banner.h"
#include "report/number_format.h"
#include "report/text_tables.h"

namespace ornix {

namespace {

constexpr size_t kSummaryRuleWidth = 82;

void writeDialRow(const DialStat& dial, OutBuffer& out) {
  char cell[64];
  // The time takes 8 characters and the count is right-aligned in 8 more, so the cell is already
  // 16 wide and the %15s below adds no padding.
  std::snprintf(cell, sizeof cell, "%02d:%02d:%02d%8ld", dial.hours, dial.minutes, dial.seconds,
                static_cast<long>(dial.dials));
  out.printf("%16s    %15s\n", printable(dial.name.view()).c_str(), cell);
}

void writeDialSection(const DialConnections& dialConnections, const RunTotals& totals,
                      OutBuffer& out) {
  out.write("\n\n\nDial statistic:\n\n");
  out.write("   Connection name    time       dials\n\n");
  for (const DialStat& dial : dialConnections) writeDialRow(dial, out);
  char total[48];
  // Taken from the run's totals, not added up from the rows above.
  std::snprintf(total, sizeof total, "%02d:%02d:%02d", totals.dialHours, totals.dialMinutes,
                totals.dialSeconds);
  out.printf("\n\nSummary dial time %s\n\n", total);
}

}  // namespace

void writeTextReport(const ScanSettings& scan, const ReportSettings& report,
                     const ReportModel& model, double now, OutBuffer& out) {
  const StatsStore& store = model.store;
  const RunTotals& totals = model.totals;
  out.printf("\n\n%s statistic from %s to %s\n\n", printable(report.ServerName.view()).c_str(),
             dateTimeText(scan.period.begin).c_str(), dateTimeText(scan.period.end).c_str());
  // The filter lines end without a newline: the next section starts with one.
  if (isActiveFilter(scan.ip.view())) {
    out.printf("\n for ip=\"%s\"", printable(scan.ip.view()).c_str());
  }
  if (isActiveFilter(scan.login.view())) {
    out.printf("\n for user=\"%s\"", printable(scan.login.view()).c_str());
  }

  const TextTableContext tables{scan, report, totals, model.receivedBase, out};
  writeGroupSection(tables, store.computerGroups(), "Computer", "IP");
  writeGroupSection(tables, store.userGroups(), "Users", "user");

  out.write("\nSummary group statistic\n\n");
  // Lists the user groups only; the computer groups have just their own section.
  writeStatTable(tables, store.userGroups(), "group");
  out.repeat('=', kSummaryRuleWidth);
  out.write("\n\n");

  if (scan.http) {
    // Received is the same base the tables get, while the relayed mail is added to sent here: 0.5
    // Mb and 1536 Mb relayed print as 1 536.500.
    out.printf("\n\nSummary proxy traffic: received %s Mb    send %s Mb\n",
               mbText(tables.receivedBase, report.kb).c_str(),
               mbText(totals.totalSent + totals.relaySentBytes, report.kb).c_str());
  }
  if (scan.dial) writeDialSection(model.dialConnections, totals, out);
  if (totals.errorCount != 0) {
    out.printf("\nerrors detected %ld\n\n", static_cast<long>(totals.errorCount));
  }
  // %g drops trailing zeros: 65536 bytes at 1024 bytes per kb print as 0.0625.
  out.printf("\nProcessing %g Mb in all logs, working time %s\n",
             megabytesScanned(totals.bytesScanned, report.kb),
             workingTimeText(totals.runStart, now).c_str());
  out.printf("\n\n\nGenerated %s in %s", kBanner, dateTimeText(now).c_str());
  out.write("\n");
  out.write(kContactLine1);
  out.write(kContactLine2);
}

}  // namespace ornix
