/*
 * Checks the detail pages at three levels: text rendered in memory from a hand-made list of sites,
 * single page files written from a store, and whole sets of pages written in shared buffers or on
 * several threads. The rendering tests compare exact text, down to blanks and markup, so a change
 * of layout shows up here first. The file tests write into temporary folders and read the pages
 * back. Those that need visited sites file the visits in a StatsStore, call finishScans, prepare a
 * model and only then write. A fixed clock keeps the footer the same from run to run.
 */
#include "report/detail_page.h"

#include <gtest/gtest.h>

#include <clocale>
#include <deque>
#include <string>
#include <vector>

#include "base/error_log.h"
#include "stats/stats_store.h"
#include "support/html_test_util.h"
#include "support/html_worked_examples.h"

namespace ornix {
namespace {

using htmltest::between;
using htmltest::exampleSettings;
using htmltest::fixedNow;

// The record gets a name and perhaps an alias, but no sites. Tests that render in memory hand the
// sites over separately, and pages written from such a record have no site rows.
ClientStat record(std::string_view name, std::string_view alias = "") {
  ClientStat r;
  r.name = name;
  r.alias = alias;
  return r;
}

// Takes the page from memory, so that no folder, store or report model is needed. The sites are
// passed in the order of first visit, as renderDetailPage expects them; sorting and hiding are
// left to it.
std::string render(const RunSettings& settings, const ClientStat& r,
                   const std::vector<VisitedSite>& sites, std::string_view label = "User") {
  OutBuffer out;
  renderDetailPage(out, settings.scan, settings.report, r, label, sites, fixedNow());
  return out.text();
}

// The site rows: what stands between the header row and the table's end.
std::string rowsOf(const std::string& page) { return between(page, "  </tr>\n", "</table   >\n"); }

TEST(DetailPageTest, WholePageOfTheTrafficExample) {
  // 204800 bytes are exactly 200 * 1024, so the second site prints as a whole number of kb, while
  // 500 stays below one kb.
  const std::vector<VisitedSite> sites = {{"siteA/", 500}, {"siteB/", 204800}};
  const std::string expected =
      std::string(
          "<html>\n<head>\n<title>Tavrin statistic</title></head>\n"
          "<body bgcolor=\"#BDFDF0\"text=\"#000000\"> \n<div align=\"center\">\n"
          "<p><strong><a href=\"report.htm\"><font size=\"+1\">Tavrin</font></a>"
          "<font size=\"+1\"> statistic</font>\n\nfrom <em><big>"
          "01.05.2002 </big></em> to <em><big> 31.05.2002</big></em></p><p>\n"
          "</big></em> of surfing for User 'anna' with detail level 1\n"
          "</p><p></p><p></p><table border=\"1\" width=\"100%\" cellspacing=\"0\" "
          "cellpadding=\"0\">\n  <tr>"
          "    <td align=\"center\" bgcolor=\"#CCCCCC\"><font color=\"#000000\">"
          "<strong>Site</strong></font></td>\n"
          "    <td align=\"center\" bgcolor=\"#CCCCCC\"><font color=\"#000000\">"
          "<strong>Total received</strong></font></td>\n"
          "  </tr>\n") +
      htmltest::kSiteRows + "</table   >\n" + htmltest::kFooterAtFixedNow;
  // The whole page is compared, so the oddities of the markup are part of what is kept: no blank
  // before text= in the body tag, the blanks inside the closing table tag, the closing big and em
  // tags before "of surfing". rowsOf and the heading test cut the page at some of these same
  // texts.
  EXPECT_EQ(expected, render(exampleSettings(), record("anna"), sites));
}

// Row texts of one site, in the two layouts, as the pieces of the rows
// compose them: the traffic layout's S begins with a blank.
std::string trafficRow(std::string_view href, std::string_view text, std::string_view amount) {
  // The blank before the site is not added here: callers pass it at the start of both href and
  // text. A link of "#" is passed without one.
  return " <td bgcolor=\"#FFFFFF\"><p align=\"center\"><a href=\"" + std::string(href) +
         "\"> &nbsp; " + std::string(text) +
         " &nbsp; </a></td> <td bgcolor=\"#FFFFFF\"><p align=\"right\">&nbsp; " +
         std::string(amount) + " &nbsp; </td></tr>\n";
}
// Differs from trafficRow only after the site text, where a single blank stands instead of "
// &nbsp; ". Callers keep the leading blank in href but leave it out of text.
std::string nameRow(std::string_view href, std::string_view text, std::string_view amount) {
  return " <td bgcolor=\"#FFFFFF\"><p align=\"center\"><a href=\"" + std::string(href) +
         "\"> &nbsp; " + std::string(text) +
         " </a></td> <td bgcolor=\"#FFFFFF\"><p align=\"right\">&nbsp; " + std::string(amount) +
         " &nbsp; </td></tr>\n";
}

// Each case goes through sorting, filtering, amount formatting and escaping together, so a wrong
// row can come from any of these steps. The none order uses the row layout of the traffic order;
// only the name order has its own.
TEST(DetailPageTest, SiteRowsInEachOrder) {
  struct Case {
    const char* what;
    SortOrder sortOrder;
    int32_t shownull;
    int32_t url;
    std::vector<VisitedSite> sites;
    // The rows expected between the header row and the end of the table; an empty text means that
    // the table has its header row alone.
    std::string rows;
  };
  // Amounts fill ten characters before the unit, with a blank between thousands. With the example
  // settings a kb is 1024 bytes and the result is rounded: 9000 / 1024 = 8.79 prints as 9 kb, 5000
  // / 1024 = 4.88 as 5 kb. The mixed case of the sites matters: compared byte by byte, SITEB/
  // would lead the name order, and the three sites of 7 bytes would come as c/, a/, B/ instead of
  // c/, B/, a/. DATA: in capitals shows that schemes are recognised in either case.
  const Case kCases[] = {
      {"name order ignores case",
       SortOrder::kName,
       0,
       1,
       {{"siteC/", 10}, {"SITEB/", 20}, {"siteA/", 30}},
       nameRow(" siteA/", "siteA/", "        30 b") + nameRow(" SITEB/", "SITEB/", "        20 b") +
           nameRow(" siteC/", "siteC/", "        10 b")},
      {"traffic: equal counts in descending site order",
       SortOrder::kTraffic,
       0,
       1,
       {{"a/", 7}, {"c/", 7}, {"B/", 7}, {"big/", 9000}},
       trafficRow(" big/", " big/", "         9 kb") + trafficRow(" c/", " c/", "         7 b") +
           trafficRow(" B/", " B/", "         7 b") + trafficRow(" a/", " a/", "         7 b")},
      {"none keeps the order of first visit",
       SortOrder::kNone,
       0,
       1,
       {{"z/", 1}, {"a/", 5000}, {"m/", 2}},
       trafficRow(" z/", " z/", "         1 b") + trafficRow(" a/", " a/", "         5 kb") +
           trafficRow(" m/", " m/", "         2 b")},
      {"the kb threshold: kb bytes print in kb, one less in bytes",
       SortOrder::kTraffic,
       0,
       1,
       {{"x/", 1023}, {"y/", 1024}},
       trafficRow(" y/", " y/", "         1 kb") + trafficRow(" x/", " x/", "     1 023 b")},
      {"a site of 0 bytes is hidden",
       SortOrder::kTraffic,
       0,
       1,
       {{"x/", 0}, {"y/", 3}},
       trafficRow(" y/", " y/", "         3 b")},
      {"shownull lists it",
       SortOrder::kName,
       1,
       1,
       {{"x/", 0}, {"y/", 3}},
       nameRow(" x/", "x/", "         0 b") + nameRow(" y/", "y/", "         3 b")},
      {"url 0 lists nothing", SortOrder::kTraffic, 1, 0, {{"x/", 5}}, ""},
      {"foreign schemes link to #, texts are escaped",
       SortOrder::kTraffic,
       0,
       1,
       {{"javascript:alert(1)", 2}, {"a\"><script>x</script>", 1}},
       trafficRow("#", " javascript:alert(1)", "         2 b") +
           trafficRow(" a&quot;&gt;&lt;script&gt;x&lt;/script&gt;",
                      " a&quot;&gt;&lt;script&gt;x&lt;/script&gt;", "         1 b")},
      {"the same in the name layout",
       SortOrder::kName,
       0,
       1,
       {{"DATA:text/html,x", 2}, {"http://srv/'", 1}},
       nameRow("#", "DATA:text/html,x", "         2 b") +
           nameRow(" http://srv/&#39;", "http://srv/&#39;", "         1 b")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Settings are made afresh for each case, so nothing a case sets reaches the next one.
    RunSettings settings = exampleSettings();
    settings.report.sortOrder = c.sortOrder;
    settings.report.shownull = c.shownull;
    settings.scan.url = c.url;
    EXPECT_EQ(c.rows, rowsOf(render(settings, record("anna"), c.sites)));
  }
}

TEST(DetailPageTest, NameOrderFollowsTheCollationOfTheFoldedTexts) {
  // In the C locale the folded texts compare byte-wise: "a b/" before "a/"
  // because the blank that ends the site sorts before "/".
  ASSERT_NE(nullptr, std::setlocale(LC_COLLATE, "C"));
  RunSettings settings = exampleSettings();
  settings.report.sortOrder = SortOrder::kName;
  // These sites also pin the direction of the folding. In lower case "_" (95) comes before "a"
  // (97) and "z" (122), so _x leads and Z ends the list. Folded to upper case, _x would come last,
  // after "Z" (90); without folding, Z would come first.
  const std::vector<VisitedSite> sites = {{"a/", 1}, {"a", 2}, {"_x", 3}, {"Z", 4}};
  EXPECT_EQ(nameRow(" _x", "_x", "         3 b") + nameRow(" a", "a", "         2 b") +
                nameRow(" a/", "a/", "         1 b") + nameRow(" Z", "Z", "         4 b"),
            rowsOf(render(settings, record("anna"), sites)));
}

TEST(DetailPageTest, HeadingNamesTheRecordEscaped) {
  struct Case {
    int32_t aliasSetting;
    std::string_view name;
    std::string_view alias;
    std::string_view label;
    std::string_view line;
  };
  constexpr Case kCases[] = {
      {1, "anna", "Anna Smith", "User", "of surfing for User 'Anna Smith' with detail level 2\n"},
      {0, "anna", "Anna Smith", "User", "of surfing for User 'anna' with detail level 2\n"},
      {1, "10.0.0.7", "", "Computer", "of surfing for Computer '10.0.0.7' with detail level 2\n"},
      {0, "<script>alert(1)</script>", "", "User",
       "of surfing for User '&lt;script&gt;alert(1)&lt;/script&gt;' with detail level 2\n"},
      {1, "o", "O'Neil & Co", "User",
       "of surfing for User 'O&#39;Neil &amp; Co' with detail level 2\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RunSettings settings = exampleSettings();
    settings.report.alias = c.aliasSetting;
    // Any level other than the 1 of the whole-page example shows that the number in the heading
    // follows the setting.
    settings.scan.urlLevel = 2;
    // The start marker is cut away with the text before it, so its words "of surfing" are put back
    // to compare a complete line.
    EXPECT_EQ(c.line, between(render(settings, record(c.name, c.alias), {}, c.label),
                              "</big></em> of surfing", "</p><p></p>")
                          .insert(0, "of surfing"));
  }
}

TEST(DetailPageTest, PageFilesStayInTheOutputFolder) {
  test_support::TempFolder folder;
  StatsStore store;
  RunTotals totals;
  const RunSettings settings = exampleSettings(folder.path());
  Diagnostics diagnostics;
  const ReportModel model = prepareReport(settings.scan, settings.report, store, {}, totals);
  const HtmlReportContext context{settings.scan, settings.report, model, fixedNow()};
  bool allCreated = true;
  // Each name needs a different treatment. In "../../etc/x" the leading dot and the slashes become
  // underscores, giving "_._.._etc_x", and ".." gives "_." in the same way. CON is a device name
  // on Windows, and report would take the place of report.htm, which the pages link to; both get
  // an underscore in front. Slash and backslash are replaced alike.
  for (const char* name : {"anna", "../../etc/x", "CON", "report", "a/b\\c", ".."}) {
    // Gathered with &= so that a failure does not keep the later names from being tried.
    allCreated &= writeDetailPage(record(name), "User", context, diagnostics);
  }
  EXPECT_TRUE(allCreated);
  EXPECT_EQ("_..htm\n_._.._etc_x.htm\n_CON.htm\n_report.htm\na_b_c.htm\nanna.htm\n",
            folder.listing());
  // Only the file's name is altered: the page still shows the record as CON.
  EXPECT_EQ(render(settings, record("CON"), {}), folder.read("_CON.htm"));
}

TEST(DetailPageTest, PageOfAStoreRecordListsItsSites) {
  test_support::TempFolder folder;
  StatsStore store;
  ErrorLog errors;
  LogEntry entry;
  // One entry serves all visits, so its amounts are cleared before each; otherwise those of the
  // visit before could be counted again.
  auto visit = [&](std::string_view site, long double received) {
    entry.clearAmounts();
    entry.received = received;
    entry.site = site;
    entry.siteSet = true;
    store.newrec("anna", ClientList::kUsers, entry, true, errors);
  };
  visit("siteA/", 500);
  visit("siteB/", 204800);
  visit("SITEA/", 999999);  // a later visit adds to the first one
  visit("javascript:alert(1)", 2048);
  // Comes after the last visit and before the first prepareReport.
  store.finishScans();
  RunTotals totals;
  RunSettings settings = exampleSettings(folder.path());
  // Both rounds write anna.htm in the same folder, so the second also shows that the page without
  // rows replaces the one with them.
  for (const int32_t url : {1, 0}) {
    settings.scan.url = url;
    Diagnostics diagnostics;
    const ReportModel model = prepareReport(settings.scan, settings.report, store, {}, totals);
    const HtmlReportContext context{settings.scan, settings.report, model, fixedNow()};
    writeDetailPage(store.users()[0], "User", context, diagnostics);
    // siteA/ has 500 + 999999 = 1000499 bytes, and 1000499 / 1024 = 977.05 prints as 977 kb.
    // SITEA/ is counted with it under the spelling seen first.
    EXPECT_EQ(url == 1 ? trafficRow(" siteA/", " siteA/", "       977 kb") +
                             trafficRow(" siteB/", " siteB/", "       200 kb") +
                             trafficRow("#", " javascript:alert(1)", "         2 kb")
                       : "",
              rowsOf(folder.read("anna.htm")));
  }
  ASSERT_EQ(3u, store.users()[0].sites.size());  // the store's own list is left as it was
  EXPECT_EQ("siteA/", store.siteText(store.users()[0].sites[0]));
}

// Pages written one after another in the same buffers come out as each
// written alone: a smaller page after a larger one keeps nothing of it, and
// the order from ranked sites is the order from their texts, whether the
// texts made first are those of some pages' sites or of every site of the
// store (dora's, on no page written, rank between theirs).
TEST(DetailPageTest, PagesInSharedBuffersMatchPagesWrittenAlone) {
  test_support::TempFolder alone;
  test_support::TempFolder shared;
  StatsStore store;
  ErrorLog errors;
  LogEntry entry;
  auto visit = [&](std::string_view login, std::string_view site, long double received) {
    entry.clearAmounts();
    entry.received = received;
    entry.site = site;
    entry.siteSet = true;
    store.newrec(login, ClientList::kUsers, entry, true, errors);
  };
  // Forty visits to 23 sites: site0/ to site16/ are visited twice, the others once. This makes
  // anna's page the largest and puts it first, so that anything left in the buffers would show on
  // the shorter pages of bert and carl.
  for (int i = 0; i < 40; ++i) visit("anna", "site" + std::to_string(i % 23) + "/", 700.0L * i);
  visit("bert", "site3/", 5);
  visit("bert", "<b>&/", 2048);
  visit("carl", "site9/", 1);
  // Chosen to fall among the sites of the others: byte by byte, site1/x stands between site1/ and
  // site10/, and SITE2/a, once folded, between site2/ and site20/. Ranking them too shifts the
  // ranks but must not change the order on a page.
  for (const char* site : {"a/", "site1/x", "SITE2/a", "site9/"}) visit("dora", site, 3);
  store.finishScans();
  RunTotals totals;
  for (const bool everySite : {false, true}) {
    for (const SortOrder sortOrder : {SortOrder::kTraffic, SortOrder::kName, SortOrder::kNone}) {
      SCOPED_TRACE(testing::Message()
                   << static_cast<int>(sortOrder) << (everySite ? " every site" : ""));
      RunSettings settings = exampleSettings(alone.path());
      settings.report.sortOrder = sortOrder;
      const ReportModel model = prepareReport(settings.scan, settings.report, store, {}, totals);
      const HtmlReportContext contextAlone{settings.scan, settings.report, model, fixedNow()};
      // The copy differs in outdir alone, so both sets of files must match byte for byte.
      RunSettings sharedSettings = settings;
      sharedSettings.report.outdir = shared.path();
      const HtmlReportContext contextShared{sharedSettings.scan, sharedSettings.report, model,
                                            fixedNow()};
      Diagnostics diagnostics;
      DetailPageBuffers buffers;
      if (everySite) {
        buffers.addEverySite(store);
      } else {
        buffers.addSites(store.users()[0], store);  // carl's only when his page comes
        buffers.addSites(store.users()[1], store);
      }
      // Ranks cover the texts made up to this call, so it follows the adding and precedes the
      // first page.
      buffers.rankSites();
      for (size_t u = 0; u < 3; ++u) {  // not dora's
        const ClientStat& user = store.users()[u];
        ASSERT_TRUE(writeDetailPage(user, "User", contextAlone, diagnostics));
        ASSERT_TRUE(writeDetailPage(user, "User", contextShared, diagnostics, buffers));
      }
      for (const char* file : {"anna.htm", "bert.htm", "carl.htm"}) {
        EXPECT_EQ(alone.read(file), shared.read(file)) << file;
      }
      // Equal files alone would also pass if both lacked their sites; this makes sure that a site,
      // escaped, is really on the page.
      EXPECT_NE(std::string::npos, shared.read("bert.htm").find("&lt;b&gt;&amp;/"));
    }
  }
}

TEST(DetailPageTest, APageThatCannotBeCreatedIsSkippedWithAMessage) {
  test_support::TempFolder folder;
  StatsStore store;
  RunTotals totals;
  // This folder is not created, so opening any file in it fails.
  const std::string missing = folder.path() + "missing/";
  const RunSettings settings = exampleSettings(missing);
  Diagnostics diagnostics;
  const ReportModel model = prepareReport(settings.scan, settings.report, store, {}, totals);
  const HtmlReportContext context{settings.scan, settings.report, model, fixedNow()};
  EXPECT_FALSE(writeDetailPage(record("anna"), "User", context, diagnostics));
  EXPECT_EQ("Error: cannot create " + missing + "anna.htm: No such file or directory\n",
            diagnostics.text());
  // The failed page leaves nothing behind, neither the absent folder nor a partial file.
  EXPECT_EQ("", folder.listing());
}

// Pages written on several threads are the pages one thread writes: where
// two records share a file name the later one's page remains, and the
// messages of pages that cannot be created come in the pages' order.
TEST(DetailPageTest, PagesOnSeveralThreadsAreThePagesOfOne) {
  std::deque<ClientStat> records;
  for (int i = 0; i < 400; ++i) {
    // Every seventh name is taken again by a later record, in another case
    // (one file where file names ignore case).
    const std::string name =
        i % 7 == 6 ? "Host" + std::to_string(i - 3) : "host" + std::to_string(i);
    // The alias carries the record's number, which tells apart the pages of records that share a
    // name: records 3 and 6 are host3 and Host3.
    records.push_back(record(name, "record " + std::to_string(i)));
  }
  std::vector<DetailPage> pages;
  // The pages point into records, which is complete by now and is not changed while they are
  // written.
  for (const ClientStat& r : records) pages.push_back(DetailPage{&r, "Computer"});
  StatsStore store;
  RunTotals totals;
  for (const bool folderThere : {true, false}) {
    SCOPED_TRACE(folderThere ? "folder" : "no folder");
    std::string expected;
    // One thread must come first: its result becomes the expected text for 2 and 8.
    for (const int threads : {1, 2, 8}) {
      test_support::TempFolder folder;
      // With "none/", a folder that does not exist, no page can be created, which gives one
      // message per record to compare for order.
      RunSettings settings = exampleSettings(folderThere ? folder.path() : folder.path() + "none/");
      settings.report.alias = true;
      const ReportModel model = prepareReport(settings.scan, settings.report, store, {}, totals);
      const HtmlReportContext context{settings.scan, settings.report, model, fixedNow()};
      Diagnostics diagnostics;
      EXPECT_EQ(folderThere, writeDetailPages(pages, context, threads, diagnostics));
      std::string got = diagnostics.text();
      // Each round has its own temporary folder, whose path appears in the messages; a fixed word
      // in its place makes the rounds comparable.
      for (size_t at; (at = got.find(folder.path())) != std::string::npos;) {
        got.replace(at, folder.path().size(), "FOLDER/");
      }
      got += folder.listing();
      // Visits exactly the names that are taken twice: 3, 10, 17 and so on up to 395, each the i -
      // 3 of a later record. Both spellings are read, so the check holds whether or not file names
      // ignore case.
      for (int i = 3; i < 400; i += 7) {
        got += folder.read("host" + std::to_string(i) + ".htm");
        got += folder.read("Host" + std::to_string(i) + ".htm");
      }
      if (threads == 1) {
        expected = got;
        if (folderThere) {
          // Makes sure that headings with aliases were gathered at all, so that the rounds to come
          // are not compared with an empty text.
          EXPECT_NE(std::string::npos, expected.find("record 6"));
        }
      } else {
        EXPECT_EQ(expected, got) << threads << " threads";
      }
    }
  }
}

}  // namespace
}  // namespace ornix
