#include "report/report_model.h"

#include "report/html_charts.h"
#include "report/html_tables.h"

namespace ornix {

namespace {

void makeAtLeastOne(long double& value) {
  if (value == 0) value = 1;
}

}  // namespace

ReportModel prepareReport(const ScanSettings& scan, const ReportSettings& report,
                          const StatsStore& store, const DialConnections& dialConnections,
                          const RunTotals& totals) {
  ReportModel model{store, dialConnections, totals};
  // The totals of the dial reader are carried already.
  for (DialStat& dial : model.dialConnections) {
    carryDialTime(dial.hours, dial.minutes, dial.seconds);
  }
  // The text report and the exports take the totals as they are.
  if (report.format != ReportFormat::kHtml) {
    model.receivedBase = textReceivedBase(scan, totals);
    return model;
  }
  model.receivedBase = htmlReceivedBase(scan, totals);
  // The tables that divide by totalSent: the HTTP blocks, the first of which
  // is the computer summary's, and the mail blocks, the first of which is
  // the user summary's. Without either it stays as it is, and so it reaches
  // the proxy summary. localDeliveredBytes is printed in mail blocks only.
  if (scan.http || (scan.mail && htmlMailBlocksShown(report, totals))) {
    makeAtLeastOne(model.totals.totalSent);
  }
  makeAtLeastOne(model.totals.localDeliveredBytes);
  if (report.charts) model.chartAxis = runChartAxis(store);
  return model;
}

long double htmlReceivedBase(const ScanSettings& scan, const RunTotals& totals) {
  long double base = totals.totalReceived;
  if (base == 0) base = 1;
  if (scan.mail) {
    base += totals.mailReceivedBytes;
    if (base == 0) base = 1;
  }
  return base;
}

long double textReceivedBase(const ScanSettings& scan, const RunTotals& totals) {
  long double base = totals.totalReceived;
  if (scan.mail) base += totals.mailReceivedBytes;
  return base == 0 ? 1 : base;
}

}  // namespace ornix
