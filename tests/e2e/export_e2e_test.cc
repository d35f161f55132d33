// The CSV and JSON reports of the built program, read back with Python's
// csv and json modules (tests/e2e/export_check.py) and checked against the
// text report of the same run; and where the reports go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/e2e_util.h"

namespace ornix::e2e {
namespace {

// python3 on the PATH, or "" (tools/install-deps installs it).
std::string findPython() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (!dir.empty() && fileExists(dir + "/python3")) return dir + "/python3";
  }
  return "";
}

// The sample logs with lines whose names and byte counts are hard to carry:
// a formula, a comma, a quote and a byte that is not UTF-8 in the logins,
// a fraction, a negative count and a count in exponent form; and settings
// that make the text report print every record, by name, in bytes.
void writeRun(const TempFolder& dir, bool url) {
  for (const char* name : {"users.ini", "ip.ini", "mail.ini", "pop3.reg", "dial.log", "mail.log"}) {
    writeFile(dir.file(name), readFile(sourcePath(std::string("examples/") + name)));
  }
  writeFile(dir.file("http.log"),
            readFile(sourcePath("examples/http.log")) +
                "10.0.0.99 - =cmd [16/Dec/2026:10:00:00 +0100] \"GET http://odd.example/a HTTP/1.1\" 200 100.5\n"
                "10.0.0.99 - a,b [16/Dec/2026:10:00:01 +0100] \"GET http://odd.example/b HTTP/1.1\" 200 -200\n"
                "10.0.0.99 - caf\xe9 [16/Dec/2026:10:00:02 +0100] \"POST http://odd.example/c HTTP/1.1\" 200 1e3\n"
                "10.0.0.98 - \"q\" [16/Dec/2026:10:00:03 +0100] \"GET http://odd.example/,x HTTP/1.1\" 200 0.25\n");
  writeFile(dir.file("ornix.ini"),
            std::string("[global]\nLogDirectory=./\nerrors=errors.log\noutputDirectory=./out/\n"
                        "ServerName=Export check\n[report]\nkb=1\nshownull=1\nalias=0\nurl=") +
                (url ? "1" : "0") + "\nsortOrder=traffic\n");
}

TEST(ExportE2eTest, FiguresEqualTheTextReport) {
  const std::string python = findPython();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed (tools/install-deps installs it)";
  TempFolder dir;
  writeRun(dir, true);
  const RunResult text = runOrnix({"ini=./ornix.ini", "full"}, dir.path());
  ASSERT_EQ(0, text.status) << text.err;
  writeFile(dir.file("report.txt"), text.out);
  for (const char* format : {"csv", "json"}) {
    const RunResult r = runOrnix({"ini=./ornix.ini", "full", format}, dir.path());
    EXPECT_EQ(0, r.status) << r.err;
    EXPECT_EQ("", r.out);  // url=1: the files only
  }
  const RunResult check =
      runProgram(python,
                 {sourcePath("tests/e2e/export_check.py"), dir.file("report.txt"),
                  dir.file("out/report.csv"), dir.file("out/report-sites.csv"),
                  dir.file("out/report.json")},
                 dir.path());
  EXPECT_EQ(0, check.status) << check.out << check.err;
  EXPECT_NE(std::string::npos, check.out.find("; 0 problems")) << check.out;
}

// With url=0 the report goes to standard output, as the HTML page does; the
// settings file's format key gives what the word gives.
TEST(ExportE2eTest, StandardOutputAndTheFormatKey) {
  TempFolder dir;
  writeRun(dir, false);
  const RunResult csv = runOrnix({"ini=./ornix.ini", "full", "csv"}, dir.path());
  EXPECT_EQ(0, csv.status) << csv.err;
  EXPECT_EQ(0u, csv.out.find("kind,name,alias,group,http_received,"));
  // Every row ends in CR LF (on Windows runOrnix has checked them and made them "\n").
  const std::string rowEnd = targetIsWindows() ? "\n" : "\r\n";
  size_t rows = 0;
  for (size_t at = 0; (at = csv.out.find('\n', at)) != std::string::npos; ++at, ++rows) {
    EXPECT_EQ(rowEnd, csv.out.substr(at + 1 - rowEnd.size(), rowEnd.size()));
  }
  EXPECT_LT(40u, rows);
  EXPECT_NE(std::string::npos, csv.out.find("user,'=cmd,,Everyone else,100.5,0,"));
  EXPECT_NE(std::string::npos, csv.out.find(rowEnd + "user,\"a,b\",,Everyone else,-200,0,"));
  EXPECT_FALSE(fileExists(dir.file("out/report.csv")));

  const RunResult json = runOrnix({"ini=./ornix.ini", "full", "json"}, dir.path());
  EXPECT_EQ(0, json.status) << json.err;
  EXPECT_EQ(0u, json.out.find("{\n  \"version\": 1,\n  \"server\": \"Export check\",\n"));
  EXPECT_NE(std::string::npos, json.out.find("\"name\": \"caf\\udce9\""));

  writeFile(dir.file("ornix.ini"), readFile(dir.file("ornix.ini")) + "format=json\n");
  const RunResult key = runOrnix({"ini=./ornix.ini", "full"}, dir.path());
  EXPECT_EQ(json.out, key.out);
  EXPECT_EQ("", key.err);
}

// A report file is never written over a file the run reads; the other
// file of the CSV report is written all the same, and the run fails.
TEST(ExportE2eTest, NoReportFileReplacesAnInput) {
  TempFolder dir;
  writeRun(dir, true);
  std::filesystem::create_directories(dir.file("out"));
  writeFile(dir.file("out/report.csv"), readFile(dir.file("http.log")));
  const RunResult r = runOrnix({"ini=./ornix.ini", "csv", "httplog=./out/report.csv"}, dir.path());
  EXPECT_EQ(1, r.status);
  EXPECT_EQ("Error: cannot create " + asWordPath("./out/report.csv") +
                ": it is a file this run reads\n",
            r.err);
  EXPECT_EQ(readFile(dir.file("http.log")), readFile(dir.file("out/report.csv")));
  EXPECT_EQ(0u, readFile(dir.file("out/report-sites.csv")).find("kind,name,group,site,bytes"));
}

}  // namespace
}  // namespace ornix::e2e
