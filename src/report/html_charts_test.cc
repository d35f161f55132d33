#include "report/html_charts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/diagnostics.h"
#include "base/error_log.h"
#include "report/detail_page.h"
#include "report/html_report.h"
#include "support/html_test_util.h"

namespace ornix {
namespace {

using htmltest::exampleSettings;
using htmltest::fixedNow;

double mayAt(int day, int hour) { return encodeDateTime(2002, 5, day, hour, 0, 0, 0); }

// A store with series per day, as the HTTP reader counts one: groups Office
// (anna, bob) and Rest for the users, LAN for the computers.
class HtmlChartsTest : public ::testing::Test {
 protected:
  HtmlChartsTest() {
    GroupStat& office = store.addGroup(ClientList::kUsers, "Office");
    store.addMember(office, "anna", "Anna K.");
    store.addMember(office, "bob", "");
    store.addGroup(ClientList::kUsers, "Rest");
    store.addGroup(ClientList::kComputers, "LAN");
    store.countSeries(BucketSize::kDay);
  }

  void count(const char* client, const char* login, double time, int64_t bytes) {
    LogEntry entry;
    entry.received = static_cast<long double>(bytes);
    entry.amountsWhole = true;
    entry.whole.received = bytes;
    const int64_t bucket = bucketOf(time, BucketSize::kDay);
    store.addRunTraffic(bucket, bytes);
    const uint32_t computer = store.newrec(client, ClientList::kComputers, entry, false, errors);
    const uint32_t user = store.newrec(login, ClientList::kUsers, entry, false, errors);
    store.addTraffic(computer, user, bucket, bytes);
  }

  void countMay() {
    count("10.0.0.1", "anna", mayAt(1, 23), 100 * 1024);
    count("10.0.0.2", "bob", mayAt(1, 9), 50 * 1024);
    count("10.0.0.1", "anna", mayAt(3, 0), 10 * 1024);
    count("10.0.0.3", "carol", mayAt(3, 1), 0);  // Rest: lines, but no byte
    count("10.0.0.3", "carol", mayAt(5, 1), 0);  // a last day without bytes
    store.finishScans();
  }

  const ClientStat& user(std::string_view name) const {
    for (const ClientStat& u : store.users()) {
      if (u.name.view() == name) return u;
    }
    return store.users().front();
  }

  // The main page and the page of `record`, as the report writes them.
  std::string mainPage() {
    const ReportModel model = prepareReport(settings.scan, settings.report, store, {}, totals);
    const HtmlReportContext context{settings.scan, settings.report, model, fixedNow()};
    OutBuffer out;
    writeHtmlReportPage(out, context);
    return out.text();
  }
  std::string detailPage(const ClientStat& record) {
    const ReportModel model = prepareReport(settings.scan, settings.report, store, {}, totals);
    const HtmlReportContext context{settings.scan, settings.report, model, fixedNow()};
    Diagnostics diagnostics;
    writeDetailPage(record, "User", context, diagnostics);
    return folder.read(std::string(record.name.view()) + ".htm");
  }

  test_support::TempFolder folder;
  RunSettings settings = exampleSettings(folder.path());
  StatsStore store;
  RunTotals totals;
  ErrorLog errors;
};

// The axis spans the days with bytes; a day between without any keeps its
// bar at 0. A group's bars are its members' summed, and they add up to the
// group's received bytes.
TEST_F(HtmlChartsTest, AxisAndBarsOfRecordsAndGroups) {
  countMay();
  const ChartAxis axis = runChartAxis(store);
  EXPECT_EQ(ChartAxis::Unit::kDay, axis.unit);
  EXPECT_EQ(encodeDate(2002, 5, 1), axis.first);
  EXPECT_EQ(3, axis.count);

  using Bars = std::vector<int64_t>;
  const GroupStat& office = *store.userGroups()[0];
  const GroupStat& rest = *store.userGroups()[1];
  const GroupStat& lan = *store.computerGroups()[0];
  EXPECT_EQ((Bars{100 * 1024, 0, 10 * 1024}), chartBarsOf(store, user("anna"), axis));
  EXPECT_EQ((Bars{150 * 1024, 0, 10 * 1024}), chartBarsOf(store, office, axis));
  EXPECT_EQ((Bars{0, 0, 0}), chartBarsOf(store, rest, axis));
  EXPECT_EQ((Bars{150 * 1024, 0, 10 * 1024}), chartBarsOf(store, lan, axis));
  for (const GroupStat* group : {&office, &lan}) {
    int64_t sum = 0;
    for (const int64_t bar : chartBarsOf(store, *group, axis)) sum += bar;
    EXPECT_EQ(group->received, static_cast<long double>(sum)) << group->name.view();
  }

  // No series counted, or none with a byte: no bar.
  StatsStore plain;
  EXPECT_EQ(0, runChartAxis(plain).count);
  StatsStore idle;
  idle.countSeries(BucketSize::kHour);
  idle.addRunTraffic(5, 0);
  EXPECT_EQ(0, runChartAxis(idle).count);
}

// The main page's chart follows the heading, a detail page's its head
// paragraph; cut out, each page is the page without charts, byte for byte.
TEST_F(HtmlChartsTest, PagesPlaceTheirChartsAndChangeNothingElse) {
  countMay();
  totals.totalReceived = 160 * 1024;
  const std::string plainMain = mainPage();
  const std::string plainAnna = detailPage(user("anna"));
  settings.report.charts = true;
  const std::string main = mainPage();
  const std::string anna = detailPage(user("anna"));
  const std::string carol = detailPage(user("carol"));

  const auto cutChart = [](const std::string& page, std::string_view before) {
    const size_t at = page.find("<figure>");
    const size_t end = page.find("</figure>\n");
    if (at == std::string::npos || end == std::string::npos) return std::string("no chart");
    EXPECT_EQ(before, page.substr(at - before.size(), before.size()));
    return page.substr(0, at) + page.substr(end + 10);
  };
  EXPECT_EQ(plainMain, cutChart(main, "</big></em>\n<p></p>\n"));
  EXPECT_EQ(plainAnna, cutChart(anna, "with detail level 1\n</p><p></p><p></p>"));
  EXPECT_NE(std::string::npos,
            main.find("<title id=\"traffic-chart-title\">Proxy traffic, received per day, "
                      "01.05.2002 to 03.05.2002</title>"));
  EXPECT_NE(std::string::npos, main.find("<g fill=\"#000000\">"));  // the page's textcolor
  // The shown name, escaped.
  EXPECT_NE(std::string::npos, anna.find("<title id=\"traffic-chart-title\">Traffic of User "
                                         "'anna', received per day"));
  EXPECT_NE(std::string::npos, anna.find("<td align=\"right\">10</td><td align=\"right\">10 "
                                         "240</td></tr>\n</table>"));
  // Lines without a byte: no chart.
  EXPECT_NE(std::string::npos, carol.find("of surfing for User"));
  EXPECT_EQ(std::string::npos, carol.find("<figure>"));
}

}  // namespace
}  // namespace ornix
