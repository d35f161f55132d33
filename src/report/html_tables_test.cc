/*
 * Checks the tables for one list of records as exact HTML, together with the detail pages of the
 * listed records. Tests add records, set the run totals and call write(), which prepares a model,
 * replaces its received base and renders the list. The records never enter the store, so the
 * totals do not follow from them and are set by hand. write() also puts the pages into the
 * temporary folder, where files from earlier calls of the same test remain.
 */
#include "report/html_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/detail_page.h"
#include "support/html_test_util.h"
#include "support/html_worked_examples.h"

namespace ornix {
namespace {

using htmltest::exampleSettings;
using htmltest::fixedNow;
using htmltest::kOffice1Row;

class HtmlTableTest : public ::testing::Test {
 protected:
  // The returned reference and the pointer in list_ stay valid while more records are added,
  // because a deque does not move its elements when it grows at the end. A vector of records would
  // break both.
  ClientStat& add(std::string_view name, long double received = 0, long double sent = 0) {
    ClientStat& r = records_.emplace_back();
    r.name = name;
    r.received = received;
    r.sent = sent;
    list_.push_back(&r);
    return r;
  }

  // Drops the pointers but keeps the records, so references from earlier add() calls still hold.
  void clearList() { list_.clear(); }

  // Runs the real preparation on an empty store without dial connections; the tests need it for
  // the adjusted totals, such as a totalSent of 0 raised to 1.
  ReportModel prepared() {
    return prepareReport(settings.scan, settings.report, store_, {}, totals);
  }

  std::string write(std::string_view label, bool withMail, bool withTotals,
                    long double receivedBase) {
    Diagnostics diagnostics;
    ReportModel model = prepared();
    // Replaces the prepared value, so a test can choose a divisor that gives round shares without
    // making the totals match it.
    model.receivedBase = receivedBase;
    const HtmlReportContext context{settings.scan, settings.report, model, fixedNow()};
    OutBuffer out;
    writeHtmlTable(out, context, list_, label, withMail, withTotals);
    // The pages of the rows, as the report's page pass writes them.
    for (const ClientStat* record : list_) {
      // The same rule that gives a record its row and link decides about its page.
      if (isListedInHttpBlock(*record, settings.report)) {
        EXPECT_TRUE(writeDetailPage(*record, label, context, diagnostics));
      }
    }
    return out.text();
  }

  // Must stay declared before settings, whose initialiser uses the folder's path.
  test_support::TempFolder folder;
  RunSettings settings = exampleSettings(folder.path());
  RunTotals totals;

 private:
  StatsStore store_;
  std::deque<ClientStat> records_;
  std::vector<ClientStat*> list_;
};

TEST_F(HtmlTableTest, MemberTableOfTheWorkedExample) {
  // 1536000 bytes are 1 500 kb and half of the base 3072000.
  add("office1", 1536000, 10240);
  add("idle");  // no traffic: no row, no page
  EXPECT_EQ(htmltest::httpTableHeader("User") + kOffice1Row + "</table>\n",
            write("User", true, false, 3072000));
  EXPECT_EQ("office1.htm\n", folder.listing());
  // Each listed record gets its page.
  OutBuffer page;
  // A record with just the name is enough for the expected page: the amounts in the row have no
  // part in it.
  ClientStat office1;
  office1.name = "office1";
  renderDetailPage(page, settings.scan, settings.report, office1, "User", {}, fixedNow());
  EXPECT_EQ(page.text(), folder.read("office1.htm"));
}

TEST_F(HtmlTableTest, UserSummaryWithMailBlocks) {
  // HTTP and received mail add up to the base passed to write(): 2048000 plus 1024000 is 3072000.
  // The HTTP Total row therefore shows 66.67 % received.
  totals.totalReceived = 2048000;
  totals.mailReceivedBytes = 1024000;
  totals.mailReceivedMessages = 3;
  totals.relaySentBytes = 5120;
  totals.relaySentMessages = 2;
  totals.smtpReceivedBytes = 10240;
  totals.smtpReceivedMessages = 4;
  // The total cell adds the POP3 mail: 1536000 plus 1024000 is 2560000 bytes, or 2 500 kb. The
  // HTTP share counts 1536000 of 3072000, which is 50.00 %.
  ClientStat& staff = add("staff", 1536000, 10240);
  staff.pop3RemoteBytes = 1024000;
  staff.pop3RemoteMessages = 3;
  staff.smtpRemoteBytes = 5120;
  staff.smtpRemoteMessages = 2;
  // Shares to trace when this text changes: external POP3 is 1024000 of 3072000, or 33.33 %. The
  // HTTP Total's send share is 1 of 5121, or 0.02 %, and external SMTP in the staff row is 5120 of
  // 5121, or 99.98 %. The local shares in the mail Total rows are 100.00 % because a
  // localDeliveredBytes of 0 has become 1, while the amount still prints as 0 kb. The SMTP
  // received row belongs to the POP3 block.
  const std::string expected =
      htmltest::httpTableHeader("User") +
      " <tr>\n <td width=\"28%\" bgcolor=\"#FFFFFF\"><p align=\"center\"> <a "
      "href=\"staff.htm\"> staff  </td></a> <td width=\"12%\" bgcolor=\"#FFFFFF\"><p "
      "align=\"right\">     2 500 &nbsp; </td> <td width=\"12%\" bgcolor=\"#FFFFFF\"><p "
      "align=\"right\">     1 500 &nbsp; </td><td width=\"12%\" align=\"right\" "
      "bgcolor=\"#FFFFFF\">  50.00 % &nbsp </td>\n<td width=\"12%\" align=\"right\" "
      "bgcolor=\"#FFFFFF\">        10 &nbsp</td>\n<td width=\"12%\" align=\"right\" "
      "bgcolor=\"#FFFFFF\">   0.33 % &nbsp</td>\n</tr>\n"
      // HTTP Total: totalSent 0 has become 1.
      " <tr>\n <td bgcolor=\"#FFFFFF\"><p align=\"center\"> <b>Total</b>  </td> <td "
      "bgcolor=\"#FFFFFF\"><p align=\"right\"><b>     3 000</b> &nbsp; </td> <td "
      "bgcolor=\"#FFFFFF\"><p align=\"right\"><b>     2 000</b> &nbsp; </td><td align=\"right\" "
      "bgcolor=\"#FFFFFF\"> <b> 66.67 %</b> &nbsp </td>\n<td align=\"right\" "
      "bgcolor=\"#FFFFFF\"><b>         0</b> &nbsp </td>\n<td align=\"right\" "
      "bgcolor=\"#FFFFFF\"> <b>  0.02 %</b> &nbsp </td>\n</tr>\n"
      "</table>\n"
      // POP3 block.
      "</center></div><div align=\"center\"><center><pre><br><strong>Mail POP3 "
      "Statistic:</strong></pre>\n</center></div>\n\n"
      "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n  <tr>"
      "    <td width=\"28%\" align=\"center\" bgcolor=\"#CCCCCC\"><font "
      "color=\"#000000\"><b>Login</b></font></td>\n"
      "    <td  width=\"36%\" colspan=\"3\" align=\"center\" bgcolor=\"#CCCCCC\"><font "
      "color=\"#000000\"><b>\nExternal</b></font></td>\n"
      "    <td width=\"36%\" colspan=\"3\" align=\"center\" bgcolor=\"#CCCCCC\"><font "
      "color=\"#000000\"><b>\nLocal</b></font></td>\n"
      "  </tr>\n"
      " <tr>\n <td  width=\"28%\" bgcolor=\"#FFFFFF\"><p align=\"center\"> staff &nbsp</td> "
      "<td  align=\"right\" bgcolor=\"#FFFFFF\">      1 000 kb&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\">  33.33&nbsp %&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\"> 3 msg&nbsp</td>\n"
      " <td align=\"right\" bgcolor=\"#FFFFFF\">          0 kb&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\">   0.00&nbsp%&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\"> 0 msg&nbsp</td>\n"
      "</tr>"
      " <tr> <td  bgcolor=\"#FFFFFF\"><p align=\"center\"> SMTP received  </td> <td "
      "align=\"right\" bgcolor=\"#FFFFFF\">         10 kb&nbsp </td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\">      0&nbsp%&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\">       4 msg&nbsp</td>\n"
      " <td bgcolor=\"#FFFFFF\"> &nbsp</td>\n<td bgcolor=\"#FFFFFF\"> &nbsp</td>\n"
      "<td bgcolor=\"#FFFFFF\"> &nbsp</td>\n</tr>\n"
      " <tr>\n <td  bgcolor=\"#FFFFFF\"><p align=\"center\"> <b>Total</b>  </td> <td "
      "align=\"right\" bgcolor=\"#FFFFFF\"> <b>     1 000 kb&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b> 33.33&nbsp%&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b>3 msg&nbsp</b></td>\n"
      " <td align=\"right\" bgcolor=\"#FFFFFF\"> <b>         0 kb&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b>100.00&nbsp%&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b>0 msg&nbsp</b></td>\n"
      "</tr>"
      "</table>\n<p></p>\n"
      // SMTP block.
      "</center></div><div align=\"center\"><center><pre><br><strong>Mail SMTP "
      "Statistic:</strong></pre>\n</center></div>\n\n"
      "<table border=\"1\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\n  <tr>"
      "    <td  align=\"center\" bgcolor=\"#CCCCCC\"><font color=\"#000000\"><b>Login</b>"
      "</font></td>\n"
      "    <td colspan=\"3\" align=\"center\" bgcolor=\"#CCCCCC\"><font "
      "color=\"#000000\"><b>\nExternal</b></font></td>\n"
      "    <td colspan=\"3\" align=\"center\" bgcolor=\"#CCCCCC\"><font "
      "color=\"#000000\"><b>\nLocal</b></font></td>\n"
      "  </tr>\n"
      " <tr>\n <td  bgcolor=\"#FFFFFF\"><p align=\"center\"> staff &nbsp</td> <td "
      "align=\"right\" bgcolor=\"#FFFFFF\">          5 kb&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\">  99.98&nbsp%&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> 2 msg&nbsp</td>\n"
      " <td align=\"right\" bgcolor=\"#FFFFFF\">          0 kb&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\">   0.00&nbsp%&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> 0 msg&nbsp</td>\n"
      "</tr>"
      " <tr>\n <td  bgcolor=\"#FFFFFF\"><p align=\"center\"> <b>Total</b>  </td> <td "
      "align=\"right\" bgcolor=\"#FFFFFF\"> <b>         5 kb&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b>  0.17&nbsp%&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b>2 msg&nbsp</b></td>\n"
      " <td align=\"right\" bgcolor=\"#FFFFFF\"> <b>         0 kb&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b>100.00&nbsp%&nbsp</b></td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> <b>0 msg&nbsp</b></td>\n"
      "</tr>"
      "</table>\n";
  EXPECT_EQ(expected, write("User", true, true, 3072000));
  // The test leaves both totals unset; the 1 comes from the preparation and keeps the divisions by
  // them off zero.
  EXPECT_EQ(1, prepared().totals.totalSent);
  EXPECT_EQ(1, prepared().totals.localDeliveredBytes);
}

// Both mail blocks come from one writer and a table of their differences:
// each block must show its own four amounts of a record, with its own share
// bases, and list the records that have traffic of its own.
TEST_F(HtmlTableTest, EachMailBlockShowsItsOwnAmounts) {
  totals.relaySentBytes = 6143;  // the sent base: 6144, with totalSent 0 taken as 1
  // Base of the local shares: 2048 bytes are 20.00 % of it and 4096 bytes 40.00 %.
  totals.localDeliveredBytes = 10240;
  ClientStat& anna = add("anna");
  // The four amounts are 1, 2, 3 and 4 kb with as many messages, so a column that reads a
  // neighbour's field shows a wrong number.
  anna.pop3RemoteBytes = 1024;
  anna.pop3RemoteMessages = 1;
  anna.pop3LocalBytes = 2048;
  anna.pop3LocalMessages = 2;
  anna.smtpRemoteBytes = 3072;
  anna.smtpRemoteMessages = 3;
  anna.smtpLocalBytes = 4096;
  anna.smtpLocalMessages = 4;
  // One byte in a single field must put a record into one mail block and keep it out of the other.
  add("popper").pop3LocalBytes = 1;
  add("sender").smtpRemoteBytes = 1;
  const std::string pop3Row =
      " <tr>\n <td  width=\"28%\" bgcolor=\"#FFFFFF\"><p align=\"center\"> anna &nbsp</td> "
      "<td  align=\"right\" bgcolor=\"#FFFFFF\">          1 kb&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\">   1.00&nbsp %&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\"> 1 msg&nbsp</td>\n"
      " <td align=\"right\" bgcolor=\"#FFFFFF\">          2 kb&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\">  20.00&nbsp%&nbsp</td>\n"
      "<td width=\"12%\" align=\"right\" bgcolor=\"#FFFFFF\"> 2 msg&nbsp</td>\n"
      "</tr>";
  const std::string smtpRow =
      " <tr>\n <td  bgcolor=\"#FFFFFF\"><p align=\"center\"> anna &nbsp</td> "
      "<td align=\"right\" bgcolor=\"#FFFFFF\">          3 kb&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\">  50.00&nbsp%&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> 3 msg&nbsp</td>\n"
      " <td align=\"right\" bgcolor=\"#FFFFFF\">          4 kb&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\">  40.00&nbsp%&nbsp</td>\n"
      "<td align=\"right\" bgcolor=\"#FFFFFF\"> 4 msg&nbsp</td>\n"
      "</tr>";
  // With this base the 1024 external POP3 bytes are 1.00 %. External SMTP uses the sent base
  // instead: 3072 of 6144 is 50.00 %.
  const std::string table = write("User", true, false, 102400);
  const size_t smtp = table.find("Mail SMTP Statistic:");
  ASSERT_NE(std::string::npos, smtp);
  // Splitting at the SMTP heading ties a row found in either half to its block.
  const std::string pop3Block = table.substr(0, smtp);
  const std::string smtpBlock = table.substr(smtp);
  EXPECT_NE(std::string::npos, pop3Block.find(pop3Row)) << pop3Block;
  EXPECT_NE(std::string::npos, smtpBlock.find(smtpRow)) << smtpBlock;
  EXPECT_NE(std::string::npos, pop3Block.find("> popper &nbsp"));
  EXPECT_EQ(std::string::npos, pop3Block.find("> sender &nbsp"));
  EXPECT_NE(std::string::npos, smtpBlock.find("> sender &nbsp"));
  EXPECT_EQ(std::string::npos, smtpBlock.find("> popper &nbsp"));
}

// The share's base is the prepared totalSent plus relaySentBytes: 3000 and 1000 bytes give 3000 of
// 4000, or 75.00 %.
TEST_F(HtmlTableTest, SendShareOfTheTotalRow) {
  struct Case {
    long double totalSent;
    long double relaySentBytes;
    const char* share;
  };
  constexpr Case kCases[] = {
      {0, 0, "<b>100.00 %</b>"},     // totalSent became 1: all of the sent base
      {0, 5000, "<b>  0.02 %</b>"},  // 1 of 5001
      {3000, 1000, "<b> 75.00 %</b>"},
  };
  for (const Case& c : kCases) {
    totals.totalSent = c.totalSent;
    totals.relaySentBytes = c.relaySentBytes;
    // Without mail blocks the HTTP Total row ends the table, so the last right-aligned cell is its
    // send share.
    const std::string table = write("Computer", false, true, 1);
    const std::string lastCell = table.substr(table.rfind("<td align=\"right\""));
    EXPECT_NE(std::string::npos, lastCell.find(c.share)) << lastCell;
    EXPECT_EQ(c.totalSent == 0 ? 1 : c.totalSent, prepared().totals.totalSent);
  }
}

TEST_F(HtmlTableTest, WhichRecordsAndBlocksAreListed) {
  // A mail-only record has mail rows but no HTTP row and no page unless
  // shownull; a placeholder appears only with shownull.
  ClientStat& mailOnly = add("mailonly");
  mailOnly.pop3LocalBytes = 2048;
  mailOnly.smtpLocalBytes = 1024;
  add("placeholder");
  // A pop3Rows of -1 means that neither mail block may appear, which is different from a block
  // with 0 rows.
  struct Case {
    int32_t shownull;
    long double mailReceived;
    const char* pages;
    int httpRows;
    int pop3Rows;
  };
  // The case with shownull must stay last: the folder is not emptied between cases, and its two
  // pages would show up in listings that expect none.
  constexpr Case kCases[] = {
      {0, 100, "", 0, 1},
      {0, 0, "", 0, -1},  // no received or relayed mail: no mail block at all
      {1, 0, "mailonly.htm\nplaceholder.htm\n", 2, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shownull);
    settings.report.shownull = c.shownull;
    totals.mailReceivedBytes = c.mailReceived;
    const std::string table = write("User", true, false, 1);
    EXPECT_EQ(c.pages, folder.listing());
    size_t httpRows = 0;
    // An HTTP row has one link and mail rows have none, so counting links counts the HTTP rows.
    for (size_t at = table.find("<a href="); at != std::string::npos;
         at = table.find("<a href=", at + 1)) {
      ++httpRows;
    }
    EXPECT_EQ(static_cast<size_t>(c.httpRows), httpRows);
    const size_t pop3 = table.find("Mail POP3 Statistic:");
    if (c.pop3Rows < 0) {
      EXPECT_EQ(std::string::npos, pop3);
      EXPECT_EQ(std::string::npos, table.find("Mail SMTP Statistic:"));
      // pop3 is npos here, and substr would throw on it.
      continue;
    }
    const std::string pop3Block = table.substr(pop3, table.find("Mail SMTP") - pop3);
    size_t rows = 0;
    // The space before the entity marks a name cell, as amounts and shares have none there. Blank
    // cells of the SMTP received row would match too, so this way of counting needs a table
    // without total rows.
    for (size_t at = pop3Block.find(" &nbsp</td>"); at != std::string::npos;
         at = pop3Block.find(" &nbsp</td>", at + 1)) {
      ++rows;
    }
    EXPECT_EQ(static_cast<size_t>(c.pop3Rows), rows);
    // A member table has no summary rows.
    EXPECT_EQ(std::string::npos, table.find("SMTP received"));
    EXPECT_EQ(std::string::npos, table.find("<b>Total</b>"));
  }
}

// The first column shows the alias when the setting is on and the record has one, otherwise the
// name. HTTP and mail rows both escape that text, while the link target is made from the name in
// either case.
TEST_F(HtmlTableTest, FirstColumnTexts) {
  struct Case {
    int32_t aliasSetting;
    std::string_view name;
    std::string_view alias;
    std::string_view httpCell;
    std::string_view mailCell;
  };
  // In file names angle brackets, slashes and a leading dot become underscores. Parentheses stay
  // in the file name but are percent-encoded in the link, so alert(1) is linked as alert%281%29.
  constexpr Case kCases[] = {
      {1, "anna", "Anna Smith", "<a href=\"anna.htm\"> Anna Smith </td></a>", "> Anna Smith &nbsp"},
      {0, "anna", "Anna Smith", "<a href=\"anna.htm\"> anna  </td></a>", "> anna &nbsp"},
      {1, "bob", "", "<a href=\"bob.htm\"> bob  </td></a>", "> bob &nbsp"},
      {0, "<script>alert(1)</script>", "",
       "<a href=\"_script_alert%281%29__script_.htm\"> &lt;script&gt;alert(1)&lt;/script&gt;  "
       "</td></a>",
       "> &lt;script&gt;alert(1)&lt;/script&gt; &nbsp"},
      {0, "../../etc/x", "", "<a href=\"_._.._etc_x.htm\"> ../../etc/x  </td></a>",
       "> ../../etc/x &nbsp"},
      {1, "x", "\"><img src=x>", "<a href=\"x.htm\"> &quot;&gt;&lt;img src=x&gt; </td></a>",
       "> &quot;&gt;&lt;img src=x&gt; &nbsp"},
  };
  // One byte of received mail opens the mail blocks; the byte per protocol set on the record below
  // gives it a row in both.
  totals.mailReceivedBytes = 1;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    settings.report.alias = c.aliasSetting;
    // Leaves one record in the table, so a match must come from the current case.
    clearList();
    ClientStat& r = add(c.name, 1024);
    r.alias = c.alias;
    r.pop3RemoteBytes = 1;
    r.smtpRemoteBytes = 1;
    const std::string table = write("User", true, false, 1);
    EXPECT_NE(std::string::npos, table.find(c.httpCell)) << table;
    // Replaces the leading bracket and space of the expected text with the opening of a mail cell.
    // In an HTTP row a link follows at that place, so the search cannot match there.
    const std::string mailCell = "<p align=\"center\"> " + std::string(c.mailCell.substr(2));
    const size_t pop3 = table.find(mailCell);
    EXPECT_NE(std::string::npos, pop3) << table;
    EXPECT_NE(std::string::npos, table.find(mailCell, pop3 + 1)) << table;  // the SMTP row
  }
  // Six cases leave five files, because both anna cases write anna.htm: the alias does not change
  // the file name.
  EXPECT_EQ("_._.._etc_x.htm\n_script_alert(1)__script_.htm\nanna.htm\nbob.htm\nx.htm\n",
            folder.listing());
}

TEST_F(HtmlTableTest, AShareOfAThousandPercentIsWrittenWhole) {
  // 20000 of 1000 bytes is 2000.00 %, seven characters in a field of width 6; the width is a
  // minimum, so no digit is cut.
  add("big", 20000);
  const std::string table = write("Computer", false, false, 1000);
  EXPECT_NE(std::string::npos, table.find("bgcolor=\"#FFFFFF\"> 2000.00 % &nbsp </td>")) << table;
}

}  // namespace
}  // namespace ornix
