// parsemail: the mail phase. It reads the mail log once, keeps the run's
// mail totals and counts each POP3 download, queued message and delivery of
// the period for the user it concerns, through the statistics store. The
// reading is the reader skeleton's (logs/log_scan.h); the line formats are
// described in docs/log_formats.md; the mappings to users belong to
// mail_users.h.
#ifndef ORNIX_LOGS_MAIL_READER_H_
#define ORNIX_LOGS_MAIL_READER_H_

#include "base/error_log.h"
#include "logs/log_scan.h"
#include "logs/log_source.h"
#include "settings/mail_address_map.h"
#include "settings/pop3_accounts.h"
#include "settings/run_settings.h"
#include "stats/log_entry.h"
#include "stats/run_totals.h"
#include "stats/stats_store.h"

namespace ornix {

// Reads the mail log `log` (not yet opened; between the positions found by
// getposlog with fast positioning) line by line into `entry`. When the log
// opened, it reads the POP3 accounts from `pop3Source` once, resets
// totals.relaySentBytes and totals.mailReceivedBytes, and then, for every
// line stamped within settings.period, adds to the mail totals and
// counts the line's users in `store` (list users) when they pass the mail
// login filter settings.login; users are found through the accounts and
// `mailAddressMap`. totals.bytesScanned gains the bytes between the
// positions. A log that cannot be opened writes "%s open error!\n"; a bad
// line writes "bad data in line %ld in %s:\n%s\n" with the log's name and
// the line itself; each counts in totals.errorCount. `mailAddressMap` is
// only read; entry.line is left empty.
LogRead parsemail(LogSource& log, const ScanSettings& settings,
                  const MailAddressMap& mailAddressMap, const Pop3AccountSource& pop3Source,
                  LogEntry& entry, StatsStore& store, RunTotals& totals, ErrorLog& errors);

}  // namespace ornix

#endif  // ORNIX_LOGS_MAIL_READER_H_
