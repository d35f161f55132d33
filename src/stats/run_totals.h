// RunTotals: the run-wide figures that the readers write and the reports
// print. One block per run, all zero at start; each field is written by one
// reader only (named beside it).
#ifndef ORNIX_STATS_RUN_TOTALS_H_
#define ORNIX_STATS_RUN_TOTALS_H_

#include <cstdint>

namespace ornix {

struct RunTotals {
  double runStart = 0;      // the moment the run began (run driver)
  double bytesScanned = 0;  // log bytes between start and end positions (all readers)
  int32_t errorCount = 0;   // error-log entries that count as errors (all readers)
  long double totalReceived = 0;  // HTTP bytes in the period, before the filters
  long double totalSent = 0;
  int32_t dialHours = 0;  // summed dial time, carried (dial reader)
  int32_t dialMinutes = 0;
  int32_t dialSeconds = 0;
  long double mailReceivedBytes = 0;  // mail reader
  long double relaySentBytes = 0;
  long double smtpReceivedBytes = 0;
  long double localDeliveredBytes = 0;
  int32_t mailReceivedMessages = 0;
  int32_t relaySentMessages = 0;
  int32_t localDeliveredMessages = 0;
  long double smtpReceivedMessages = 0;  // counted in steps of 1.0
};

}  // namespace ornix

#endif  // ORNIX_STATS_RUN_TOTALS_H_
