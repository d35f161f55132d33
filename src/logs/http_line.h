// httpline: the parser of one HTTP log line, "client identity login
// [timestamp zone] "METHOD target protocol" status bytes". It fills the
// LogEntry in place; it reads no file and writes no message.
#ifndef ORNIX_LOGS_HTTP_LINE_H_
#define ORNIX_LOGS_HTTP_LINE_H_

#include <cstdint>

#include "stats/log_entry.h"

namespace ornix {

enum class HttpLineResult {
  kNoBracket,  // the line has no "[": no field was changed
  kBadData,    // the timestamp does not convert: the reader reports the line
  kOk,
};

// Parses entry.line (changing it in place: the timestamp separators are
// blanked) into `entry`:
// - clientAddress: the first white-space-delimited token, cut to 45 (the
//   longest textual IPv6 address);
// - loginName: from after the blank that ends the second column (found from
//   the whole first token's length + 1) up to the blank before the first
//   "[", cut to 63;
// - day .. second, tag and time: the timestamp at the first "[";
// - sent (a line holding "\"POST") or received (any other line): the number
//   after the last blank, as a long double; a token that is no number, an
//   infinite one or not-a-number leaves the amount as it was;
// - site (a GET line: "GET" anywhere, the first one, and no "\"POST"): the
//   text from 4 characters after "GET" up to a blank or the end of the line,
//   cut after its (urlLevel + 2)-th "/"; entry.siteSet becomes true.
// Texts are cut silently to their fields. Steps after a timestamp that does
// not convert are not taken. `currentYear` places two-digit years.
// With SiteField::kSkip (a run that files no sites) the site is left out:
// neither cut nor copied, and entry.siteSet stays false.
enum class SiteField { kRead, kSkip };
HttpLineResult httpline(LogEntry& entry, int32_t urlLevel, int currentYear,
                        SiteField siteField = SiteField::kRead);

}  // namespace ornix

#endif  // ORNIX_LOGS_HTTP_LINE_H_
