// The HTTP scan on a real public web server log (tests/fixtures/realdata):
// no line is reported as bad data, and the totals are the sums of its byte
// column, worked out here by a separate, plain reading of the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "base/error_log.h"
#include "e2e/e2e_util.h"
#include "logs/http_scan.h"
#include "logs/log_source.h"
#include "report/number_format.h"
#include "settings/run_settings.h"

namespace ornix::e2e {
namespace {

const std::string kLog = "tests/fixtures/realdata/web-2015-05.log";

struct Sums {
  long double received = 0;
  long double sent = 0;
  int lines = 0;
};

// The last column of each line, a dash as 0; POST requests are sent bytes.
Sums byteColumnSums(const std::string& text) {
  Sums sums;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    ++sums.lines;
    const std::string last = line.substr(line.rfind(' ') + 1);
    const long double bytes = last == "-" ? 0 : std::strtoull(last.c_str(), nullptr, 10);
    (line.find("\"POST") != std::string::npos ? sums.sent : sums.received) += bytes;
  }
  return sums;
}

TEST(HttpRealDataE2eTest, NoBadLinesAndTheTotalsOfTheByteColumn) {
  const Sums sums = byteColumnSums(readFile(sourcePath(kLog)));
  ASSERT_EQ(10001, sums.lines);
  ASSERT_LT(0, sums.sent);

  TempFolder dir;
  const RunResult r = runOrnix({"ini=" + dir.file("none.ini"), "httplog=" + sourcePath(kLog),
                                "error=" + dir.file("errors.log")},
                               dir.path());
  EXPECT_EQ(0, r.status);
  EXPECT_EQ("", readFile(dir.file("errors.log")));
  EXPECT_NE(std::string::npos,
            r.out.find("Summary proxy traffic: received " + mbText(sums.received, 1024) +
                       " Mb    send " + mbText(sums.sent, 1024) + " Mb\n"))
      << r.out;
}

TEST(HttpRealDataE2eTest, ScanTotalsEqualTheByteColumn) {
  const Sums sums = byteColumnSums(readFile(sourcePath(kLog)));
  RunSettings settings;
  settings.scan.currentYear = 2026;
  LogEntry entry;
  StatsStore store;
  RunTotals totals;
  ErrorLog errors;
  FileLog log(sourcePath(kLog));
  scanHttpLog(log, settings.scan, entry, store, totals, errors);
  EXPECT_EQ("", errors.text());
  EXPECT_EQ(0, totals.errorCount);
  EXPECT_EQ(sums.lines, entry.lineNumber);
  EXPECT_EQ(sums.received, totals.totalReceived);
  EXPECT_EQ(sums.sent, totals.totalSent);
  long double counted = 0;
  store.finishScans();
  for (const ClientStat& computer : store.computers()) counted += computer.received;
  EXPECT_EQ(sums.received, counted);
}

}  // namespace
}  // namespace ornix::e2e
