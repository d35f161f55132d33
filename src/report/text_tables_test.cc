/*
 * Renders report tables into memory and compares them with literal text, so a shifted column or a
 * lost blank line fails a test. A test creates records, sets the fixture's settings, totals and
 * receivedBase, and then calls table() or section(), which build a context from the values of that
 * moment. The tests lean on the defaults of RunSettings: HTTP block on, mail blocks and shownull
 * off, 1024 bytes to a kb. Group tests reuse the same records, since a group is itself a record
 * with members.
 */
#include "report/text_tables.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <string_view>

namespace ornix {
namespace {

// The writer keeps its rule widths to itself, so they are repeated here: 95 in a mail block, 82 in
// a group section. A new width must be changed in both places.
const std::string kDashes(95, '-');
const std::string kGroupDashes(82, '-');
const std::string kGroupRule(82, '=');

constexpr long double kKb = 1024;

class TextTablesTest : public ::testing::Test {
 protected:
  // A record of the test, owned by the fixture.
  ClientStat& record(std::string_view name, std::string_view alias = "") {
    ClientStat& r = records_.emplace_back();
    r.name = name;
    r.alias = alias;
    return r;
  }

  std::string table(const std::vector<ClientStat*>& list, const char* label) {
    OutBuffer out;
    writeStatTable(TextTableContext{settings.scan, settings.report, totals, receivedBase, out},
                   list, label);
    return out.text();
  }

  std::string section(const std::vector<GroupStat*>& groups, const char* title,
                      const char* label) {
    OutBuffer out;
    writeGroupSection(TextTableContext{settings.scan, settings.report, totals, receivedBase, out},
                      groups, title, label);
    return out.text();
  }

  RunSettings settings;
  RunTotals totals;
  // The context must not carry a base of 0. Tests that expect a received share above 0 set their
  // own.
  long double receivedBase = 1;

 private:
  // A deque keeps references to its elements valid while it grows at the end. Tests hold several
  // records at once and groups point to their members, which a growing vector would leave
  // dangling.
  std::deque<ClientStat> records_;
};

// 1536000 / 1024 gives 1 500 kb and 1536000 / 3072000 gives 50 %. The sent bytes are divided by
// the received base too: 10240 / 3072000 is 0.33 %. Without POP3 traffic both received columns
// agree.
TEST_F(TextTablesTest, HttpRowAndHeaderOfTheWorkedExample) {
  receivedBase = 3072000;
  ClientStat& office = record("office1");
  office.received = 1536000;
  office.sent = 10240;
  EXPECT_EQ(
      "     user         total received        http+ftp               send http+ftp\n"
      "\n"
      "         office1      1 500 kb      1 500 kb (  50.00% )         10 kb (   0.33% )\n",
      table({&office}, "user"));
}

// The label field is at least four characters wide, so "IP" is padded to the width of "user",
// while "group" pushes the rest of the header right by one and "group " by two. The empty list
// also shows that the header needs no rows.
TEST_F(TextTablesTest, TheLabelWidensTheHttpHeader) {
  struct Case {
    const char* label;
    std::string_view header;
  };
  constexpr Case kCases[] = {
      {"IP", "     IP           total received        http+ftp               send http+ftp\n\n"},
      {"group", "     group         total received        http+ftp               send http+ftp\n\n"},
      {"group ",
       "     group          total received        http+ftp               send http+ftp\n\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.header, table({}, c.label));
  }
}

// Three records with different traffic: each appears in the blocks where it
// has bytes; the summary rows show the run totals with their three bases.
TEST_F(TextTablesTest, MailBlocksWithTheirSummaryRows) {
  settings.scan.mail = 1;
  receivedBase = 4096 * kKb;
  // Base of the remote shares in the SMTP block: sender's 256 of 1024 kb make 25 %, and the
  // closing row divides this total by itself, hence 100 %.
  totals.relaySentBytes = 1024 * kKb;
  totals.relaySentMessages = 4;
  // Base of the local shares in both mail blocks: 1024 of 2048 kb make 50 %. Both closing rows
  // repeat the amount without a share.
  totals.localDeliveredBytes = 2048 * kKb;
  totals.localDeliveredMessages = 5;
  totals.smtpReceivedBytes = 1024 * kKb;
  totals.smtpReceivedMessages = 2;
  totals.mailReceivedBytes = 2048 * kKb;
  totals.mailReceivedMessages = 3;

  // POP3 bytes count in the first HTTP column only: 1024 + 1024 gives 2 048 kb there, while the
  // next column and its share stay at 1 024 kb and 25 %.
  ClientStat& anna = record("anna");
  anna.received = 1024 * kKb;
  anna.pop3RemoteBytes = 1024 * kKb;
  anna.pop3RemoteMessages = 1;
  anna.pop3LocalBytes = 1024 * kKb;
  anna.pop3LocalMessages = 2;
  ClientStat& popper = record("popper");  // POP3 only: no HTTP row
  popper.pop3RemoteBytes = 512 * kKb;
  popper.pop3RemoteMessages = 2;
  ClientStat& sender = record("sender");
  sender.smtpRemoteBytes = 256 * kKb;
  sender.smtpRemoteMessages = 1;
  sender.smtpLocalBytes = 1024 * kKb;
  sender.smtpLocalMessages = 3;

  EXPECT_EQ(
      "     user         total received        http+ftp               send http+ftp\n"
      "\n"
      "            anna      2 048 kb      1 024 kb (  25.00% )          0 kb (   0.00% )\n"
      "\n"
      "Mail POP3 Statistic\n"
      "\n"
      "      user                           remote [MSG]                        local [MSG]\n"
      "\n"
      "anna                          1 024 kb (  25.00% ) [     1]       1 024 kb (  50.00% ) [     2]\n"
      "popper                          512 kb (  12.50% ) [     2]           0 kb (   0.00% ) [     0]\n" +
          kDashes +
          "\n"
          "SMTP received                 1 024 kb (  25.00% ) [     2] \n"
          "Total                         2 048 kb (  50.00% ) [     3]       2 048 kb             [     5]\n"
          "\n"
          "\n"
          "Mail SMTP Statistic\n"
          "\n"
          "      user                           remote [MSG]                        local [MSG]\n"
          "\n"
          "sender                          256 kb (  25.00% ) [     1]       1 024 kb (  50.00% ) [     3]\n" +
          kDashes +
          "\n"
          "Send relay SMTP server        1 024 kb ( 100.00% ) [     4]       2 048 kb             [     5]\n",
      table({&anna, &popper, &sender}, "user"));
}

TEST_F(TextTablesTest, ShownullListsRecordsWithoutTraffic) {
  settings.scan.mail = 1;
  ClientStat& idle = record("idle");
  const std::string httpRow =
      "            idle          0 kb          0 kb (   0.00% )          0 kb (   0.00% )\n";
  const std::string mailRow =
      "idle                              0 kb (   0.00% ) [     0]           0 kb (   0.00% ) [     0]\n";
  for (int shownull : {0, 1}) {
    SCOPED_TRACE(shownull);
    settings.report.shownull = shownull;
    const std::string text = table({&idle}, "user");
    // The POP3 and SMTP rows of an idle record are the same text, so the report is cut at the
    // block titles. Otherwise one row could satisfy both checks.
    const size_t pop3 = text.find("Mail POP3");
    const size_t smtp = text.find("Mail SMTP");
    ASSERT_NE(std::string::npos, smtp);
    EXPECT_EQ(shownull != 0, text.substr(0, pop3).find(httpRow) != std::string::npos);
    EXPECT_EQ(shownull != 0, text.substr(pop3, smtp - pop3).find(mailRow) != std::string::npos);
    EXPECT_EQ(shownull != 0, text.substr(smtp).find(mailRow) != std::string::npos);
  }
}

// Shares are not capped at 100 %, and their field width of six is a minimum: 40960 / 1024 gives
// 4000.00 and 2048 / 1 gives 204800.00, which push the rest of the row right. The closing row
// divides 0 by 1 and stays at 0.00.
TEST_F(TextTablesTest, ZeroBasesCountAsOneAndWideSharesAreWrittenWhole) {
  settings.scan.mail = 1;
  receivedBase = 1024;
  ClientStat& uploader = record("up");
  uploader.sent = 40 * kKb;  // 4000 % of the received base
  uploader.smtpRemoteBytes = 2048;  // the sent base is 0, taken as 1
  const std::string text = table({&uploader}, "IP");
  EXPECT_NE(std::string::npos,
            text.find("              up          0 kb          0 kb (   0.00% )         40 kb "
                      "( 4000.00% )\n"));
  EXPECT_NE(std::string::npos,
            text.find("up                                2 kb ( 204800.00% ) [     0]           0 kb "
                      "(   0.00% ) [     0]\n"));
  EXPECT_NE(std::string::npos,
            text.find("Send relay SMTP server            0 kb (   0.00% ) [     0]           0 kb  "
                      "           [     0]\n"));
}

TEST_F(TextTablesTest, AliasReplacesTheNameOnlyWhenSetAndNotEmpty) {
  struct Case {
    int32_t aliasSetting;
    std::string_view alias;
    std::string_view row;
  };
  constexpr Case kCases[] = {
      {0, "John Smith", "            john          1 kb"},
      {1, "John Smith", "      John Smith          1 kb"},
      {1, "", "            john          1 kb"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.alias);
    settings.report.alias = c.aliasSetting;
    ClientStat& john = record("john", c.alias);
    john.received = kKb;
    const std::string text = table({&john}, "user");
    EXPECT_EQ(c.row, text.substr(text.find("\n\n") + 2, c.row.size()));
  }
}

// Name fields have minimum widths, 16 in the HTTP block and 24 in the mail blocks; longer names
// are written whole. The line break that starts each searched text proves that no padding stands
// before the name.
TEST_F(TextTablesTest, ALongNameShiftsItsRow) {
  settings.scan.mail = 1;
  ClientStat& host = record("workstation-17.office");  // 21 characters
  host.received = kKb;
  host.pop3RemoteBytes = kKb;
  ClientStat& mailbox = record("accounting.department.head");  // 26 characters
  mailbox.pop3LocalBytes = kKb;
  totals.localDeliveredBytes = kKb;
  const std::string text = table({&host, &mailbox}, "user");
  EXPECT_NE(std::string::npos, text.find("\nworkstation-17.office          2 kb          1 kb ("));
  EXPECT_NE(std::string::npos, text.find("\naccounting.department.head          0 kb (   0.00% ) "
                                         "[     0]           1 kb ( 100.00% ) [     0]\n"));
}

class GroupSectionTest : public TextTablesTest {
 protected:
  GroupStat& group(std::string_view name) { return record(name); }
  // Adds a member and its amounts to `g` as the store would.
  ClientStat& member(GroupStat& g, std::string_view name, long double received,
                     long double sent) {
    ClientStat& m = record(name);
    m.received = received;
    m.sent = sent;
    g.members.push_back(&m);
    // The writer does not add up members: a group's row and the choice to give it a section read
    // the group's own sums. POP3 amounts are not added here, so a test that needs them sets them
    // on both.
    g.received += received;
    g.sent += sent;
    return m;
  }
};

// Office has received traffic and gets a row and a section, Senders gets a row alone, and Empty
// neither. The base is 3072 kb: 10 / 3072 is 0.33 % and 2 / 3072 is 0.07 %.
TEST_F(GroupSectionTest, GroupTableThenAMemberSectionPerGroupWithReceivedTraffic) {
  receivedBase = 3072 * kKb;
  GroupStat& office = group("Office");
  member(office, "10.0.0.5", 1536 * kKb, 10 * kKb);
  member(office, "10.0.0.9", 0, 0);  // never seen: in "(2 users)", but no row
  GroupStat& senders = group("Senders");  // only sent: a row, no section
  member(senders, "10.0.0.7", 0, 2 * kKb);
  GroupStat& empty = group("Empty");

  EXPECT_EQ(
      "\n"
      "Summary Computer group statistic\n"
      "\n"
      "     group          total received        http+ftp               send http+ftp\n"
      "\n"
      "          Office      1 536 kb      1 536 kb (  50.00% )         10 kb (   0.33% )\n"
      "         Senders          0 kb          0 kb (   0.00% )          2 kb (   0.07% )\n"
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
      "        10.0.0.5      1 536 kb      1 536 kb (  50.00% )         10 kb (   0.33% )\n" +
          kGroupDashes + "\n\n" + kGroupRule + "\n\n",
      section({&office, &senders, &empty}, "Computer", "IP"));
}

// With HTTP and mail both off the tables write nothing, so only headings and rules remain. Neither
// group received anything; shownull alone opens their sections.
TEST_F(GroupSectionTest, ShownullGivesEveryGroupItsSection) {
  settings.report.shownull = 1;
  settings.scan.http = 0;
  GroupStat& senders = group("Senders");
  member(senders, "mary", 0, kKb);
  GroupStat& empty = group("Empty");
  EXPECT_EQ(
      "\n"
      "Summary Users group statistic\n"
      "\n"
      "\n"
      "\n"
      "               Users group \"Senders\" statistic (1 users)\n"
      "\n" +
          kGroupDashes +
          "\n\n"
          "\n"
          "\n"
          "               Users group \"Empty\" statistic (0 users)\n"
          "\n" +
          kGroupDashes + "\n\n" + kGroupRule + "\n\n",
      section({&senders, &empty}, "Users", "user"));
}

TEST_F(GroupSectionTest, WithoutHttpASectionGoesFromItsHeadingToTheMailBlocks) {
  settings.scan.http = 0;
  settings.scan.mail = 1;
  GroupStat& staff = group("Staff");
  ClientStat& anna = member(staff, "anna", 0, 0);
  // The group's received bytes are 0, so its section opens only because the POP3 bytes set on the
  // group below are counted as well.
  anna.pop3RemoteBytes = kKb;
  staff.pop3RemoteBytes = kKb;
  const std::string text = section({&staff}, "Users", "user");
  EXPECT_NE(std::string::npos, text.find("               Users group \"Staff\" statistic (1 users)\n"
                                         "\n"
                                         "\n"
                                         "Mail POP3 Statistic\n\n"));
  // The colon occurs only in the caption of the HTTP part; the mail titles have none.
  EXPECT_EQ(std::string::npos, text.find("Statistic:"));
  EXPECT_EQ(std::string::npos, text.find("total received"));
}

}  // namespace
}  // namespace ornix
