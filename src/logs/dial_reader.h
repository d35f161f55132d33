// parsedial: the dial phase. (Being built: for now it reads nothing.)
#ifndef ORNIX_LOGS_DIAL_READER_H_
#define ORNIX_LOGS_DIAL_READER_H_

#include "logs/dial_stat.h"
#include "run/error_log.h"
#include "run/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"

namespace ornix {

void parsedial(const RunSettings& settings, LogEntry& entry, DialConnections& dialConnections,
               RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_DIAL_READER_H_
