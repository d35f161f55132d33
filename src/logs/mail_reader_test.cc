/*
 * Runs parsemail over short logs and compares the run totals, the per-user records and the error
 * text with worked-out values. A MailSetup holds the filter, tables, period and mode of a run;
 * MailRun does the whole run in its constructor, and the test then reads the results from its
 * members. The logs are put together from five sample lines, one per kind of mail event, which the
 * cases vary by replacing a part. Two tests call parsemail directly, since they need a file that
 * does not exist or totals that are not zero at the start.
 */
#include "logs/mail_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "logs/log_source.h"
#include "logs/positioning.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

// Used both for reading the period's bounds and as the scan's current year, so that the two agree
// on dates.
constexpr int kYear = 2002;

// Hands out a fixed account table and counts how often it is asked for.
class FakeAccounts : public Pop3AccountSource {
 public:
  explicit FakeAccounts(std::vector<pop3l> accounts) : accounts_(std::move(accounts)) {}
  std::vector<pop3l> readAccounts() const override {
    ++reads;
    return accounts_;
  }
  // Mutable because readAccounts is const. The tests expect 1 after a log that opened and 0 after
  // one that did not.
  mutable int reads = 0;

 private:
  std::vector<pop3l> accounts_;
};

// A text that cannot be parsed is recorded as a failure but does not stop the test, which goes on
// with whatever value holds then.
double at(std::string_view text) {
  double value = 0;
  EXPECT_TRUE(parseDateTime(text, kYear, value)) << text;
  return value;
}

// The defaults count every user, with no accounts and no address map, over a November that holds
// the stamp of the sample lines. The login and the two bounds are views, so their text must live
// until the run is built; the callers pass literals.
struct MailSetup {
  std::string_view login = "*";
  std::vector<pop3l> accounts;
  MailAddressMap addresses;
  std::string_view begin = "1.11.2002";
  std::string_view end = "30.11.2002 23:59:59";
  ScanMode mode = ScanMode::kFull;
};

MailSetup loginFilter(std::string_view login) {
  MailSetup setup;
  setup.login = login;
  return setup;
}
MailSetup withAccounts(std::vector<pop3l> accounts) {
  MailSetup setup;
  setup.accounts = std::move(accounts);
  return setup;
}
MailSetup withAddresses(MailAddressMap addresses) {
  MailSetup setup;
  setup.addresses = std::move(addresses);
  return setup;
}

// One run of the mail reader on `log` (in memory, named PATH).
struct MailRun {
  // Only the addresses and the accounts are moved out of `setup`, so the body can still read its
  // other fields. Both are members because parsemail takes them by reference and the tests may
  // look at them afterwards.
  MailRun(const std::string& log, MailSetup setup)
      : mailAddressMap(std::move(setup.addresses)), source(std::move(setup.accounts)) {
    // The log lives only as long as the constructor; what the tests look at later is in the
    // members.
    MemoryLog bytes("PATH", log);
    settings.scan.currentYear = kYear;
    settings.scan.login = setup.login;
    settings.scan.period.begin = at(setup.begin);
    settings.scan.period.end = at(setup.end);
    settings.scan.scanMode = setup.mode;
    parsemail(bytes, settings.scan, mailAddressMap, source, entry, store, totals, errors);
  }

  // Compares the name exactly, case included, so a lookup also checks whether the reader folded
  // the key. The pointer leads into this run's store and is null when no record has that name.
  const ClientStat* user(std::string_view name) const {
    for (const ClientStat& record : store.users()) {
      if (record.name.view() == name) return &record;
    }
    return nullptr;
  }

  // Keeps the store's order, so the expected lists also fix which user was counted first.
  std::vector<std::string> userNames() const {
    std::vector<std::string> names;
    for (const ClientStat& record : store.users()) names.push_back(record.name.str());
    return names;
  }

  RunSettings settings;
  MailAddressMap mailAddressMap;
  FakeAccounts source;
  LogEntry entry;
  StatsStore store;
  RunTotals totals;
  ErrorLog errors;
};

constexpr std::string_view kStamp = "[05/Nov/2002:20:07:04] ";
const std::string kPop3 = std::string(kStamp) +
                          "POP3 download: 3 messages (12345) from server \"POP.ISP.NET\", with "
                          "username \"john\", done\n";
// The sender's case differs from the form in annasAddresses, so finding anna there needs a folded
// lookup.
const std::string kQueued = std::string(kStamp) +
                            "SMTP Server: message from <ANNA@corp.local> (2048 bytes) put in "
                            "outgoing mail queue\n";
const std::string kRelayed = std::string(kStamp) +
                             "SMTP Send: 1 message (4096 bytes) sent through server smtp.isp.net\n";
const std::string kReceived =
    std::string(kStamp) + "SMTP Server: message (512 bytes) received from <x@outside.org>\n";
// Contains "received from" like the line above, yet it is expected to count as a local delivery
// and leave the received totals at 0.
const std::string kDelivered = std::string(kStamp) +
                               "SMTP Server: message (1000 bytes) received from <Anna@Corp.local> "
                               "delivered to 3 users to <Bob@corp.local>\n";

// The address that the sample lines use is the second in anna's list, so a match shows that the
// search goes past the first one.
MailAddressMap annasAddresses() {
  MailAddressMap map(2);
  map[0].userName = "anna";
  map[0].addresses = {"a.smith@corp.local", "anna@corp.local"};
  map[1].userName = "bob";
  map[1].addresses = {"bob@corp.local"};
  return map;
}

// Where a case replaces a part of one of the lines above.
std::string with(const std::string& line, std::string_view part, std::string_view by) {
  std::string result = line;
  const size_t p = result.find(part);
  // A part that is not in the line fails the test, since the case would otherwise run on an
  // unchanged line. The check below keeps npos away from replace, which would throw.
  EXPECT_NE(std::string::npos, p) << part;
  if (p != std::string::npos) result.replace(p, part.size(), by);
  return result;
}

// Each case is a run of its own from zeroed totals. The rows with a damaged line show how far a
// kind gets before it gives up: a POP3 line without "(" adds nothing, while one without
// "download:" has already added its 12345 bytes.
TEST(MailReaderTest, KeepsTheRunTotalsOfEveryKind) {
  struct Case {
    std::string_view what;
    std::string log;
    int errorCount;
    long double mailReceivedBytes;
    int32_t mailReceivedMessages;
    long double relaySentBytes;
    int32_t relaySentMessages;
    long double smtpReceivedBytes, smtpReceivedMessages, localDeliveredBytes;
    int32_t localDeliveredMessages;
  };
  // The numbers follow the order of the fields above. In "all kinds" the received bytes are 12345
  // + 512 = 12857 and the messages 3 + 1 = 4, as POP3 downloads and SMTP receipts share those
  // totals. 2147483648 is one past the 32-bit range and 9223372036854775808 one past the signed
  // 64-bit range. In the row past the 32-bit total, the second line's one message no longer fits,
  // but its bytes stay: 2 * 12345 = 24690.
  const Case kCases[] = {
      {"pop3 download", kPop3, 0, 12345, 3, 0, 0, 0, 0, 0, 0},
      {"queued", kQueued, 0, 0, 0, 0, 1, 0, 0, 0, 0},
      {"relayed: no message count", kRelayed, 0, 0, 0, 4096, 0, 0, 0, 0, 0},
      {"received", kReceived, 0, 512, 1, 0, 0, 512, 1, 0, 0},
      {"delivered", kDelivered, 0, 0, 0, 0, 0, 0, 0, 1000, 3},
      {"queued and received",
       with(kQueued, "message from", "message received from"), 0, 2048, 1, 0, 1, 2048, 1, 0, 0},
      {"all kinds", kPop3 + kQueued + kRelayed + kReceived + kDelivered, 0, 12857, 4, 4096, 1, 512,
       1, 1000, 3},
      {"outside the period", with(kDelivered, "05/Nov", "05/Dec"), 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"no bracket", "SMTP Server: message (512 bytes) received\n", 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"bad timestamp", with(kReceived, "Nov", "nov"), 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"pop3 bytes no number", with(kPop3, "(12345)", "(many)"), 0, 0, 3, 0, 0, 0, 0, 0, 0},
      {"pop3 count no number", with(kPop3, "download: 3", "download: x"), 0, 12345, 0, 0, 0, 0, 0,
       0, 0},
      {"pop3 without (", with(kPop3, "(12345)", "12345"), 1, 0, 0, 0, 0, 0, 0, 0, 0},
      // What a kind added before the missing part stays added.
      {"pop3 without download:", with(kPop3, "download:", "download"), 1, 12345, 0, 0, 0, 0, 0, 0,
       0},
      {"pop3 count overflows", with(kPop3, "download: 3", "download: 2147483648"), 1, 12345, 0, 0,
       0, 0, 0, 0, 0},
      {"pop3 without server", with(kPop3, "from server", "from host"), 1, 12345, 3, 0, 0, 0, 0, 0,
       0},
      {"pop3 server not quoted", with(kPop3, "\"POP.ISP.NET\"", "POP.ISP.NET"), 1, 12345, 3, 0, 0,
       0, 0, 0, 0},
      {"pop3 without username", with(kPop3, "with username", "with user"), 1, 12345, 3, 0, 0, 0,
       0, 0, 0},
      {"queued without (", with(kQueued, "(2048 bytes)", "2048 bytes"), 1, 0, 0, 0, 0, 0, 0, 0, 0},
      {"queued without <", with(kQueued, "<ANNA@corp.local>", "ANNA@corp.local"), 1, 0, 0, 0, 0,
       0, 0, 0, 0},
      {"relayed without (", with(kRelayed, "(4096 bytes)", "4096 bytes"), 1, 0, 0, 0, 0, 0, 0, 0,
       0},
      {"received bytes no number", with(kReceived, "(512 bytes)", "(some bytes)"), 1, 0, 0, 0, 0,
       0, 0, 0, 0},
      {"received bytes overflow", with(kReceived, "(512", "(9223372036854775808"), 1, 0, 0, 0, 0,
       0, 0, 0, 0},
      {"message counts past the 32-bit total",
       with(kPop3, "download: 3", "download: 2147483647") +
           with(kPop3, "download: 3", "download: 1"),
       1, 24690, 2147483647, 0, 0, 0, 0, 0, 0},
      {"received bytes over 32 bits", with(kReceived, "(512", "(5000000000"), 0, 5000000000, 1, 0,
       0, 5000000000, 1, 0, 0},
      {"delivered bytes no number", with(kDelivered, "(1000 bytes)", "(- bytes)"), 1, 0, 0, 0, 0, 0,
       0, 0, 0},
      {"delivered without delivered to", with(kDelivered, "delivered to 3", "delivered, 3"), 1, 0,
       0, 0, 0, 0, 0, 0, 0},
      {"delivered count no number", with(kDelivered, "to 3 users", "to all users"), 1, 0, 0, 0, 0,
       0, 0, 0, 0},
      {"delivered without to <", with(kDelivered, "to <Bob@corp.local>", "Bob"), 1, 0, 0, 0, 0, 0,
       0, 1000, 3},
      {"delivered without received from <", with(kDelivered, "received from <", "sent by "), 1, 0,
       0, 0, 0, 0, 0, 1000, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The empty filter counts no user, but the parts that name one are still looked for: a queued
    // line without "<" is bad data here too.
    const MailRun run(c.log, loginFilter(""));
    EXPECT_EQ(c.errorCount, run.totals.errorCount) << run.errors.text();
    EXPECT_EQ(c.mailReceivedBytes, run.totals.mailReceivedBytes);
    EXPECT_EQ(c.mailReceivedMessages, run.totals.mailReceivedMessages);
    EXPECT_EQ(c.relaySentBytes, run.totals.relaySentBytes);
    EXPECT_EQ(c.relaySentMessages, run.totals.relaySentMessages);
    EXPECT_EQ(c.smtpReceivedBytes, run.totals.smtpReceivedBytes);
    EXPECT_EQ(c.smtpReceivedMessages, run.totals.smtpReceivedMessages);
    EXPECT_EQ(c.localDeliveredBytes, run.totals.localDeliveredBytes);
    EXPECT_EQ(c.localDeliveredMessages, run.totals.localDeliveredMessages);
    EXPECT_TRUE(run.store.users().empty());  // the empty filter passes no key
  }
}

TEST(MailReaderTest, BadLinesAreWrittenWithTheirLineNumberAndText) {
  const MailRun run("no bracket here\n" + with(kReceived, "Nov", "nov") + kReceived,
                    loginFilter(""));
  // The text ends in two line breaks: the log line keeps its own, and the message format adds
  // another.
  EXPECT_EQ(
      "bad data in line 2 in PATH:\n"
      "[05/nov/2002:20:07:04] SMTP Server: message (512 bytes) received from <x@outside.org>\n"
      "\n",
      run.errors.text());
  EXPECT_EQ(1, run.totals.errorCount);
  EXPECT_EQ(3, run.entry.lineNumber);
  EXPECT_EQ(1, run.totals.mailReceivedMessages);
}

TEST(MailReaderTest, MissingLogIsAnOpenErrorAndReadsNoAccounts) {
  test_support::TempFolder dir;
  RunSettings settings;
  // The folder is new and nothing is written to it, so the open must fail.
  FileLog log(dir.file("none.log"));
  const MailAddressMap map;
  const FakeAccounts source({{"pop.isp.net", "anna", "john"}});
  LogEntry entry;
  StatsStore store;
  RunTotals totals;
  ErrorLog errors;
  parsemail(log, settings.scan, map, source, entry, store, totals, errors);
  EXPECT_EQ(dir.file("none.log") + " open error!\n", errors.text());
  EXPECT_EQ(1, totals.errorCount);
  // The accounts are asked for after the log has opened, so a missing log costs no read of them.
  EXPECT_EQ(0, source.reads);
  EXPECT_EQ(0.0, totals.bytesScanned);
}

// All four totals start at 7, so a reset can be told from an addition: 512 and 4096 have lost the
// 7, while 7 + 512 = 519 and 7 + 1 = 8 have kept it.
TEST(MailReaderTest, ScanResetsTwoTotalsAndAddsToTheOthers) {
  RunSettings settings;
  settings.scan.currentYear = kYear;
  MemoryLog log("mail.log", kReceived + kRelayed);
  const MailAddressMap map;
  const FakeAccounts source({});
  LogEntry entry;
  StatsStore store;
  RunTotals totals;
  totals.mailReceivedBytes = 7;
  totals.relaySentBytes = 7;
  totals.smtpReceivedBytes = 7;
  totals.mailReceivedMessages = 7;
  ErrorLog errors;
  parsemail(log, settings.scan, map, source, entry, store, totals, errors);
  EXPECT_EQ(512, totals.mailReceivedBytes);
  EXPECT_EQ(4096, totals.relaySentBytes);
  EXPECT_EQ(519, totals.smtpReceivedBytes);
  EXPECT_EQ(8, totals.mailReceivedMessages);
  EXPECT_EQ(1, source.reads);
  EXPECT_EQ(static_cast<double>(kReceived.size() + kRelayed.size()), totals.bytesScanned);
}

// The amounts a user record should hold; unlisted ones are 0.
struct Amounts {
  // Designated initialisers must name fields in the order of declaration, so the cases below give
  // bytes before messages.
  long double smtpRemoteBytes = 0, pop3RemoteBytes = 0, smtpLocalBytes = 0, pop3LocalBytes = 0;
  int32_t pop3LocalMessages = 0, pop3RemoteMessages = 0, smtpLocalMessages = 0,
          smtpRemoteMessages = 0;
};

// A null record ends this helper but not the test that called it, because ASSERT_NE only returns
// from the function it stands in.
void expectAmounts(const Amounts& expected, const ClientStat* record) {
  ASSERT_NE(nullptr, record);
  SCOPED_TRACE(record->name.str());
  // These two and the sites belong to the same record but must stay untouched by mail lines.
  EXPECT_EQ(0, record->received);
  EXPECT_EQ(0, record->sent);
  EXPECT_EQ(expected.smtpRemoteBytes, record->smtpRemoteBytes);
  EXPECT_EQ(expected.pop3RemoteBytes, record->pop3RemoteBytes);
  EXPECT_EQ(expected.smtpLocalBytes, record->smtpLocalBytes);
  EXPECT_EQ(expected.pop3LocalBytes, record->pop3LocalBytes);
  EXPECT_EQ(expected.pop3LocalMessages, record->pop3LocalMessages);
  EXPECT_EQ(expected.pop3RemoteMessages, record->pop3RemoteMessages);
  EXPECT_EQ(expected.smtpLocalMessages, record->smtpLocalMessages);
  EXPECT_EQ(expected.smtpRemoteMessages, record->smtpRemoteMessages);
  EXPECT_TRUE(record->sites.empty());
}

TEST(MailReaderTest, Pop3LinesCountForTheAccountsMailbox) {
  // The account's server matches without regard to case, and its mailbox "Anna" comes out folded
  // as the key.
  const MailRun mapped(kPop3, withAccounts({{"pop.isp.net", "Anna", "john"}}));
  EXPECT_EQ((std::vector<std::string>{"anna"}), mapped.userNames());
  expectAmounts({.pop3RemoteBytes = 12345, .pop3RemoteMessages = 3}, mapped.user("anna"));

  // Without a matching account the key is user@server; the server is
  // lower-cased only when accounts exist.
  const MailRun noAccounts(kPop3, MailSetup{});
  EXPECT_EQ((std::vector<std::string>{"john@POP.ISP.NET"}), noAccounts.userNames());
  // The account's user "John" is not the line's "john", as users are compared exactly. No mailbox
  // is found, but since the table is not empty the server in the key is folded.
  const MailRun otherUser(kPop3, withAccounts({{"pop.isp.net", "Anna", "John"}}));
  EXPECT_EQ((std::vector<std::string>{"john@pop.isp.net"}), otherUser.userNames());
  expectAmounts({.pop3RemoteBytes = 12345, .pop3RemoteMessages = 3},
                otherUser.user("john@pop.isp.net"));
}

// A count that would take a user's 32-bit message count past its range
// (the run's total need not: negative counts take it back) makes the line
// bad data, and it counts nothing for the user.
TEST(MailReaderTest, AUsersMessageCountCannotWrap) {
  // Builds a POP3 line with its own count and user. The count is taken by value because append
  // changes it.
  const auto pop3 = [](std::string messages, std::string_view user) {
    std::string quoted = "\"";
    quoted.append(user).append("\"");
    return with(with(kPop3, "3 messages", messages.append(" messages")), "\"john\"", quoted);
  };
  const MailRun run(pop3("2147483647", "john") + pop3("-2147483647", "mary") + pop3("5", "john") +
                        pop3("1", "mary"),
                    MailSetup{});
  EXPECT_EQ(1, run.totals.errorCount);
  EXPECT_NE(std::string::npos, run.errors.text().find("bad data in line 3 in PATH:"));
  ASSERT_NE(nullptr, run.user("john@POP.ISP.NET"));
  EXPECT_EQ(INT32_MAX, run.user("john@POP.ISP.NET")->pop3RemoteMessages);
  EXPECT_EQ(-2147483646, run.user("mary@POP.ISP.NET")->pop3RemoteMessages);
}

// A queued line counts one message and its bytes as remote SMTP for the sender, whose address is
// replaced by the user name when the map holds it.
TEST(MailReaderTest, QueuedLinesCountForTheMappedSender) {
  const MailRun mapped(kQueued, withAddresses(annasAddresses()));
  EXPECT_EQ((std::vector<std::string>{"anna"}), mapped.userNames());
  expectAmounts({.smtpRemoteBytes = 2048, .smtpRemoteMessages = 1}, mapped.user("anna"));
  EXPECT_EQ(1, mapped.totals.relaySentMessages);

  // An unmapped sender is the key: lower-cased when the mailbox file has users.
  const MailRun unmapped(with(kQueued, "ANNA@", "Carl@"), withAddresses(annasAddresses()));
  EXPECT_EQ((std::vector<std::string>{"carl@corp.local"}), unmapped.userNames());
  // With an empty map the sender is not folded and becomes the key as written.
  const MailRun noMap(kQueued, MailSetup{});
  EXPECT_EQ((std::vector<std::string>{"ANNA@corp.local"}), noMap.userNames());
}

TEST(MailReaderTest, LongAddressesAreCutToTheirFields) {
  // A queued sender keeps 127 characters for the mapping, and a key 63.
  const std::string sender = std::string(120, 'q') + "@corp.local";  // 131 characters
  MailAddressMap map(1);
  map[0].userName = "quinn";
  // The map holds the cut form, which ends in "@corp.l". The lookup can only succeed if the reader
  // cuts the sender to 127 characters before it searches.
  map[0].addresses = {sender.substr(0, 127)};
  const MailRun mapped(with(kQueued, "ANNA@corp.local", sender), withAddresses(map));
  EXPECT_EQ((std::vector<std::string>{"quinn"}), mapped.userNames());

  const MailRun unmapped(with(kDelivered, "Bob@corp.local", sender), loginFilter("*"));
  // Stops the test if a record is missing, since the next line indexes the list. The two records
  // are the long recipient and the line's sender.
  ASSERT_EQ(2u, unmapped.store.users().size());
  EXPECT_EQ(sender.substr(0, 63), unmapped.store.users()[0].name.view());
}

// The two sides count differently: the recipient gets one message, the sender the 3 users of the
// line. Both get the 1000 bytes once, not multiplied by 3.
TEST(MailReaderTest, DeliveryCountsForRecipientAndSender) {
  const MailRun run(kDelivered, withAddresses(annasAddresses()));
  // The recipient is counted as written, not mapped.
  EXPECT_EQ((std::vector<std::string>{"Bob@corp.local", "anna"}), run.userNames());
  expectAmounts({.pop3LocalBytes = 1000, .pop3LocalMessages = 1}, run.user("Bob@corp.local"));
  expectAmounts({.smtpLocalBytes = 1000, .smtpLocalMessages = 3}, run.user("anna"));
  EXPECT_EQ(3, run.totals.localDeliveredMessages);
}

TEST(MailReaderTest, LoginFilterChoosesTheUsersCounted) {
  // No accounts or addresses are set, so the keys are the names in the lines themselves.
  const std::string log = kPop3 + kQueued + kDelivered;
  struct Case {
    std::string_view login;
    std::vector<std::string> users;
  };
  const Case kCases[] = {
      {"", {}},
      // The sender of the delivery is the queued line's sender in another form.
      {"*", {"john@POP.ISP.NET", "ANNA@corp.local", "Bob@corp.local"}},
      // A key compared with the filter is stored lower-cased.
      {"Anna@Corp.Local", {"anna@corp.local"}},
      {"bob@corp.local", {"bob@corp.local"}},
      {"nobody", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.login);
    const MailRun run(log, loginFilter(c.login));
    EXPECT_EQ(c.users, run.userNames());
    EXPECT_EQ(1, run.totals.relaySentMessages);  // totals ignore the filter
    EXPECT_EQ(3, run.totals.localDeliveredMessages);
  }
}

// The line of day n carries n bytes, so the sum tells which lines were counted: 1 + 2 + ... + 19 =
// 190. A line lost at either end of the period would change it.
TEST(MailReaderTest, FastReadsEveryLineOfThePeriod) {
  std::string log;
  for (int day = 1; day <= 28; ++day) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "[%02d/Feb/2002:12:00:00] SMTP Server: message (%d bytes) received\n", day, day);
    log += line;
  }
  MailSetup setup;
  setup.begin = "1.2.2002";
  // Without a time the bound is the start of the day, so the line stamped at noon on the 20th is
  // outside.
  setup.end = "20.2.2002";
  setup.mode = ScanMode::kFast;
  const MailRun run(log, setup);
  EXPECT_EQ(0, run.totals.errorCount);
  // Only a lower bound: the span must reach at least to the line of the 20th, but positioning may
  // take in more than the period.
  EXPECT_LE(static_cast<double>(log.find("[20/Feb")), run.totals.bytesScanned);
  EXPECT_EQ(190, run.totals.smtpReceivedBytes);  // days 1 to 19
  EXPECT_EQ(19, run.totals.mailReceivedMessages);
}

}  // namespace
}  // namespace ornix
