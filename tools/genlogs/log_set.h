// writeLogSet: one run of genlogs: the three logs, the group files and the
// main settings file in the chosen folder, and the summary of what the logs
// hold. The one place that opens files; the writers it calls render into a
// TextOut.
#ifndef ORNIX_GENLOGS_LOG_SET_H_
#define ORNIX_GENLOGS_LOG_SET_H_

#include <string>

#include "genlogs/dial_log.h"
#include "genlogs/http_log.h"
#include "genlogs/mail_log.h"
#include "genlogs/options.h"

namespace ornix::genlogs {

struct LogSetSummary {
  std::string folder;  // absolute, ending with a separator
  HttpLogSummary http;
  DialLogSummary dial;
  MailLogSummary mail;
};

// Writes the set that `options` describes, and makes the folder "report"
// in it for the HTML report of ornix.ini; a log that is left out (size or
// lines 0) is removed from the folder. Returns false with `error` set
// when the folder cannot be made or a file cannot be written; files written
// before stay.
bool writeLogSet(const GenOptions& options, LogSetSummary& summary, std::string& error);

// The summary as genlogs prints it: one "name: value" line per figure, of
// the logs that were written; byte counts exact (".25" etc. with fractions).
//   http.log lines: 912345
//   http.log received bytes: 98765432
//   dial.log connection time: 123:45:06
std::string summaryText(const GenOptions& options, const LogSetSummary& summary);

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_LOG_SET_H_
