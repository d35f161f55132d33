/*
 * Checks the HTML report from end to end: the main page as text, the detail pages as files in a
 * temporary folder, and whether the page goes to standard output or to report.htm. Tests fill the
 * fixture's settings, store, totals and dial connections; page() then prepares a fresh model from
 * them and renders it. Values set in one round of a loop stay for the next unless they are set
 * again. Tests of the outputs call writeHtmlReport with a buffer and diagnostics of their own.
 */
#include "report/html_report.h"

#include <gtest/gtest.h>

#include <string>

#include "support/html_test_util.h"
#include "support/html_worked_examples.h"

namespace ornix {
namespace {

using htmltest::between;
using htmltest::exampleSettings;
using htmltest::fixedNow;
using htmltest::kWorkedHead;

class HtmlReportTest : public ::testing::Test {
 protected:
  // Prepares from the current fields at each call. The preparation also adjusts figures, such as
  // carrying dial seconds into minutes and hours, so adjusted values must be read from this result
  // and not from the fields.
  ReportModel model() {
    return prepareReport(settings.scan, settings.report, store, dials, totals);
  }

  // The main page as writeHtmlReportPage writes it; the detail pages go to
  // the folder.
  std::string page() {
    // One model serves both writers, so the links on the page and the files in the folder come
    // from the same records. Failed detail pages show up in err, not in the returned text.
    const ReportModel prepared = model();
    const HtmlReportContext context{settings.scan, settings.report, prepared, fixedNow()};
    OutBuffer out;
    writeHtmlReportPage(out, context);
    writeHtmlDetailPages(context, err);
    return out.text();
  }

  // A user group with one member of `received` bytes.
  ClientStat& userGroupWithMember(std::string_view group, std::string_view member,
                                  long double received) {
    // The group's figure is set beside the member's because the summary lists a group by its own
    // bytes, while its section depends on its members. The group 'empty' in a later test has the
    // first without the second.
    GroupStat& g = store.addGroup(ClientList::kUsers, group);
    store.addMember(g, member, "");
    g.received = received;
    g.members.back()->received = received;
    return *g.members.back();
  }

  // Must stay declared before settings: members are initialised in declaration order, and
  // exampleSettings needs the path of the constructed folder.
  test_support::TempFolder folder;
  RunSettings settings = exampleSettings(folder.path());
  StatsStore store;
  RunTotals totals;
  DialConnections dials;
  Diagnostics err;
};

TEST_F(HtmlReportTest, HeadOfTheWorkedExample) {
  EXPECT_EQ(kWorkedHead, page().substr(0, std::string(kWorkedHead).size()));
}

TEST_F(HtmlReportTest, EmptyStoreGivesTheWholeSkeleton) {
  totals.bytesScanned = 1048576 * 12.5;
  // This row closes both summaries. The send share is 100.00 % although nothing was sent: the
  // preparation turns a sent total of 0 into 1, and without relayed mail that byte is the whole
  // sent base. As an amount it still rounds to 0 kb.
  const std::string totalRow =
      " <tr>\n <td bgcolor=\"#FFFFFF\"><p align=\"center\"> <b>Total</b>  </td> <td "
      "bgcolor=\"#FFFFFF\"><p align=\"right\"><b>         0</b> &nbsp; </td> <td "
      "bgcolor=\"#FFFFFF\"><p align=\"right\"><b>         0</b> &nbsp; </td><td align=\"right\" "
      "bgcolor=\"#FFFFFF\"> <b>  0.00 %</b> &nbsp </td>\n<td align=\"right\" "
      "bgcolor=\"#FFFFFF\"><b>         0</b> &nbsp </td>\n<td align=\"right\" "
      "bgcolor=\"#FFFFFF\"> <b>100.00 %</b> &nbsp </td>\n</tr>\n";
  const std::string expected =
      std::string(kWorkedHead) +
      "</center></div><div align=\"center\"><center><pre><br><strong>Summary Computer group "
      "Statistic:</strong></pre>\n</center></div>\n\n" +
      htmltest::httpTableHeader("Computer") + totalRow + "</table>\n<p></p><hr>\n" +
      "</center></div><div align=\"center\"><center><pre><br><strong>Summary User group "
      "Statistic:</strong></pre>\n</center></div>\n\n" +
      htmltest::httpTableHeader("User") + totalRow + "</table>\n" +
      "<p></p><hr>\n<p></p><hr><p></p><p></p><hr><p></p>"
      "\n<pre><big>Summary proxy traffic: received        0.000 Mb  send        0.000 "
      "Mb</big></pre>\n"
      "\n<pre><big>Processing 12.5 Mb in all logs, working time 00:00:00</big></pre>\n" +
      htmltest::kFooterAtFixedNow;
  // The start equals the time given to the page, which makes the working time 00:00:00.
  totals.runStart = fixedNow();
  EXPECT_EQ(expected, page());
  EXPECT_EQ("", folder.listing());
}

// An empty filter and a * both leave the filter lines out; another value adds a line, in which the
// user name is HTML-escaped.
TEST_F(HtmlReportTest, BodyLineAndFilterLines) {
  struct Case {
    const char* ip;
    const char* login;
    bool colours;
    std::string start;
  };
  const std::string plainHead = kWorkedHead;
  // The 8 characters cut off are the closing empty paragraph with its newline; filter lines are
  // inserted in front of it.
  const std::string headWithoutFilters = plainHead.substr(0, plainHead.size() - 8);
  // The case without colours must stay last, as it clears both settings and nothing restores them.
  // Its expected text holds no filter line, so the login there is not checked.
  const Case kCases[] = {
      {"", "", true, plainHead},
      {"*", "", true, plainHead},
      {"", "*", true, plainHead},
      {"10.0.0.7", "<b>x\"", true,
       headWithoutFilters + "\n for ip=\"10.0.0.7\"\n for user=\"&lt;b&gt;x&quot;\"<p></p>\n"},
      {"", "anna", false,
       "<html>\n<head>\n<title>Tavrin statistic</title></head>\n<body bgcolor=\"\"text=\"\"> "
       "\n<div align=\"center\">\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.start);
    settings.scan.ip = c.ip;
    settings.scan.login = c.login;
    if (!c.colours) {
      settings.report.pagecolor.clear();
      settings.report.textcolor.clear();
    }
    EXPECT_EQ(c.start, page().substr(0, c.start.size()));
  }
}

// The member of staff has no traffic, so the group's section depends on shownull alone. The
// computer summary needs http; the user summary needs http or mail, because mail blocks are
// written for users and not for computers.
TEST_F(HtmlReportTest, SectionsBySwitches) {
  userGroupWithMember("staff", "anna", 0);
  struct Case {
    int32_t http;
    int32_t mail;
    int32_t shownull;
    bool computerSummary;
    bool userSummary;
    bool httpBlock;
    bool userSection;
  };
  constexpr Case kCases[] = {
      {1, 0, 0, true, true, true, false},
      {0, 1, 0, false, true, false, false},
      {0, 0, 0, false, false, false, false},
      {0, 0, 1, false, false, false, true},  // the heading only
  };
  totals.mailReceivedBytes = 1000;
  for (const Case& c : kCases) {
    // Packs the switches into one number for the failure message: http 1, mail 0, shownull 0 gives
    // 100.
    SCOPED_TRACE(c.http * 100 + c.mail * 10 + c.shownull);
    settings.scan.http = c.http;
    settings.scan.mail = c.mail;
    settings.report.shownull = c.shownull;
    const std::string text = page();
    EXPECT_EQ(c.computerSummary, text.find("Summary Computer group") != std::string::npos);
    EXPECT_EQ(c.userSummary, text.find("Summary User group") != std::string::npos);
    EXPECT_EQ(c.httpBlock, text.find("http+ftp") != std::string::npos);
    EXPECT_EQ(c.userSection, text.find("User group 'staff' Statistic:") != std::string::npos);
    EXPECT_EQ(std::string::npos, text.find("Computer group '"));
    EXPECT_NE(std::string::npos, text.find("Summary proxy traffic"));
    if (c.http == 0 && c.mail == 0) {
      EXPECT_EQ(std::string::npos, text.find("<table"));  // not even an empty one
    }
  }
  // http 0, mail 1: the proxy summary's received figure is the mail plus one
  // byte; the user summary holds the mail tables only.
  settings.scan.http = 0;
  settings.scan.mail = 1;
  settings.report.shownull = 0;
  // With the extra byte the figure is 1048577 bytes, which still prints as 1.000 Mb.
  totals.mailReceivedBytes = 1048576;
  const std::string text = page();
  EXPECT_NE(std::string::npos, text.find("Mail POP3 Statistic:"));
  EXPECT_NE(std::string::npos,
            text.find("Summary proxy traffic: received        1.000 Mb  send        0.000 Mb"));
}

TEST_F(HtmlReportTest, MailBlocksOnlyInUserTablesAndSummaryRowsOnce) {
  ClientStat& anna = userGroupWithMember("staff", "anna", 100);
  anna.pop3RemoteBytes = 50;
  store.userGroups()[0]->pop3RemoteBytes = 50;
  GroupStat& lan = store.addGroup(ClientList::kComputers, "lan");
  store.addMember(lan, "10.0.0.7", "");
  lan.received = 100;
  lan.members.back()->received = 100;
  settings.scan.mail = 1;
  totals.mailReceivedBytes = 50;
  const std::string text = page();
  const std::string computers = between(text, "Summary Computer group", "Summary User group");
  // An empty result would let the next search pass without having looked at anything.
  ASSERT_NE("", computers);
  EXPECT_EQ(std::string::npos, computers.find("Mail POP3"));
  const size_t sections = text.find("Computer group 'lan' Statistic:");
  ASSERT_NE(std::string::npos, sections);
  EXPECT_EQ(std::string::npos,
            between(text, "Computer group 'lan' Statistic:", "User group 'staff'").find("Mail"));
  // Summary rows in the user summary only: "SMTP received" once per page.
  const size_t smtpReceived = text.find("SMTP received");
  // Stops when the row is missing: npos + 1 is 0, so the next search would start again at the
  // front.
  ASSERT_NE(std::string::npos, smtpReceived);
  EXPECT_EQ(std::string::npos, text.find("SMTP received", smtpReceived + 1));
  EXPECT_LT(smtpReceived, sections);
  // The member table of staff has its own mail blocks, without totals.
  EXPECT_NE(std::string::npos, text.find("Mail POP3", text.find("User group 'staff'")));
}

// Server name, URL and colour reach the page unescaped, unlike group names. The quote inside the
// colour therefore ends the attribute, and the rest becomes an attribute x of its own.
TEST_F(HtmlReportTest, SettingsFileValuesAreWrittenAsTheyStand) {
  settings.report.ServerName = "<b>Office</b>";
  settings.report.ServerURL = "http://intranet/?a=1&b=2";
  settings.report.pagecolor = "#FFF\" x=\"";
  const std::string text = page();
  EXPECT_EQ(0u, text.find("<html>\n<head>\n<title><b>Office</b> statistic</title></head>\n"
                          "<body bgcolor=\"#FFF\" x=\"\"text=\"#000000\"> \n"));
  EXPECT_NE(std::string::npos,
            text.find("<a href=\"http://intranet/?a=1&b=2\"><font size=\"+1\"><b>Office</b>"));
}

// The groups separate the conditions for a section from those for a summary row: CON has a member
// with traffic, the quiet group a member without, and 'empty' has traffic but no member.
TEST_F(HtmlReportTest, GroupSectionsAndHostileGroupNames) {
  userGroupWithMember("CON", "anna", 2048);
  userGroupWithMember("<i>quiet</i>", "bob", 0);
  store.addGroup(ClientList::kUsers, "empty").received = 5;  // traffic but no members
  const std::string text = page();
  EXPECT_NE(std::string::npos,
            text.find("</center></div><div align=\"center\"><center><pre><br><strong>User group "
                      "'CON' Statistic:</strong></pre>\n</center></div>\n\n<table"));
  EXPECT_EQ(std::string::npos, text.find("quiet"));
  EXPECT_EQ(std::string::npos, text.find("'empty'"));
  // The summary still lists the member-less group with traffic.
  EXPECT_EQ("_CON.htm\nanna.htm\nempty.htm\n", folder.listing());

  settings.report.shownull = 1;
  const std::string all = page();
  EXPECT_NE(std::string::npos, all.find("User group '&lt;i&gt;quiet&lt;/i&gt;' Statistic:"));
  EXPECT_NE(std::string::npos, all.find("User group 'empty' Statistic:"));
  EXPECT_EQ(std::string::npos, all.find("<i>"));
}

// Group and member share the file anna.htm. Group pages are written before member pages, so the
// member's page replaces the group's; the alias, set on the member alone, tells which one is left.
TEST_F(HtmlReportTest, AMemberPageWinsOverItsGroupOfTheSameName) {
  ClientStat& member = userGroupWithMember("anna", "anna", 100);
  member.alias = "Anna Smith";
  settings.report.alias = 1;
  page();
  EXPECT_NE(std::string::npos, folder.read("anna.htm").find("for User 'Anna Smith'"));
}

// The detail pages are written in a pass of their own after the main page,
// in the order of the rows that link to them. A folder that does not exist
// makes each page tell its turn on the error channel.
TEST_F(HtmlReportTest, DetailPagesComeInTheOrderOfTheirRows) {
  userGroupWithMember("staff", "anna", 2048);
  userGroupWithMember("idle", "bob", 0);
  GroupStat& lan = store.addGroup(ClientList::kComputers, "lan");
  store.addMember(lan, "10.0.0.7", "");
  store.addMember(lan, "10.0.0.8", "");  // never seen
  lan.received = 100;
  lan.members.front()->received = 100;
  // Lets the mail blocks into the first case, where shownull is off; their rows carry no links and
  // must not add to the list.
  totals.mailReceivedBytes = 10;
  struct Case {
    bool http;
    bool mail;
    bool shownull;
    std::string_view pages;
  };
  constexpr Case kCases[] = {
      {true, true, false, "lan staff 10.0.0.7 anna "},
      {true, false, true, "lan staff idle 10.0.0.7 10.0.0.8 anna bob "},
      {false, true, true, ""},  // no HTTP block lists a record
  };
  const std::string missing = folder.path() + "missing/";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pages);
    settings.scan.http = c.http;
    settings.scan.mail = c.mail;
    settings.report.shownull = c.shownull;
    settings.scan.url = false;
    settings.report.outdir = missing;
    OutBuffer out;
    Diagnostics messages;
    // The result is false when the detail pages cannot be created, although the main page itself
    // reached out. With no page to write it is true.
    EXPECT_EQ(c.pages.empty(),
              writeHtmlReport(settings.scan, settings.report, model(), fixedNow(), out, messages));
    std::string links;
    // Collects the link targets in page order; links without the .htm ending, such as one to the
    // server, are left out.
    for (size_t at = out.text().find("<a href=\""); at != std::string::npos;
         at = out.text().find("<a href=\"", at + 1)) {
      const std::string target = between(out.text().substr(at), "<a href=\"", "\"");
      if (target.ends_with(".htm")) links += target.substr(0, target.size() - 4) + " ";
    }
    std::string pages;
    // Reads the page names from the error messages, in the order in which the writes failed.
    for (size_t at = messages.text().find(missing); at != std::string::npos;
         at = messages.text().find(missing, at + 1)) {
      pages += between(messages.text().substr(at), missing, ".htm:") + " ";
    }
    EXPECT_EQ(c.pages, links);
    EXPECT_EQ(c.pages, pages);
  }
}

TEST_F(HtmlReportTest, DialStatistic) {
  settings.scan.dial = 1;
  dials.resize(2);
  dials[0].name = "Provider <1>";
  // 125 seconds are 2 minutes and 5 seconds; 59 and 2 minutes are 1 hour and 1 minute. With the
  // hour given, the row shows 02:01:05.
  dials[0].hours = 1;
  dials[0].minutes = 59;
  dials[0].seconds = 125;
  dials[0].dials = 3;
  dials[1].name = "backup";
  dials[1].seconds = 59;
  dials[1].dials = 1;
  // The run totals are set to the sum of both connections: 02:01:05 plus 00:00:59 is 02:02:04.
  totals.dialHours = 2;
  totals.dialMinutes = 2;
  totals.dialSeconds = 4;
  totals.errorCount = 0;
  const std::string expected =
      "</center></div><div align=\"center\"><center><pre>Dial Statistic:</pre>\n"
      "</center></div>\n\n"
      "    <table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">  <tr "
      "bgcolor=\"#CCCCCC\">\t<td>\t  <div align=\"center\"><b>Connection name</b></div>\t</td>\t"
      "<td>\t  <div align=\"center\"><b>Summary time</b></div>\t</td>       <td><div "
      "align=\"center\"><b>Dials</b></div></td>         </tr>"
      "<tr bgcolor=\"#FFFFFF\">\t<td>\t  <div align=\"center\">Provider &lt;1&gt;</div>\t</td>\t"
      "<td>\t  <div align=\"center\">02:01:05</div>\t</td>\t<td>\t  <div align=\"center\">3"
      "</div>\t</td>  </tr>  "
      "<tr bgcolor=\"#FFFFFF\">\t<td>\t  <div align=\"center\">backup</div>\t</td>\t"
      "<td>\t  <div align=\"center\">00:00:59</div>\t</td>\t<td>\t  <div align=\"center\">1"
      "</div>\t</td>  </tr>  "
      "</table>"
      "\n<pre><big>Summary dial time: 02:02:04</big></pre>\n"
      "\n<pre><big>Processing";
  // Cuts the page from the end of the proxy traffic line to the amount in the processing line, so
  // the place of the dial section between the two is checked as well.
  EXPECT_EQ(expected,
            between(page(), "Mb</big></pre>\n", " 0 Mb in all logs").substr(0, expected.size()));
  const ReportModel prepared = model();
  EXPECT_EQ(2, prepared.dialConnections[0].hours);  // carried by the preparation
  EXPECT_EQ(1, prepared.dialConnections[0].minutes);
  EXPECT_EQ(5, prepared.dialConnections[0].seconds);

  settings.scan.dial = false;  // the section belongs to runs that read the dial log
  EXPECT_EQ(std::string::npos, page().find("Dial Statistic"));
}

TEST_F(HtmlReportTest, ErrorLine) {
  struct Case {
    int32_t errors;
    std::string tail;
  };
  const Case kCases[] = {
      {0, "working time 00:00:00</big></pre>\n<hr>\n"},
      {7,
       "working time 00:00:00</big></pre>\n\n<pre><big>7 errors detected, all bad data "
       "ignored</big></pre>\n<hr>\n"},
  };
  totals.runStart = fixedNow();
  for (const Case& c : kCases) {
    totals.errorCount = c.errors;
    EXPECT_NE(std::string::npos, page().find(c.tail));
  }
}

// The url setting decides where the main page goes: 1 writes report.htm into the output folder and
// leaves standard output empty, 0 does the reverse. Detail pages go to the folder either way.
TEST_F(HtmlReportTest, OutputsOfTheReport) {
  userGroupWithMember("staff", "anna", 2048);
  struct Case {
    int32_t url;
    std::string subfolder;  // under the case's folder; "file/" names a plain file
    bool result;
    bool onStdout;
    std::string files;
    std::string message;
  };
  const Case kCases[] = {
      {1, "", true, false, "anna.htm\nfile\nreport.htm\nstaff.htm\n", ""},
      {0, "", true, true, "anna.htm\nfile\nstaff.htm\n", ""},
      // The main page cannot be created; the detail pages are still tried.
      {1, "file/", false, false, "file\n",
       "Error: cannot create DIR/file/report.htm: Not a directory\n"
       "Error: cannot create DIR/file/staff.htm: Not a directory\n"
       "Error: cannot create DIR/file/anna.htm: Not a directory\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.url);
    test_support::TempFolder dir;
    // The obstacle of the third case, since no file can be created below a plain file. It is there
    // in all cases, so each listing names it.
    dir.write("file", "");
    settings.scan.url = c.url;
    settings.report.cgi = false;
    settings.report.outdir = dir.path() + c.subfolder;
    OutBuffer out;
    Diagnostics messages;
    EXPECT_EQ(c.result,
              writeHtmlReport(settings.scan, settings.report, model(), fixedNow(), out, messages));
    EXPECT_EQ(c.files, dir.listing());
    std::string message = c.message;
    for (size_t at; (at = message.find("DIR/")) != std::string::npos;) {
      message.replace(at, 4, dir.path());
    }
    EXPECT_EQ(message, messages.text());
    // Must follow the checks of listing and messages, because page() writes the detail pages into
    // the same folder again. Its own failures in the third case go to err and leave messages
    // alone.
    const std::string expectedPage = page();
    // A page that cannot be saved is not sent to standard output instead, so the third case
    // expects out to be empty too.
    EXPECT_EQ(c.onStdout ? expectedPage : "", out.text());
    if (c.result && !c.onStdout) {
      EXPECT_EQ(expectedPage, dir.read("report.htm"));
    }
  }
}

// The CGI header reaches standard output, never a file: with url 1 it would
// be the first line a browser shows, and nothing would reach the server.
TEST_F(HtmlReportTest, TheCgiHeaderGoesOnlyToStandardOutput) {
  userGroupWithMember("staff", "anna", 2048);
  settings.report.cgi = true;
  for (const bool url : {false, true}) {
    SCOPED_TRACE(url);
    test_support::TempFolder dir;
    settings.scan.url = url;
    settings.report.outdir = dir.path();
    OutBuffer out;
    Diagnostics messages;
    EXPECT_TRUE(
        writeHtmlReport(settings.scan, settings.report, model(), fixedNow(), out, messages));
    if (!url) {
      // page() has no header although cgi is on: the header is added where the output is chosen,
      // not by the page writer.
      EXPECT_EQ("Content-type: text/html\n\n" + page(), out.text());
      EXPECT_EQ("", messages.text());
    } else {
      EXPECT_EQ("", out.text());
      EXPECT_EQ(page(), dir.read("report.htm"));
      EXPECT_EQ(
          "Warning: the page goes to report.htm; for a CGI run, where it must reach the web "
          "server on standard output, set url=0 in the settings file\n",
          messages.text());
    }
  }
}

}  // namespace
}  // namespace ornix
