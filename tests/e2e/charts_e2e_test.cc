// The traffic charts of the HTML report (charts=1 in [report]), seen from
// outside: the main page and the detail pages carry an inline SVG whose
// figures add up to the received bytes of their record, and charts=0 writes
// what a settings file without the key writes, byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

struct Line {
  const char* client;
  const char* login;
  int day;  // of May 2015
  int hour;
  int64_t bytes;
};

// Two users on two computers over three days, the middle one without
// traffic; byte counts that are no whole kilobytes.
constexpr Line kLines[] = {
    {"10.0.0.1", "anna", 18, 9, 1500}, {"10.0.0.1", "anna", 18, 23, 70001},
    {"10.0.0.2", "bob", 18, 23, 333},  {"10.0.0.1", "anna", 20, 0, 2049},
    {"10.0.0.2", "anna", 20, 8, 10},   {"10.0.0.2", "bob", 20, 13, 123456},
    {"10.0.0.3", "carol", 20, 14, 0},  // a line without a byte: no chart of its own
};

std::string logOf() {
  std::string log;
  for (const Line& l : kLines) {
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "[%02d/May/2015:%02d:00:00 +0200]", l.day, l.hour);
    log += std::string(l.client) + " - " + l.login + " " + stamp + " \"GET http://site-" + l.login +
           "/ HTTP/1.1\" 200 " + std::to_string(l.bytes) + "\n";
  }
  return log;
}

int64_t receivedOf(const std::string& name) {
  int64_t sum = 0;
  for (const Line& l : kLines) {
    if (name.empty() || name == l.client || name == l.login) sum += l.bytes;
  }
  return sum;
}

// The settings of the runs; `chartsLine` goes into [report] as it stands.
std::string settingsWith(const TempFolder& dir, const std::string& period,
                         const std::string& chartsLine) {
  return "[global]\nLogDirectory=" + dir.path() + "\nhttp=http.log\noutputDirectory=" + dir.path() +
         "out/\n[report]\nformat=html\ndial=0\nmail=0\n" + period + chartsLine +
         "\n[inifiles]\nusers=users.ini\nip=ip.ini\n";
}

struct Output {
  RunResult run;
  std::vector<std::pair<std::string, std::string>> pages;  // name, bytes
};

Output runWith(const TempFolder& dir, const std::string& settings) {
  std::filesystem::remove_all(dir.file("out"));
  writeFile(dir.file("ornix.ini"), settings);
  Output o;
  o.run = runOrnix({"ini=" + dir.file("ornix.ini"), "error=" + dir.file("errors.log"), "default"},
                   dir.path());
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("out"))) {
    const std::string name = entry.path().filename().string();
    o.pages.emplace_back(name, readFile(entry.path().string()));
  }
  std::sort(o.pages.begin(), o.pages.end());
  return o;
}

// The sum of the bytes column of a page's figures table, and its rows.
int64_t figuresSum(const std::string& page, int& rows) {
  const std::string table = page.substr(page.find("<summary>Figures</summary>"));
  int64_t sum = 0;
  rows = 0;
  const std::string cell = "<td align=\"right\">";
  for (size_t at = table.find("<tr><td>"); at != std::string::npos;
       at = table.find("<tr><td>", at + 1)) {
    const size_t bytesCell = table.find(cell, table.find(cell, at) + 1) + cell.size();
    std::string digits = table.substr(bytesCell, table.find("</td>", bytesCell) - bytesCell);
    digits.erase(std::remove(digits.begin(), digits.end(), ' '), digits.end());
    sum += std::stoll(digits);
    ++rows;
  }
  return sum;
}

class ChartsE2eTest : public ::testing::Test {
 protected:
  ChartsE2eTest() {
    writeFile(dir.file("http.log"), logOf());
    writeFile(dir.file("users.ini"), "[Office]\nanna=Anna\nbob=Bob\n[Rest]\n");
    writeFile(dir.file("ip.ini"), "[LAN]\n10.0.0.1=desk\n10.0.0.2=hall\n10.0.0.3=door\n");
  }
  TempFolder dir;
};

TEST_F(ChartsE2eTest, EveryChartAddsUpToItsRecordsReceivedBytes) {
  const Output o = runWith(
      dir, settingsWith(dir, "begin=17.05.2015 00:00:00\nend=21.05.2015 00:00:00\n", "charts=1"));
  ASSERT_EQ(0, o.run.status) << o.run.err;
  struct Page {
    const char* file;
    std::string record;  // whose bytes the chart shows; empty: the run's
  };
  const Page kPages[] = {{"report.htm", ""},           {"anna.htm", "anna"},
                         {"bob.htm", "bob"},           {"Office.htm", ""},
                         {"10.0.0.1.htm", "10.0.0.1"}, {"LAN.htm", ""},
                         {"10.0.0.2.htm", "10.0.0.2"}};
  for (const Page& p : kPages) {
    SCOPED_TRACE(p.file);
    const auto found = std::find_if(o.pages.begin(), o.pages.end(),
                                    [&](const auto& page) { return page.first == p.file; });
    ASSERT_NE(o.pages.end(), found);
    const std::string& page = found->second;
    EXPECT_NE(std::string::npos, page.find("<svg")) << page;
    EXPECT_NE(std::string::npos, page.find("received per day, 18.05.2015 to 20.05.2015</title>"));
    EXPECT_EQ(std::string::npos, page.find("<script"));
    int rows = 0;
    EXPECT_EQ(receivedOf(p.record), figuresSum(page, rows));
    EXPECT_EQ(3, rows);  // 19 May included, at 0
  }
  // The page of a record without a byte has no chart; nor does a detail
  // page say more than one.
  for (const auto& [name, page] : o.pages) {
    SCOPED_TRACE(name);
    const size_t charts = page.find("<svg") == std::string::npos ? 0 : 1;
    EXPECT_EQ(name == "10.0.0.3.htm" || name == "carol.htm" || name == "Rest.htm" ? 0u : 1u,
              charts);
  }
}

TEST_F(ChartsE2eTest, APeriodOfTwoDaysIsChartedPerHour) {
  const Output o = runWith(
      dir, settingsWith(dir, "begin=18.05.2015 00:00:00\nend=20.05.2015 00:00:00\n", "charts=1"));
  ASSERT_EQ(0, o.run.status) << o.run.err;
  const std::string& main = o.pages.back().second;
  ASSERT_EQ("report.htm", o.pages.back().first);
  EXPECT_NE(std::string::npos,
            main.find("Proxy traffic, received per hour, 18.05.2015 09:00 to 20.05.2015 00:00"))
      << main;
  int rows = 0;
  EXPECT_EQ(1500 + 70001 + 333 + 2049, figuresSum(main, rows));
  EXPECT_EQ(40, rows);
}

// charts=0, or any value but 1, writes what the settings without the key
// write; with charts=1 each page is that page with its chart put in.
TEST_F(ChartsE2eTest, WithoutChartsEveryPageIsAsWithoutTheKey) {
  const std::string period = "begin=17.05.2015 00:00:00\nend=21.05.2015 00:00:00\n";
  const Output without = runWith(dir, settingsWith(dir, period, ""));
  ASSERT_EQ(0, without.run.status) << without.run.err;
  ASSERT_FALSE(without.pages.empty());
  for (const char* line : {"charts=0", "charts=2"}) {
    SCOPED_TRACE(line);
    const Output off = runWith(dir, settingsWith(dir, period, line));
    EXPECT_EQ(without.run.status, off.run.status);
    EXPECT_EQ(without.run.out, off.run.out);
    EXPECT_EQ(without.run.err, off.run.err);
    EXPECT_EQ(without.pages, off.pages);
  }
  Output on = runWith(dir, settingsWith(dir, period, "charts=1"));
  for (auto& [name, page] : on.pages) {
    const size_t at = page.find("<figure>");
    if (at != std::string::npos) page.erase(at, page.find("</figure>\n") + 10 - at);
  }
  EXPECT_EQ(without.pages, on.pages);
}

}  // namespace
}  // namespace ornix::e2e
