// Whole HTML reports of the built program on small fixture logs: the worked
// examples of the page head, the member row and the site rows, the CGI
// header in the file, a missing output folder, and hostile logins, group
// names and sites. They need the settings and HTTP readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/e2e_util.h"
#include "support/html_worked_examples.h"

namespace ornix::e2e {
namespace {

using htmltest::kOffice1Row;
using htmltest::kSiteRows;
using htmltest::kWorkedHead;

std::string fixture(const std::string& scenario, const std::string& name) {
  return sourcePath("tests/fixtures/html/" + scenario + "/" + name);
}

// Every file below `dir`, relative to it, sorted, one per line.
std::string listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) names.push_back(std::filesystem::relative(entry.path(), dir));
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

RunResult runScenario(const std::string& scenario, const TempFolder& dir, const std::string& outdir,
                      const std::vector<std::string>& more = {"html"}) {
  std::vector<std::string> words = {"ini=" + fixture(scenario, "ornix.ini"),
                                    "httplog=" + fixture(scenario, "http.log"),
                                    "error=" + dir.file("errors.log"), "outdir=" + outdir};
  words.insert(words.end(), more.begin(), more.end());
  return runOrnix(words, dir.path());
}

TEST(HtmlReportReadersE2eTest, OfficeReportHasTheWorkedExamples) {
  TempFolder dir;
  const std::string out = dir.file("out/");
  std::filesystem::create_directory(out);
  const RunResult r = runScenario("office", dir, out);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(
      "10.0.0.7.htm\n10.0.0.8.htm\n10.0.0.9.htm\nLAN.htm\nOffice.htm\nRest.htm\nanna.htm\n"
      "carl.htm\noffice1.htm\nreport.htm\n",
      listing(out));
  const std::string page = readFile(out + "report.htm");
  EXPECT_EQ(kWorkedHead, page.substr(0, std::string(kWorkedHead).size()));
  EXPECT_NE(std::string::npos, page.find(kOffice1Row)) << page;
  const std::string anna = readFile(out + "anna.htm");
  EXPECT_NE(std::string::npos, anna.find(std::string("  </tr>\n") + kSiteRows + "</table   >\n"))
      << anna;
  EXPECT_NE(std::string::npos, anna.find("of surfing for User 'anna' with detail level 1\n"));
}

// The cgi word with url 1: the page is a file, which the CGI header would
// only spoil; the run says what a CGI run needs instead.
TEST(HtmlReportReadersE2eTest, TheCgiWordWithUrlOneWritesNoHeaderIntoTheFile) {
  TempFolder dir;
  const std::string out = dir.file("out/");
  std::filesystem::create_directory(out);
  const RunResult r = runScenario("office", dir, out, {"cgi"});
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ(kWorkedHead, readFile(out + "report.htm").substr(0, std::string(kWorkedHead).size()));
  EXPECT_EQ(
      "Warning: the page goes to report.htm; for a CGI run, where it must reach the web server "
      "on standard output, set url=0 in the settings file\n",
      r.err);
}

// format=cgi in the settings file sets the cgi switch for good: the word
// html keeps the header, the word text gives the text report without one.
TEST(HtmlReportReadersE2eTest, CgiFromTheSettingsFile) {
  TempFolder dir;
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  writeFile(dir.file("ornix.ini"), "[report]\nformat=cgi\nurl=0\nmail=0\n");
  struct Case {
    const char* word;
    bool header;
  };
  constexpr Case kCases[] = {{"default", true}, {"html", true}, {"text", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    const RunResult r =
        runOrnix({"ini=" + dir.file("ornix.ini"), "httplog=" + dir.file("none.log"),
                  "error=" + dir.file("errors.log"), "outdir=" + dir.path(), "nodial", c.word},
                 dir.path());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(c.header, r.out.rfind("Content-type: text/html\n\n<html>\n", 0) == 0) << r.out;
    EXPECT_EQ(!c.header, r.out.find("<html>") == std::string::npos);
  }
}

TEST(HtmlReportReadersE2eTest, AMissingOutputFolderIsMade) {
  TempFolder dir;
  const std::string out = dir.file("missing/");
  const RunResult r = runScenario("office", dir, out);
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", r.out);
  EXPECT_EQ("", r.err);
  for (const char* page : {"report.htm", "LAN.htm", "anna.htm", "office1.htm"}) {
    EXPECT_TRUE(fileExists(out + page)) << page;
  }
}

// Every element of the report's pages; any other tag was injected.
bool onlyReportElements(const std::string& page, std::string& found) {
  constexpr std::string_view kElements[] = {
      "a",  "b",    "big", "body", "br",    "center", "div",   "em", "font",  "head",
      "hr", "html", "p",   "pre",  "small", "strong", "table", "td", "title", "tr"};
  for (size_t at = page.find('<'); at != std::string::npos; at = page.find('<', at + 1)) {
    size_t start = at + 1;
    if (start < page.size() && page[start] == '/') ++start;
    size_t end = start;
    while (end < page.size() && std::isalnum(static_cast<unsigned char>(page[end]))) ++end;
    const std::string name = page.substr(start, end - start);
    if (std::find(std::begin(kElements), std::end(kElements), name) == std::end(kElements)) {
      found = page.substr(at, 40);
      return false;
    }
  }
  return true;
}

TEST(HtmlReportReadersE2eTest, HostileNamesAndSitesStayHarmless) {
  TempFolder dir;
  const std::string out = dir.file("a/b/out/");
  std::filesystem::create_directories(out);
  const RunResult r = runScenario("hostile", dir, out);
  EXPECT_EQ(0, r.status);
  // Nothing outside the output folder, no device name, and the main page is
  // not overwritten by the page of the login "report".
  EXPECT_EQ(
      "a/b/out/10.0.0.7.htm\na/b/out/LAN.htm\na/b/out/Rest.htm\na/b/out/_._.._etc_x.htm\n"
      "a/b/out/_CON.htm\na/b/out/_report.htm\na/b/out/_script_alert(1)__script_.htm\n"
      "a/b/out/report.htm\nerrors.log\n",
      listing(dir.path()));
  const std::string page = readFile(out + "report.htm");
  EXPECT_EQ(0u, page.find("<html>\n<head>\n<title>Tavrin statistic</title>"));
  EXPECT_NE(std::string::npos, page.find("<a href=\"_script_alert%281%29__script_.htm\"> "
                                         "&lt;script&gt;alert(1)&lt;/script&gt;  </td></a>"));
  EXPECT_NE(std::string::npos, page.find("User group 'CON' Statistic:"));
  const std::string computer = readFile(out + "10.0.0.7.htm");
  EXPECT_NE(std::string::npos,
            computer.find("<a href=\"#\"> &nbsp;  javascript:alert(1) &nbsp; </a>"));
  EXPECT_NE(std::string::npos, computer.find("<a href=\" http://q&quot;onmouseover=alert(1)/\">"));
  for (const std::string name : {"report.htm", "10.0.0.7.htm", "_._.._etc_x.htm", "_CON.htm",
                                 "_report.htm", "_script_alert(1)__script_.htm"}) {
    SCOPED_TRACE(name);
    const std::string text = readFile(out + name);
    std::string found;
    EXPECT_TRUE(onlyReportElements(text, found)) << found;
    EXPECT_EQ(std::string::npos, text.find("href=\"javascript"));
    EXPECT_EQ(std::string::npos, text.find("href=\" javascript"));
  }
}

}  // namespace
}  // namespace ornix::e2e
