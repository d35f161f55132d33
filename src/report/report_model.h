// ReportModel and prepareReport: the figures of one report, adjusted once
// before the report is written, so that its writers only read them. Owns
// those adjustments (the carry of the dial times, the zero totals that the
// HTML tables count as 1) and the percentage bases; the layout of the
// reports belongs to their writers.
#ifndef ORNIX_REPORT_REPORT_MODEL_H_
#define ORNIX_REPORT_REPORT_MODEL_H_

#include "report/traffic_chart.h"
#include "settings/run_settings.h"
#include "stats/dial_stat.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// What a report prints, prepared by prepareReport. The store is the run's
// own (read only, and it must outlive the model); the dial list and the
// totals are the model's copies, adjusted as the report prints them.
struct ReportModel {
  const StatsStore& store;
  // The run's connections in list order, each time carried: seconds into
  // minutes, minutes into hours (carryDialTime).
  DialConnections dialConnections;
  // The run totals. For the HTML report a zero localDeliveredBytes is 1, and
  // so is a zero totalSent when a table of the main page divides by it (the
  // http switch is on, or the user summary has mail blocks): the tables make
  // them so before their first row, and the proxy summary after the tables
  // prints the value they leave. The text report takes its totals as they
  // are (its percentages count a zero base as 1 on their own).
  RunTotals totals;
  // The base of every share of received traffic, never 0: htmlReceivedBase
  // or textReceivedBase of the raw totals, as the report format says.
  long double receivedBase = 1;
  // The time axis of every chart of the HTML report (runChartAxis), with
  // the charts setting; no bar without it.
  ChartAxis chartAxis{};
};

// The model of the report that `report.format` chooses, from the run's
// store, dial list and totals, none of which it changes. Call once, after
// the logs are read and the lists sorted.
ReportModel prepareReport(const ScanSettings& scan, const ReportSettings& report,
                          const StatsStore& store, const DialConnections& dialConnections,
                          const RunTotals& totals);

// The HTML report's received base: totalReceived (0 counts as 1), plus
// mailReceivedBytes when the mail switch is on (a zero sum counts as 1).
long double htmlReceivedBase(const ScanSettings& scan, const RunTotals& totals);

// The text report's received base: totalReceived, plus mailReceivedBytes
// when the mail switch is on; a zero sum counts as 1. It differs from the
// HTML base by one byte when there is no HTTP traffic but received mail.
long double textReceivedBase(const ScanSettings& scan, const RunTotals& totals);

// The base of the shares of sent traffic in both reports: totalSent plus
// relaySentBytes.
inline long double sentBase(const RunTotals& totals) {
  return totals.totalSent + totals.relaySentBytes;
}

}  // namespace ornix

#endif  // ORNIX_REPORT_REPORT_MODEL_H_
