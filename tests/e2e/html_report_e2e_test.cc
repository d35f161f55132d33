// The HTML report of the built program, seen from outside: a run without a
// settings file, whose page goes to standard output, with and without the
// CGI header, and hostile filter words.
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

const char kCgiHeader[] = "Content-type: text/html\n\n";

// No settings file: url is 0, so the page goes to standard output and no
// file is written; the colours and the server name are empty and the period
// is the built-in one.
TEST(HtmlReportE2eTest, RunWithoutSettingsFileWritesThePageToStandardOutput) {
  const std::string expected = readFile(sourcePath("tests/fixtures/html/nosettings/expected.htm"));
  struct Case {
    const char* word;
    std::string out;
  };
  const Case kCases[] = {
      {"html", expected},
      {"cgi", kCgiHeader + expected},
      {"HTML", expected},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.word);
    TempFolder dir;
    writeFile(dir.file("none.log"), "");  // an empty HTTP log
    const RunResult r = runOrnix({"ini=" + dir.file("none.ini"), "error=" + dir.file("errors.log"),
                                  "httplog=" + dir.file("none.log"), c.word},
                                 dir.path());
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(c.out, r.out);
    EXPECT_FALSE(fileExists(dir.file("report.htm")));
  }
}

TEST(HtmlReportE2eTest, FilterWordsAreEscaped) {
  TempFolder dir;
  writeFile(dir.file("none.log"), "");  // an empty HTTP log
  const RunResult r = runOrnix(
      {"ini=" + dir.file("none.ini"), "error=" + dir.file("errors.log"),
       "httplog=" + dir.file("none.log"), "html", "login=<script>alert(1)</script>", "ip=\"><b>"},
      dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos,
            r.out.find("01.01.2100</big></em>\n\n for ip=\"&quot;&gt;&lt;b&gt;\"\n for "
                       "user=\"&lt;script&gt;alert(1)&lt;/script&gt;\"<p></p>\n"))
      << r.out;
  EXPECT_EQ(std::string::npos, r.out.find("<script"));
  EXPECT_EQ(std::string::npos, r.out.find("<b>\""));
}

}  // namespace
}  // namespace ornix::e2e
