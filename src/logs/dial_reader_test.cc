/*
 * Runs parsedial over small logs and checks what it leaves behind: the records per name, the run's
 * totals, the error text and the last line number. Most tests go through DialRun, which feeds a
 * log held in memory to the reader and keeps the results in its fields; the test of a log that
 * does not open calls parsedial itself on a file path. Sums are checked at two levels, since the
 * records keep their parts uncarried while the run's totals are carried into hours, minutes and
 * seconds.
 */
#include "logs/dial_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "logs/log_source.h"
#include "logs/positioning.h"
#include "support/temp_folder.h"

namespace ornix {
namespace {

constexpr int kYear = 2002;

// Turns a period bound into the reader's time value. A text that does not parse fails the test
// through EXPECT_TRUE, which does not stop it, so the run still goes on with whatever value is
// left.
double at(std::string_view text) {
  double value = 0;
  EXPECT_TRUE(parseDateTime(text, kYear, value)) << text;
  return value;
}

// One run of the dial reader on `log` (in memory, named PATH) for the
// period begin..end.
struct DialRun {
  // The whole run happens in the constructor: the log source is a local that ends with it, and the
  // tests then look at the fields filled by parsedial. The period must be set before the call,
  // because lines are dropped while reading, not afterwards.
  DialRun(const std::string& log, std::string_view begin, std::string_view end,
          ScanMode mode = ScanMode::kFull) {
    MemoryLog source("PATH", log);
    settings.scan.currentYear = kYear;
    settings.scan.period.begin = at(begin);
    settings.scan.period.end = at(end);
    settings.scan.scanMode = mode;
    parsedial(source, settings.scan, entry, list, totals, errors);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const DialStat& record : list) result.push_back(record.name.str());
    return result;
  }

  // Sums over the names, so a case can state one number of counted lines whatever names they
  // carry.
  int32_t dials() const {
    int32_t sum = 0;
    for (const DialStat& record : list) sum += record.dials;
    return sum;
  }

  RunSettings settings;
  LogEntry entry;
  DialConnections list;
  RunTotals totals;
  ErrorLog errors;
};

// Bounds wide enough to take in every stamp of 2002, for tests in which the period should drop
// nothing.
constexpr std::string_view kAll = "1.1.2000";
constexpr std::string_view kAllEnd = "1.1.2010";

TEST(DialReaderTest, SumsPerNameAndCarriesTheTotals) {
  const std::string log =
      "[05/Nov/2002:20:00:00] ISP-A dialling\n"
      "[05/Nov/2002:20:00:05] ISP-A connected\n"
      "[05/Nov/2002:20:40:35] ISP-A disconnected, connection time 0:40:30\n"
      "[05/Nov/2002:21:00:00] ISP-B disconnected, connection time 0:10:00\r\n"
      "[06/Nov/2002:09:30:45] isp-a disconnected, connection time 1:30:45\n";
  const DialRun run(log, kAll, kAllEnd);
  // Five lines give two records: the dialling and connected lines add none, and "isp-a" joins the
  // record of "ISP-A".
  ASSERT_EQ(2u, run.list.size());
  const DialStat& a = run.list[0];
  EXPECT_EQ("ISP-A", a.name.view());  // named as first seen
  // The parts are added separately and stay uncarried: 0:40:30 and 1:30:45 give 0+1 hours, 40+30 =
  // 70 minutes and 30+45 = 75 seconds.
  EXPECT_EQ(1, a.hours);
  EXPECT_EQ(70, a.minutes);
  EXPECT_EQ(75, a.seconds);
  EXPECT_EQ(2, a.dials);
  const DialStat& b = run.list[1];
  EXPECT_EQ("ISP-B", b.name.view());
  EXPECT_EQ(0, b.hours);
  EXPECT_EQ(10, b.minutes);
  EXPECT_EQ(0, b.seconds);
  EXPECT_EQ(1, b.dials);
  // The same durations plus 0:10:00 of ISP-B make 1 hour, 80 minutes, 75 seconds. Carried, 75
  // seconds leave 15 and make 81 minutes, which leave 21 and make 2 hours.
  EXPECT_EQ(2, run.totals.dialHours);
  EXPECT_EQ(21, run.totals.dialMinutes);
  EXPECT_EQ(15, run.totals.dialSeconds);
  EXPECT_EQ("", run.errors.text());
  EXPECT_EQ(0, run.totals.errorCount);
  // Bytes and line numbers take in the lines that are not connection ends too, and the carriage
  // return of the fourth line.
  EXPECT_EQ(static_cast<double>(log.size()), run.totals.bytesScanned);
  EXPECT_EQ(5, run.entry.lineNumber);
}

TEST(DialReaderTest, EndsInNameOrder) {
  const DialRun run(
      "[05/Nov/2002:20:00:00] beta disconnected, connection time 0:00:01\n"
      "[05/Nov/2002:20:00:01] Gamma disconnected, connection time 0:00:01\n"
      "[05/Nov/2002:20:00:02] alpha disconnected, connection time 0:00:01\n",
      kAll, kAllEnd);
  // Differs from both the order of appearance and a dictionary order: "G" (0x47) sorts before "a"
  // (0x61).
  EXPECT_EQ((std::vector<std::string>{"Gamma", "alpha", "beta"}), run.names());
}

TEST(DialReaderTest, CountsOnlyReadableConnectionEndsOfThePeriod) {
  struct Case {
    std::string_view what;
    std::string log;
    std::string_view errors;  // PATH is the log's name
    int32_t hours, minutes, seconds, dials;
  };
  const std::string end = " disconnected, connection time ";
  const std::string bad = "bad data in line 1 in PATH\n";
  // A rejected line must leave no trace in the sums. In the overflow case the second line would
  // take the hours to 2147483648, one above the int32_t limit, so it is reported and neither its
  // hour nor its dial is counted.
  const Case kCases[] = {
      {"before the period", "[31/Oct/2002:23:59:59] ISP" + end + "1:00:00\n", "", 0, 0, 0, 0},
      {"after the period", "[01/Dec/2002:00:00:00] ISP" + end + "1:00:00\n", "", 0, 0, 0, 0},
      {"both bounds count",
       "[01/Nov/2002:00:00:00] ISP" + end + "1:00:00\n[30/Nov/2002:23:59:59] ISP" + end +
           "0:30:00\n",
       "", 1, 30, 0, 2},
      {"other events", "[05/Nov/2002:20:00:00] ISP connected, 1:00:00\n", "", 0, 0, 0, 0},
      {"month word in lower case", "[05/nov/2002:20:00:00] ISP" + end + "1:00:00\n", bad, 0, 0, 0,
       0},
      {"bad stamp on another event", "[05/Nov/2002:25:00:00] ISP connected\n", bad, 0, 0, 0, 0},
      {"two duration numbers", "[05/Nov/2002:20:00:00] ISP" + end + "1:00\n", bad, 0, 0, 0, 0},
      {"no duration", "[05/Nov/2002:20:00:00] ISP disconnected, connection time\n", bad, 0, 0, 0,
       0},
      {"no duration at the end of the file",
       "[05/Nov/2002:20:00:00] ISP disconnected, connection time", bad, 0, 0, 0, 0},
      {"a duration part overflows", "[05/Nov/2002:20:00:00] ISP" + end + "0:2147483648:00\n", bad,
       0, 0, 0, 0},
      {"sums that would overflow",
       "[05/Nov/2002:20:00:00] ISP" + end + "2147483647:0:0\n[05/Nov/2002:20:00:01] ISP" + end +
           "1:0:0\n",
       "bad data in line 2 in PATH\n", 2147483647, 0, 0, 1},
      {"lines without a bracket are numbered but silent",
       "no bracket\n\n[05/Nov/2002:20:00:00] ISP" + end + "x:1:1\n[05/Nov/2002:21:00:00] ISP" +
           end + "0:00:30\n",
       "bad data in line 3 in PATH\n", 0, 0, 30, 1},
      {"the last bracket holds the stamp",
       "[junk] [05/Nov/2002:20:00:00] ISP" + end + "0:01:00\n", "", 0, 1, 0, 1},
      {"white space before each number", "[05/Nov/2002:20:00:00] ISP" + end + " 1: 2:\t3\n", "",
       1, 2, 3, 1},
      {"a blank before a colon ends the duration",
       "[05/Nov/2002:20:00:00] ISP" + end + "1 :2:3\n", bad, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // The end needs its time of day, as a date alone means midnight at its start. The stamps of
    // the first two cases lie one second outside these bounds, those of the third exactly on them.
    const DialRun run(c.log, "1.11.2002", "30.11.2002 23:59:59");
    EXPECT_EQ(c.errors, run.errors.text());
    // Holds because no case has more than one bad line; a case with two would need its own count.
    EXPECT_EQ(c.errors.empty() ? 0 : 1, run.totals.errorCount);
    EXPECT_EQ(c.hours, run.totals.dialHours);
    EXPECT_EQ(c.minutes, run.totals.dialMinutes);
    EXPECT_EQ(c.seconds, run.totals.dialSeconds);
    EXPECT_EQ(c.dials, run.dials());
  }
}

TEST(DialReaderTest, MissingLogIsAnOpenError) {
  test_support::TempFolder dir;
  RunSettings settings;
  // The folder is new and nothing creates this file, so opening it must fail.
  FileLog log(dir.file("none.log"));
  LogEntry entry;
  DialConnections list;
  RunTotals totals;
  ErrorLog errors;
  parsedial(log, settings.scan, entry, list, totals, errors);
  EXPECT_EQ(dir.file("none.log") + " open error!\n", errors.text());
  EXPECT_EQ(1, totals.errorCount);
  EXPECT_EQ(0.0, totals.bytesScanned);
  EXPECT_TRUE(list.empty());
}

TEST(DialReaderTest, FastReadsEveryLineOfThePeriod) {
  // 28 lines of one length, a day apart; line i takes i minutes. The
  // bisection alone would start reading in the middle of the period.
  std::string log;
  // Every line has this length because day and minutes are padded to two digits; the lower bound
  // for bytesScanned below is computed from it.
  constexpr size_t kLineLength = 65;
  for (int day = 1; day <= 28; ++day) {
    char line[96];
    std::snprintf(line, sizeof line,
                  "[%02d/Feb/2002:12:00:00] ISP disconnected, connection time 0:%02d:00\n", day,
                  day);
    ASSERT_EQ(kLineLength, std::string_view(line).size());
    log += line;
  }
  struct Case {
    const char* begin;
    const char* end;
    int firstDay, lastDay;
  };
  // "20.2.2002" is midnight, so the line stamped at noon that day is outside and day 19 is the
  // last one counted.
  constexpr Case kCases[] = {
      {"1.2.2002", "20.2.2002", 1, 19},
      {"5.2.2002 12:00", "9.2.2002 12:00", 5, 9},  // both bounds exactly on a line
      {"1.1.2002", "1.3.2002", 1, 28},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.begin);
    const DialRun fast(log, c.begin, c.end, ScanMode::kFast);
    int32_t minutes = 0;
    // Line i takes i minutes, so a missing or extra line changes the sum: days 5 to 9 give 35
    // minutes, days 1 to 19 give 190, which is 3:10 once carried.
    for (int day = c.firstDay; day <= c.lastDay; ++day) minutes += day;
    EXPECT_EQ(0, fast.totals.errorCount);
    // Lines outside the period may be read too; the period test drops them.
    EXPECT_LE(static_cast<double>((c.lastDay - c.firstDay + 1) * kLineLength),
              fast.totals.bytesScanned);
    EXPECT_EQ(c.lastDay - c.firstDay + 1, fast.dials());
    EXPECT_EQ(minutes / 60, fast.totals.dialHours);
    EXPECT_EQ(minutes % 60, fast.totals.dialMinutes);
  }
}

}  // namespace
}  // namespace ornix
