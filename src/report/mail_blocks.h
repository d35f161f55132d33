// The POP3 and SMTP blocks of both reports' tables as figures: which amounts
// of a record fill a block's remote and local columns, which total its
// remote shares are taken of, and which run totals close it. Owns that
// choice only; the layout of the blocks belongs to text_tables and
// html_tables, each of which writes both blocks from one table of its own.
#ifndef ORNIX_REPORT_MAIL_BLOCKS_H_
#define ORNIX_REPORT_MAIL_BLOCKS_H_

#include <cstdint>

#include "report/report_model.h"
#include "stats/run_totals.h"
#include "stats/traffic_amounts.h"

namespace ornix {

// What the remote shares of a block are taken of.
enum class MailShareBase {
  kReceived,  // the report's received base
  kSent,      // sentBase(totals)
};

struct MailBlock {
  // The record's amounts in the remote and the local columns.
  long double TrafficAmounts::*remoteBytes;
  int32_t TrafficAmounts::*remoteMessages;
  long double TrafficAmounts::*localBytes;
  int32_t TrafficAmounts::*localMessages;
  MailShareBase remoteBase;  // the local shares are of localDeliveredBytes
  // The closing rows of a table with totals: the "SMTP received" row when
  // set, then the block's total of these run totals beside the local
  // deliveries.
  bool smtpReceivedRow;
  long double RunTotals::*totalBytes;
  int32_t RunTotals::*totalMessages;
};

// Mail fetched from outside (POP3) and delivered locally to a mailbox.
inline constexpr MailBlock kPop3Block{
    .remoteBytes = &TrafficAmounts::pop3RemoteBytes,
    .remoteMessages = &TrafficAmounts::pop3RemoteMessages,
    .localBytes = &TrafficAmounts::pop3LocalBytes,
    .localMessages = &TrafficAmounts::pop3LocalMessages,
    .remoteBase = MailShareBase::kReceived,
    .smtpReceivedRow = true,
    .totalBytes = &RunTotals::mailReceivedBytes,
    .totalMessages = &RunTotals::mailReceivedMessages,
};

// Mail sent out through the relay (SMTP) and sent to a local mailbox.
inline constexpr MailBlock kSmtpBlock{
    .remoteBytes = &TrafficAmounts::smtpRemoteBytes,
    .remoteMessages = &TrafficAmounts::smtpRemoteMessages,
    .localBytes = &TrafficAmounts::smtpLocalBytes,
    .localMessages = &TrafficAmounts::smtpLocalMessages,
    .remoteBase = MailShareBase::kSent,
    .smtpReceivedRow = false,
    .totalBytes = &RunTotals::relaySentBytes,
    .totalMessages = &RunTotals::relaySentMessages,
};

// True when `record` has a row in `block`: remote or local bytes above 0,
// or always with shownull.
inline bool hasMailRow(const MailBlock& block, const TrafficAmounts& record, bool shownull) {
  return record.*block.remoteBytes > 0 || record.*block.localBytes > 0 || shownull;
}

// The base of the remote shares of `block`.
inline long double remoteShareBase(const MailBlock& block, long double receivedBase,
                                   const RunTotals& totals) {
  return block.remoteBase == MailShareBase::kReceived ? receivedBase : sentBase(totals);
}

}  // namespace ornix

#endif  // ORNIX_REPORT_MAIL_BLOCKS_H_
