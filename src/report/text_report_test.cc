/*
 * Compares the text report with expected output, as a whole or for the section a test is about. A
 * fixture holds the settings, the store, the dial connections and the totals; a test fills these
 * in, and report() then prepares a model from them and writes it to a buffer in memory. The moment
 * of writing is fixed, so the closing line and the working time come out the same on every run.
 * Blanks and line ends count in the expected texts, because whole strings are compared.
 */
#include "report/text_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/banner.h"
#include "base/date_time.h"
#include "base/error_log.h"

namespace ornix {
namespace {

// Both rules are 82 wide: dashes close a group's own table, equals signs a table of groups. The
// second has to follow kSummaryRuleWidth in the report.
const std::string kGroupDashes(82, '-');
const std::string kGroupRule(82, '=');

// A long double, as the traffic amounts are, so that products such as 1000 * kKb keep that type.
constexpr long double kKb = 1024;

// Everything after the closing line's date: its line end and the contact lines.
std::string closing() { return std::string("\n") + kContactLine1 + kContactLine2; }

// The state of one run as the report sees it. GoogleTest builds a new fixture for each test, so
// nothing counted in one test shows up in another.
class TextReportTest : public ::testing::Test {
 protected:
  // `now` is declared last but already has its value here, since member initializers run before
  // the constructor's body. Starting the run at `now` makes the working time 00:00:00 unless a
  // test moves runStart.
  TextReportTest() {
    settings.scan.currentYear = 2026;
    totals.runStart = now;
  }

  // Prepares the model anew on each call, so a test can change settings or totals and call it
  // again, as the table-driven tests do.
  std::string report() {
    OutBuffer out;
    writeTextReport(settings.scan, settings.report, model(), now, out);
    return out.text();
  }

  ReportModel model() {
    return prepareReport(settings.scan, settings.report, store, dials, totals);
  }

  // Counts one log entry with these amounts under `key`, as the readers do.
  void account(ClientList list, std::string_view key, const TrafficAmounts& amounts) {
    LogEntry entry;
    // Assigns only the TrafficAmounts part of the entry; its other fields keep their defaults.
    static_cast<TrafficAmounts&>(entry) = amounts;
    store.newrec(key, list, entry, false, errors);
  }
  // Sets received and sent alone, so the mail amounts stay at their defaults and no mail block
  // appears.
  void accountHttp(ClientList list, std::string_view key, long double received,
                   long double sent) {
    TrafficAmounts amounts;
    amounts.received = received;
    amounts.sent = sent;
    account(list, key, amounts);
  }

  RunSettings settings;
  ErrorLog errors;
  StatsStore store;
  DialConnections dials;
  RunTotals totals;
  // Printed in the closing line as 21.12.2026 10:30:00.
  const double now = encodeDateTime(2026, 12, 21, 10, 30, 0, 0);
};

// With nothing set, the server name is empty and the heading starts with a blank, the period is
// the default one, and HTTP is on, so the table headers and the proxy line appear even without a
// single row. The dial and error sections are left out altogether.
TEST_F(TextReportTest, EmptyRunWithoutSettingsFile) {
  // The header of the two group sections has one blank more after "group" than that of the summary
  // table; the two are not interchangeable.
  EXPECT_EQ(
      "\n"
      "\n"
      " statistic from 01.01.1900 to 01.01.2100\n"
      "\n"
      "\n"
      "Summary Computer group statistic\n"
      "\n"
      "     group          total received        http+ftp               send http+ftp\n"
      "\n" +
          kGroupRule +
          "\n\n"
          "\n"
          "Summary Users group statistic\n"
          "\n"
          "     group          total received        http+ftp               send http+ftp\n"
          "\n" +
          kGroupRule +
          "\n\n"
          "\n"
          "Summary group statistic\n"
          "\n"
          "     group         total received        http+ftp               send http+ftp\n"
          "\n" +
          kGroupRule +
          "\n\n"
          "\n"
          "\n"
          "Summary proxy traffic: received        0.000 Mb    send        0.000 Mb\n"
          "\n"
          "Processing 0 Mb in all logs, working time 00:00:00\n"
          "\n"
          "\n"
          "\n"
          "Generated Tavrin Log Analyzer 2.11 in 21.12.2026 10:30:00" +
          closing(),
      report());
}

// Switching HTTP off removes the table headers and the proxy line, while titles and rules stay.
TEST_F(TextReportTest, WithoutHttpAndMailOnlyTheFramesRemain) {
  settings.scan.http = 0;
  settings.report.ServerName = "gw";
  // Both ends of the period fall on midnight, so the heading shows dates without a time;
  // FullReport has an end of 23:59:59, which is printed.
  settings.scan.period.begin = encodeDateTime(2002, 5, 1, 0, 0, 0, 0);
  settings.scan.period.end = encodeDateTime(2100, 12, 31, 0, 0, 0, 0);
  // 65536 of the 1048576 bytes in a Mb: 0.0625.
  totals.bytesScanned = 65536;
  EXPECT_EQ(
      "\n"
      "\n"
      "gw statistic from 01.05.2002 to 31.12.2100\n"
      "\n"
      "\n"
      "Summary Computer group statistic\n"
      "\n" +
          kGroupRule +
          "\n\n"
          "\n"
          "Summary Users group statistic\n"
          "\n" +
          kGroupRule +
          "\n\n"
          "\n"
          "Summary group statistic\n"
          "\n" +
          kGroupRule +
          "\n\n"
          "\n"
          "Processing 0.0625 Mb in all logs, working time 00:00:00\n"
          "\n"
          "\n"
          "\n"
          "Generated Tavrin Log Analyzer 2.11 in 21.12.2026 10:30:00" +
          closing(),
      report());
}

// Groups with members, filters, dial connections and errors: every section
// of the report in its order.
TEST_F(TextReportTest, FullReport) {
  settings.report.ServerName = "Tavrin";
  settings.scan.period.begin = encodeDateTime(2002, 5, 1, 0, 0, 0, 0);
  settings.scan.period.end = encodeDateTime(2002, 5, 31, 23, 59, 59, 0);
  settings.scan.ip = "10.0.0.5";
  settings.scan.login = "anna";
  settings.scan.dial = 1;
  // The base of every share below: 1500 of 3000 kb is 50.00%, 10 kb is 0.33% and 2 kb is 0.07%.
  // The proxy line shows it as 3000 / 1024 = 2.930 Mb.
  totals.totalReceived = 3000 * kKb;
  totals.totalSent = 12 * kKb;
  totals.errorCount = 2;
  totals.bytesScanned = 1.5 * 1024 * 1024;
  // 65 seconds before `now`, hence the working time 00:01:05.
  totals.runStart = encodeDateTime(2026, 12, 21, 10, 28, 55, 0);
  // Set by hand to what the two connections below add up to: 02:01:05 and 00:10:00 make 02:11:05.
  totals.dialHours = 2;
  totals.dialMinutes = 11;
  totals.dialSeconds = 5;

  GroupStat& office = store.addGroup(ClientList::kComputers, "Office");
  store.addMember(office, "10.0.0.5", "Reception");  // aliases shown only with `alias`
  // Still counts as a member, which is why the title says "(2 users)" above a single row.
  store.addMember(office, "10.0.0.9", "Printer");    // never seen: not listed
  store.addGroup(ClientList::kComputers, "Other");   // takes the clients no group names
  store.addMember(store.addGroup(ClientList::kUsers, "Staff"), "anna", "Anna");
  accountHttp(ClientList::kComputers, "10.0.0.5", 1000 * kKb, 10 * kKb);
  // This address belongs to no named group, so its 2 kb sent go to "Other", which gets a row among
  // the groups but no section of its own.
  accountHttp(ClientList::kComputers, "10.0.0.7", 0, 2 * kKb);
  // A second entry for the same address adds to the first: 1000 and 500 kb make the 1 500 kb of
  // its row and of "Office".
  accountHttp(ClientList::kComputers, "10.0.0.5", 500 * kKb, 0);
  accountHttp(ClientList::kUsers, "anna", 1500 * kKb, 10 * kKb);

  // The time is given unnormalized: 125 seconds are 2 minutes and 5 seconds, and 59 + 2 minutes
  // are 1 hour and 1 minute, so the report shows 02:01:05.
  dials.push_back(DialStat{std::string_view("ISP-A"), 1, 59, 125, 3});
  dials.push_back(DialStat{std::string_view("ISP-B"), 0, 10, 0, 1});

  // Serves both group sections; the summary table's header is spelled out below because its
  // spacing differs.
  const std::string groupHeader =
      "     group          total received        http+ftp               send http+ftp\n\n";
  EXPECT_EQ(
      "\n"
      "\n"
      "Tavrin statistic from 01.05.2002 to 31.05.2002 23:59:59\n"
      "\n"
      "\n"
      " for ip=\"10.0.0.5\"\n"
      " for user=\"anna\"\n"
      "Summary Computer group statistic\n"
      "\n" +
          groupHeader +
          "          Office      1 500 kb      1 500 kb (  50.00% )         10 kb (   0.33% )\n"
          "           Other          0 kb          0 kb (   0.00% )          2 kb (   0.07% )\n"
          "\n"
          "\n"
          "               Computer group \"Office\" statistic (2 users)\n"
          "\n"
          "\n"
          "\n"
          "IP Statistic:\n"
          "\n"
          "     IP           total received        http+ftp               send http+ftp\n"
          "\n"
          "        10.0.0.5      1 500 kb      1 500 kb (  50.00% )         10 kb (   0.33% )\n" +
          kGroupDashes + "\n\n" + kGroupRule +
          "\n\n"
          "\n"
          "Summary Users group statistic\n"
          "\n" +
          groupHeader +
          "           Staff      1 500 kb      1 500 kb (  50.00% )         10 kb (   0.33% )\n"
          "\n"
          "\n"
          "               Users group \"Staff\" statistic (1 users)\n"
          "\n"
          "\n"
          "\n"
          "user Statistic:\n"
          "\n"
          "     user         total received        http+ftp               send http+ftp\n"
          "\n"
          "            anna      1 500 kb      1 500 kb (  50.00% )         10 kb (   0.33% )\n" +
          kGroupDashes + "\n\n" + kGroupRule +
          "\n\n"
          "\n"
          "Summary group statistic\n"
          "\n"
          "     group         total received        http+ftp               send http+ftp\n"
          "\n"
          "           Staff      1 500 kb      1 500 kb (  50.00% )         10 kb (   0.33% )\n" +
          kGroupRule +
          "\n\n"
          "\n"
          "\n"
          "Summary proxy traffic: received        2.930 Mb    send        0.012 Mb\n"
          "\n"
          "\n"
          "\n"
          "Dial statistic:\n"
          "\n"
          "   Connection name    time       dials\n"
          "\n"
          "           ISP-A    02:01:05       3\n"
          "           ISP-B    00:10:00       1\n"
          "\n"
          "\n"
          "Summary dial time 02:11:05\n"
          "\n"
          "\n"
          "errors detected 2\n"
          "\n"
          "\n"
          "Processing 1.5 Mb in all logs, working time 00:01:05\n"
          "\n"
          "\n"
          "\n"
          "Generated Tavrin Log Analyzer 2.11 in 21.12.2026 10:30:00" +
          closing(),
      report());
  // The preparation carries each connection's time.
  const ReportModel prepared = model();
  // The carried values are in the model itself, not just in the printed row.
  EXPECT_EQ(2, prepared.dialConnections[0].hours);
  EXPECT_EQ(1, prepared.dialConnections[0].minutes);
  EXPECT_EQ(5, prepared.dialConnections[0].seconds);
}

// An empty filter and a lone "*" both mean no filter and print no line, while a pattern such as
// "10.0.0.*" does print one.
TEST_F(TextReportTest, FilterLinesOnlyForARealFilter) {
  struct Case {
    std::string_view ip;
    std::string_view login;
    std::string_view lines;
  };
  constexpr Case kCases[] = {
      {"", "", ""},
      {"*", "*", ""},
      {"10.0.0.5", "", "\n for ip=\"10.0.0.5\""},
      {"*", "Admin", "\n for user=\"Admin\""},
      {"10.0.0.*", "anna", "\n for ip=\"10.0.0.*\"\n for user=\"anna\""},
  };
  const std::string heading = "\n\n statistic from 01.01.1900 to 01.01.2100\n\n";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines);
    // Each case sets both filters, so none is left over from the case before.
    settings.scan.ip = c.ip;
    settings.scan.login = c.login;
    const std::string text = report();
    // 34 is the length of "\nSummary Computer group statistic\n". Comparing up to there shows that
    // nothing else stands between the heading, the filter lines and the first section.
    EXPECT_EQ(heading + std::string(c.lines) + "\nSummary Computer group statistic\n",
              text.substr(0, heading.size() + c.lines.size() + 34));
  }
}

// The received figure is the base of the shares (received mail only when the
// mail log is read); the send figure always adds the relayed mail.
TEST_F(TextReportTest, ProxySummaryFigures) {
  struct Case {
    int32_t mail;
    long double totalReceived;
    long double mailReceived;
    long double totalSent;
    long double relaySent;
    std::string_view line;
  };
  constexpr long double kMb = 1024 * kKb;
  // The first two cases differ only in `mail`: 1 Mb of received mail is ignored with 0 and makes
  // 2.000 Mb with 1. In the last one 0.5 Mb sent and 1536 Mb relayed make 1 536.500 although
  // `mail` is 0.
  constexpr Case kCases[] = {
      {0, kMb, kMb, 0, 0, "received        1.000 Mb    send        0.000 Mb\n"},
      {1, kMb, kMb, 0, 0, "received        2.000 Mb    send        0.000 Mb\n"},
      {1, 0, 0, 0, 0, "received        0.000 Mb    send        0.000 Mb\n"},
      {0, 0, 0, kMb / 2, 1536 * kMb, "received        0.000 Mb    send    1 536.500 Mb\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    // All five inputs are set anew for each case, since the fixture lives through the whole loop.
    settings.scan.mail = c.mail;
    totals.totalReceived = c.totalReceived;
    totals.mailReceivedBytes = c.mailReceived;
    totals.totalSent = c.totalSent;
    totals.relaySentBytes = c.relaySent;
    const std::string text = report();
    const size_t at = text.find("Summary proxy traffic: ");
    ASSERT_NE(std::string::npos, at);
    // 23 is the length of "Summary proxy traffic: ", so the comparison starts at "received".
    EXPECT_EQ(c.line, text.substr(at + 23, c.line.size()));
  }
}

// With the mail log read, the base includes the received mail, and a user
// with POP3 bytes only has no HTTP row but is listed in the POP3 block; the
// group gets its section because of those bytes.
TEST_F(TextReportTest, ReceivedMailJoinsTheBase) {
  // Makes the base 1024 + 1024 = 2048 kb, of which the 512 kb of POP3 are 25.00%; without the mail
  // they would be 50%.
  settings.scan.mail = 1;
  totals.totalReceived = 1024 * kKb;
  totals.mailReceivedBytes = 1024 * kKb;
  store.addMember(store.addGroup(ClientList::kUsers, "Staff"), "anna", "");
  // Received and sent stay unset, so the user table prints its header with no row under it.
  TrafficAmounts pop3;
  pop3.pop3RemoteBytes = 512 * kKb;
  pop3.pop3RemoteMessages = 1;
  account(ClientList::kUsers, "anna", pop3);
  // Searches for this one block, so the rest of the report can change without breaking the test.
  EXPECT_NE(std::string::npos,
            report().find(
                "               Users group \"Staff\" statistic (1 users)\n"
                "\n"
                "\n"
                "\n"
                "user Statistic:\n"
                "\n"
                "     user         total received        http+ftp               send http+ftp\n"
                "\n"
                "\n"
                "Mail POP3 Statistic\n"
                "\n"
                "      user                           remote [MSG]                        local [MSG]\n"
                "\n"
                "anna                            512 kb (  25.00% ) [     1]           0 kb (   0.00% ) [     0]\n"));
}

}  // namespace
}  // namespace ornix
