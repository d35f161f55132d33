// writeMailLog: the mail log of a run, in the line format the program's
// mail reader takes (docs/log_formats.md), in time order over the span:
// POP3 downloads of the office's accounts (those of pop3.reg, and private
// ones that no account maps), messages the office sends (queued, then sent
// through the ISP's server), messages from outside and local deliveries.
// The senders and recipients are the mailboxes of the Names.
#ifndef ORNIX_GENLOGS_MAIL_LOG_H_
#define ORNIX_GENLOGS_MAIL_LOG_H_

#include <cstdint>

#include "genlogs/calendar.h"
#include "genlogs/names.h"
#include "genlogs/text_out.h"

namespace ornix::genlogs {

struct MailLogOptions {
  uint64_t seed = 1;
  uint32_t lines = 300;  // the log has exactly this many lines
};

// What the log holds, as the program's mail totals should show it over the
// whole span.
struct MailLogSummary {
  uint32_t lines = 0;
  uint64_t pop3Bytes = 0;  // POP3 downloads
  uint32_t pop3Messages = 0;
  uint64_t smtpReceivedBytes = 0;  // messages from outside ("received from")
  uint32_t smtpReceivedMessages = 0;
  uint32_t queuedMessages = 0;     // put in the outgoing queue
  uint64_t relayedBytes = 0;       // sent through the ISP's server
  uint64_t deliveredBytes = 0;     // local deliveries
  uint32_t deliveredMessages = 0;  // their recipients
};

// Writes the log to `out`; `names` must have at least one mail user.
MailLogSummary writeMailLog(const MailLogOptions& options, const Names& names, const TimeSpan& span,
                            TextOut& out);

}  // namespace ornix::genlogs

#endif  // ORNIX_GENLOGS_MAIL_LOG_H_
