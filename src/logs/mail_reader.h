// parsemail: the mail phase. (Being built: for now it reads nothing.)
#ifndef ORNIX_LOGS_MAIL_READER_H_
#define ORNIX_LOGS_MAIL_READER_H_

#include "run/error_log.h"
#include "run/run_settings.h"
#include "settings/mail_address_map.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

void parsemail(const RunSettings& settings, const MailAddressMap& mailAddressMap, LogEntry& entry,
               StatsStore& store, RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_MAIL_READER_H_
