#include "logs/mail_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "logs/log_scan.h"
#include "logs/mail_users.h"
#include "logs/scan_fields.h"
#include "logs/timestamp.h"

namespace ornix {

namespace {

constexpr std::string_view kSmtpServer = "SMTP Server:";

// The mail reader as the skeleton's line handler: what counting a line needs
// besides the line.
struct MailScan {
  MailScan(const ScanSettings& scanSettings, const MailAddressMap& mailAddressMap,
           const Pop3AccountSource& accountSource, LogEntry& runEntry, StatsStore& runStore,
           RunTotals& runTotals, ErrorLog& errorLog)
      : settings(scanSettings),
        pop3Source(accountSource),
        addresses(mailAddressMap),
        filter(scanSettings.login.view()),
        entry(runEntry),
        store(runStore),
        totals(runTotals),
        errors(errorLog) {}

  // Only a log that opened resets these two totals and reads the accounts.
  void opened() {
    totals.relaySentBytes = 0;
    totals.mailReceivedBytes = 0;
    accountIndex.emplace(pop3Source.readAccounts());
  }

  bool line(LogEntry& lineEntry);

  [[gnu::cold, gnu::noinline]] static void reportBadLine(const std::string& name,
                                                         const LogEntry& badEntry,
                                                         ErrorLog& errorLog) {
    // The line as the log has it: the separators the decoder blanked put back.
    char text[LineReader::kMaxPiece + 1];
    const size_t length = std::min(badEntry.line.size(), sizeof text);
    std::memcpy(text, badEntry.line.data(), length);
    badEntry.blanked.restore(text, length);
    errorLog.printf("bad data in line %lld in %s:\n%.*s\n",
                    static_cast<long long>(badEntry.lineNumber),
                    name.c_str(), static_cast<int>(length), text);
  }

  // Counts the entry for `key` when the key passes the login filter. False,
  // counting nothing, when a message count of the user or its group would
  // leave the 32-bit range: the line is bad data.
  [[nodiscard]] bool countFor(FixedText<64>& key) {
    if (!filter.passes(key)) return true;
    if (!store.countsFit(key.view(), ClientList::kUsers, entry)) return false;
    store.newrec(key.view(), ClientList::kUsers, entry, settings.url, errors);
    return true;
  }

  const Pop3AccountIndex& accounts() const { return *accountIndex; }

  const ScanSettings& settings;
  const Pop3AccountSource& pop3Source;
  std::optional<Pop3AccountIndex> accountIndex;  // from opened() on
  const MailAddressIndex addresses;
  const MailLoginFilter filter;
  LogEntry& entry;
  StatsStore& store;
  RunTotals& totals;
  ErrorLog& errors;
};

bool contains(std::string_view line, std::string_view part) {
  return line.find(part) != std::string_view::npos;
}

// `rest` := the line from `skip` characters after the start of the first
// `marker` on; false when the line has no marker or is shorter than that.
bool from(std::string_view line, std::string_view marker, size_t skip, std::string_view& rest) {
  const size_t at = line.find(marker);
  if (at == std::string_view::npos || at + skip > line.size()) return false;
  rest = line.substr(at + skip);
  return true;
}

// "(%Lf)" or "(%Lf bytes)" at the first "(": false when the line has none;
// a text that is no number leaves `bytes` as it was.
bool readBytes(std::string_view line, long double& bytes) {
  std::string_view rest;
  if (!from(line, "(", 1, rest)) return false;
  scanLongDouble(rest, bytes);
  return true;
}

// "(%ld bytes)" at the first "(": the number must be there and fit.
bool readWholeBytes(std::string_view line, int64_t& bytes) {
  std::string_view rest;
  return from(line, "(", 1, rest) && scanInt64(rest, bytes) == ScanResult::kRead;
}

// "%s" at the front of `rest`, minus its last `drop` characters (the closing
// marks the word was read with), cut to `out`; false when no word is there.
template <size_t N>
bool readWordMinus(std::string_view rest, size_t drop, FixedText<N>& out) {
  std::string_view word = scanWord(rest);
  if (word.empty()) return false;
  word.remove_suffix(std::min(drop, word.size()));
  out = word;
  return true;
}

// `marker` "\"%s\"," as in: from server "pop.isp.net", — the blank of the
// marker matches any white space, then a double quote and the word, minus
// its last two characters (the closing quote and the comma).
bool readQuoted(std::string_view line, std::string_view marker, FixedText<2048>& out) {
  std::string_view rest;
  if (!from(line, marker, marker.size(), rest)) return false;
  skipScanSpace(rest);
  if (rest.empty() || rest[0] != '"') return false;
  rest.remove_prefix(1);
  return readWordMinus(rest, 2, out);
}

// The key of an unmapped POP3 line: user, an at sign and the server, cut to
// the key's field.
void joinKey(FixedText<64>& key, std::string_view user, std::string_view server) {
  char buffer[FixedText<64>::kCapacity];
  size_t length = 0;
  for (const std::string_view part : {user, std::string_view("@"), server}) {
    const size_t take = std::min(part.size(), sizeof buffer - length);
    std::memcpy(buffer + length, part.data(), take);
    length += take;
  }
  key.assign(std::string_view(buffer, length));
}

// The user of a sender address: the first mailbox-file user holding it,
// else the address itself. With any mailbox users the address is folded
// first, and an unmapped one keeps that form.
template <size_t N>
void mapSender(FixedText<N>& address, const MailAddressIndex& addresses, LogEntry& entry) {
  if (addresses.empty()) {
    entry.loginName = address.view();
    return;
  }
  foldInPlace(address.data(), address.size());
  const FixedText<64>* user = addresses.findUser(address.view());
  entry.loginName = user != nullptr ? user->view() : address.view();
}

bool countPop3(MailScan& scan, std::string_view line) {
  LogEntry& entry = scan.entry;
  if (!readBytes(line, entry.pop3RemoteBytes)) return false;
  scan.totals.mailReceivedBytes += entry.pop3RemoteBytes;
  std::string_view rest;
  if (!from(line, "download:", 9, rest)) return false;
  // A count that is no number leaves the line's count at 0.
  if (scanInt32(rest, entry.pop3RemoteMessages) == ScanResult::kOverflow) return false;
  if (!addChecked(scan.totals.mailReceivedMessages, entry.pop3RemoteMessages)) return false;
  FixedText<2048> server;
  if (!readQuoted(line, "from server ", server)) return false;
  if (!readQuoted(line, "with username ", entry.tag)) return false;
  const std::string* mailbox = nullptr;
  if (!scan.accounts().empty()) {
    foldInPlace(server.data(), server.size());
    mailbox = scan.accounts().findMailbox(server.view(), entry.tag.view());
  }
  if (mailbox != nullptr) {
    entry.loginName = *mailbox;
  } else {
    joinKey(entry.loginName, entry.tag.view(), server.view());
  }
  return scan.countFor(entry.loginName);
}

bool countQueued(MailScan& scan, std::string_view line) {
  LogEntry& entry = scan.entry;
  if (!readBytes(line, entry.smtpRemoteBytes)) return false;
  std::string_view rest;
  FixedText<128> sender;
  if (!from(line, "<", 1, rest) || !readWordMinus(rest, 1, sender)) return false;
  mapSender(sender, scan.addresses, entry);
  entry.smtpRemoteMessages = 1;
  if (!addChecked(scan.totals.relaySentMessages, 1)) return false;
  return scan.countFor(entry.loginName);
}

bool countRelayed(MailScan& scan, std::string_view line) {
  if (!readBytes(line, scan.entry.smtpRemoteBytes)) return false;
  scan.totals.relaySentBytes += scan.entry.smtpRemoteBytes;
  return true;
}

bool countReceived(MailScan& scan, std::string_view line) {
  int64_t bytes = 0;
  if (!readWholeBytes(line, bytes)) return false;
  scan.totals.mailReceivedBytes += static_cast<long double>(bytes);
  scan.totals.smtpReceivedBytes += static_cast<long double>(bytes);
  if (!addChecked(scan.totals.mailReceivedMessages, 1)) return false;
  scan.totals.smtpReceivedMessages += 1.0L;
  return true;
}

bool countDelivered(MailScan& scan, std::string_view line) {
  LogEntry& entry = scan.entry;
  int64_t bytes = 0;
  int32_t users = 0;
  std::string_view rest;
  if (!readWholeBytes(line, bytes)) return false;
  if (!from(line, "delivered to", 13, rest) || scanInt32(rest, users) != ScanResult::kRead) {
    return false;
  }
  if (!addChecked(scan.totals.localDeliveredMessages, users)) return false;
  scan.totals.localDeliveredBytes += static_cast<long double>(bytes);

  // The recipient is counted as written, without mapping.
  if (!from(line, "to <", 4, rest) || !readWordMinus(rest, 1, entry.loginName)) return false;
  entry.pop3LocalBytes = static_cast<long double>(bytes);
  entry.pop3LocalMessages = 1;
  entry.smtpLocalMessages = 0;
  if (!scan.countFor(entry.loginName)) return false;

  FixedText<64> sender;
  if (!from(line, "received from <", 15, rest) || !readWordMinus(rest, 1, sender)) return false;
  mapSender(sender, scan.addresses, entry);
  entry.smtpLocalBytes = static_cast<long double>(bytes);
  entry.smtpLocalMessages = users;
  entry.pop3LocalBytes = 0;
  entry.pop3LocalMessages = 0;
  return scan.countFor(entry.loginName);
}

// One line; false when it is bad data. A line may be of several kinds,
// handled in this order; what a kind added before a part turned out to be
// missing stays added.
bool countMailLine(MailScan& scan) {
  LogEntry& entry = scan.entry;
  const std::string_view line(entry.line.data(), entry.line.size());
  const size_t bracket = line.rfind('[');
  if (bracket == std::string_view::npos) return true;
  if (!decodeTimestamp(entry.line, bracket, scan.settings.currentYear, entry)) return false;
  if (!scan.settings.period.contains(entry.time)) return true;

  const bool smtpServer = contains(line, kSmtpServer);
  if (entry.tag.view() == "POP3" && !countPop3(scan, line)) return false;
  if (smtpServer && contains(line, "put in outgoing mail queue") && !countQueued(scan, line)) {
    return false;
  }
  if (contains(line, "SMTP Send:") && contains(line, "sent through server") &&
      !countRelayed(scan, line)) {
    return false;
  }
  const bool delivered = contains(line, "delivered");
  if (smtpServer && !delivered && contains(line, "received") && !countReceived(scan, line)) {
    return false;
  }
  if (smtpServer && delivered && !countDelivered(scan, line)) return false;
  return true;
}

bool MailScan::line(LogEntry& lineEntry) {
  lineEntry.clearAmounts();
  return countMailLine(*this);
}

// The probes print the line number the reader before left (mail reads
// first: the run's start value).
constexpr ScanRules kMailRules{StampLayout::kStampFirst, LineNumberReset::kAfterPositioning};

}  // namespace

LogRead parsemail(LogSource& log, const ScanSettings& settings,
                  const MailAddressMap& mailAddressMap, const Pop3AccountSource& pop3Source,
                  LogEntry& entry, StatsStore& store, RunTotals& totals, ErrorLog& errors) {
  MailScan scan(settings, mailAddressMap, pop3Source, entry, store, totals, errors);
  return scanLog(ScanContext{log, settings, entry, totals, errors}, kMailRules, scan);
}

}  // namespace ornix
