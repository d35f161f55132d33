#include "genlogs/mail_log.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "genlogs/http_traffic.h"
#include "genlogs/random.h"

namespace ornix::genlogs {
namespace {

constexpr std::string_view kPrivateServer = "pop.freemail.example";
constexpr std::string_view kSmtpServer = "smtp.isp.example";

constexpr std::array<std::string_view, 6> kOutsideSenders = {
    "news@lists.example",  "orders@supplier.example", "partner@customer.example",
    "info@travel.example", "billing@telecom.example", "team@project.example"};

// The address as a mail program may write it: now and then with capitals,
// which the program's mailbox map must fold.
std::string casedAddress(std::string address, bool capitals) {
  if (capitals) {
    address[0] = static_cast<char>(address[0] - 'a' + 'A');
    const size_t at = address.find('@');
    address[at + 1] = static_cast<char>(address[at + 1] - 'a' + 'A');
  }
  return address;
}

class MailWriter {
 public:
  MailWriter(const MailLogOptions& options, const TimeSpan& span, TextOut& out)
      : options_(options), span_(span), out_(out) {}

  uint32_t left() const { return options_.lines - summary.lines; }

  // Starts a line at `at` (moved on to keep time order, kept within the
  // span): "[stamp] "; the caller writes the rest and ends it.
  char* begin(int64_t at) {
    clock_ = std::min(std::max(clock_, at), span_.last());
    char* p = out_.room(512);
    formatStamp(clock_, p);
    return writeText(p + kStampLength, "] ");
  }
  void end(char* p) {
    out_.advance(writeText(p, out_.eol()));
    ++summary.lines;
  }
  int64_t clock() const { return clock_; }

  MailLogSummary summary;

 private:
  const MailLogOptions& options_;
  const TimeSpan& span_;
  TextOut& out_;
  int64_t clock_ = 0;
};

}  // namespace

MailLogSummary writeMailLog(const MailLogOptions& options, const Names& names, const TimeSpan& span,
                            TextOut& out) {
  Random random(options.seed, 3);
  MailWriter w(options, span, out);
  const uint32_t users = std::max<uint32_t>(names.mailUsers(), 1);
  const double length = static_cast<double>(span.last() - span.first());
  std::string text;  // addresses, made per line: the mail log is small
  for (uint32_t i = 0; w.left() > 0; ++i) {
    const int64_t at =
        span.first() + static_cast<int64_t>(length * i / std::max<uint32_t>(options.lines, 1));
    const uint32_t user = random.below(users);
    const uint32_t kind = random.below(100);
    if (kind < 30) {
      // A POP3 download: the office account, or a private one the router
      // maps to no mailbox.
      const bool office = names.hasPop3Account(user);
      const uint32_t messages = random.oneIn(6) ? 0 : 1 + random.below(6);
      uint64_t bytes = 0;
      for (uint32_t m = 0; m < messages; ++m) bytes += skewedBytes(random, 1500, 200 * 1024);
      char* p = writeText(w.begin(at), "POP3 download: ");
      p = writeText(writeDecimal(p, messages), " messages (");
      p = writeText(writeDecimal(p, bytes), ") from server \"");
      p = writeText(p,
                    office ? (random.oneIn(20) ? "POP.ISP.EXAMPLE" : kPop3Server) : kPrivateServer);
      p = writeText(p, "\", with username \"");
      if (office) p = writeText(p, kPop3Prefix);
      p = writeText(writeText(p, names.login(user)), "\", done");
      w.end(p);
      w.summary.pop3Bytes += bytes;
      w.summary.pop3Messages += messages;
    } else if (kind < 60 && w.left() >= 2) {
      // A message sent out: queued by the router's server, then relayed.
      const uint64_t bytes = skewedBytes(random, 800, 2 * 1024 * 1024);
      text = casedAddress(names.mailAddress(user), random.oneIn(20));
      char* p = writeText(writeText(w.begin(at), "SMTP Server: message from <"), text);
      p = writeText(writeDecimal(writeText(p, "> ("), bytes), " bytes) put in outgoing mail queue");
      w.end(p);
      p = writeText(w.begin(w.clock() + 2 + random.below(8)), "SMTP Send: 1 message (");
      p = writeText(writeDecimal(p, bytes), " bytes) sent through server ");
      w.end(writeText(p, kSmtpServer));
      ++w.summary.queuedMessages;
      w.summary.relayedBytes += bytes;
    } else if (kind < 85) {
      // From outside, for the office.
      const uint64_t bytes = skewedBytes(random, 1000, 500 * 1024);
      char* p = writeDecimal(writeText(w.begin(at), "SMTP Server: message ("), bytes);
      p = writeText(writeText(p, " bytes) received from <"),
                    kOutsideSenders[random.below(kOutsideSenders.size())]);
      w.end(writeText(p, ">"));
      w.summary.smtpReceivedBytes += bytes;
      ++w.summary.smtpReceivedMessages;
    } else {
      // From one office user to others.
      const uint64_t bytes = skewedBytes(random, 500, 300 * 1024);
      const uint32_t recipients = 1 + random.below(4);
      text = names.mailAddress(user);
      char* p = writeDecimal(writeText(w.begin(at), "SMTP Server: message ("), bytes);
      p = writeText(writeText(p, " bytes) received from <"), text);
      p = writeText(writeDecimal(writeText(p, "> delivered to "), recipients),
                    " users, first to <");
      text = names.mailAddress(random.below(users));
      w.end(writeText(writeText(p, text), ">"));
      w.summary.deliveredBytes += bytes;
      w.summary.deliveredMessages += recipients;
    }
  }
  return w.summary;
}

}  // namespace ornix::genlogs
